#pragma once
// A small particle fluid: while its emission speed is above 0 the emitter
// sends out particles from its position, `emissionRate` a second, along its
// `direction` at that speed. Particles fall with gravity, push each other
// apart (so they settle as a pool instead of a heap), stay inside an optional
// round container, and are removed when their lifetime ends or they fall
// below `killHeight`. Every emitted and every removed particle is reported to
// the listeners with the emitter and the particle's index; an index names one
// particle for as long as it lives (a freed index is used again later).
//
// The particles draw as small balls through a MeshRenderer on the same
// object (added when missing), in the renderer's material.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Mesh;
class MeshRenderer;

class FluidEmitter : public Component {
  public:
    using Listener = std::function<void(FluidEmitter& emitter, int particleIndex)>;

    float emissionSpeed = 0.0f;  // units per second; 0 stops the emission
    float emissionRate = 60.0f;  // particles per second while emitting
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    float spread = 0.15f;  // sideways scatter of the launch, fraction of the speed
    int maxParticles = 1000;
    float particleRadius = 0.08f;
    float lifetime = 0.0f;  // seconds; 0 lives until it falls out
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float killHeight = -10.0f;  // world y below which particles are removed
    // Round container: a floor at `containerFloor` (world y) and a wall of
    // `containerRadius` around `containerCenter` (x, z). Radius 0: none.
    glm::vec3 containerCenter{0.0f};
    float containerRadius = 0.0f;
    float containerFloor = 0.0f;

    int AddEmittedListener(Listener listener);
    int AddRemovedListener(Listener listener);
    void RemoveListener(int id);

    int ParticleCount() const { return liveCount_; }
    bool IsAlive(int index) const;
    glm::vec3 ParticlePosition(int index) const;
    // Removes every particle (each removal is reported).
    void Clear();

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        bool alive = false;
    };
    void Emit();
    void Remove(int index);
    void Simulate(float dt);
    void Separate();
    void Notify(bool emitted, int index);
    void BuildMesh();

    std::vector<Particle> particles_;
    std::vector<int> free_;
    std::vector<int> head_, next_;  // the neighbour grid of the last step
    int liveCount_ = 0;
    float emitCarry_ = 0.0f;
    struct Entry {
        int id;
        bool emitted;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int nextListener_ = 1;
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> ball_;
};

}  // namespace engine
