#pragma once
// Particle effects: a simulation component (emission, bursts, shape, lifetime,
// speed, gravity, size and colour over life) and the renderer that draws its
// particles as textured billboards with its material (whose main texture can
// be swapped at any time, e.g. for emoji bursts).
//
// Restart by deactivating and activating the object: deactivation clears the
// particles, activation plays from the start when playOnAwake is set.
#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/gradient.h"
#include "engine/render/render_component.h"

namespace engine {

class GameObject;
class ParticleSystemRenderer;

enum class ParticleShapeType { Point, Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0;  // seconds after the start of each cycle of the system
    int minCount = 10;
    int maxCount = 10;
    int cycles = 1;         // 0: repeat for as long as the system plays
    float interval = 0.1f;  // between repeats
    float probability = 1;
};

// Where particles are born and which way they fly, in the object's space.
// Cone, Box and Point emit along +Z; Circle emits outwards in the XY plane.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25;  // cone half angle, degrees
    float radius = 1;
    float radiusThickness = 1;  // 0: from the surface only, 1: from the whole volume
    glm::vec3 boxSize{1.0f};
    float arc = 360;               // degrees of the circle or cone used
    float randomizeDirection = 0;  // 0..1 blend towards a random direction
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Color startColor = Color::White();
    int frame = 0;
    float seed = 0;  // 0..1, per particle
};

class ParticleSystem : public Component {
  public:
    // Main module.
    float duration = 5;
    bool looping = true;
    float startDelay = 0;
    bool playOnAwake = true;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};  // degrees
    Color startColor = Color::White();
    std::vector<Color> startColorChoices;  // when set, each particle picks one
    float gravityModifier = 0;             // × 9.81 m/s² downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0;  // 0: a different sequence per system
    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    // Over lifetime (t = age / lifetime).
    FloatCurve sizeOverLifetime;    // multiplies the start size
    Gradient colorOverLifetime;     // multiplies the start colour
    FloatRange angularVelocity{0};  // degrees per second
    glm::vec3 constantForce{0.0f};  // world units per s², world space
    float drag = 0;                 // fraction of speed lost per second
    float wobble = 0;               // sideways sway amplitude (balloons, bubbles)
    float wobbleFrequency = 1;      // Hz
    // Texture sheet: tilesX × tilesY frames, one picked per particle.
    int tilesX = 1;
    int tilesY = 1;

    // Adds a particle system and its renderer to an object.
    static ParticleSystem* AddTo(GameObject& object);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Runs the system forward by `seconds` at once (from the start when `restart`).
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const;
    // Playing, or still showing particles.
    bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float Time() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    // World-space box around the particles (after the last step).
    const Bounds& ParticleBounds() const { return bounds_; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine use: advances by one frame (called by the renderer system).
    void Advance(float scaledDelta, float unscaledDelta);

  private:
    enum class State { Stopped, Playing, Paused };
    void Restart();
    void Step(float dt);
    void EmitOne();
    float Rand() { return dist_(rng_); }
    float RandRange(const FloatRange& r) { return r.min + (r.max - r.min) * Rand(); }
    std::vector<ParticleSystem*> Family(bool withChildren);

    State state_ = State::Stopped;
    float time_ = 0;  // within the current cycle
    float delayLeft_ = 0;
    float emitCarry_ = 0;  // fractional particles owed by the rate
    bool finishedCycle_ = false;
    std::vector<int> burstFired_;  // repeats already fired per burst, this cycle
    std::vector<Particle> particles_;
    Bounds bounds_;
    std::mt19937 rng_;
    std::uniform_real_distribution<float> dist_{0.0f, 1.0f};
    bool seeded_ = false;
};

enum class ParticleRenderMode {
    Billboard,
    StretchedBillboard,
    HorizontalBillboard,
    VerticalBillboard
};
enum class ParticleSortMode { None, ByDistance, OldestInFront, YoungestInFront };

class ParticleSystemRenderer : public RenderComponent {
  public:
    ParticleSystemRenderer();

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleSortMode sortMode = ParticleSortMode::None;
    float lengthScale = 2;    // stretched billboards: length per size
    float velocityScale = 0;  // stretched billboards: length per unit of speed
    // Paper-like tumbling: the quad's width swings with this frequency (Hz), 0 is off.
    float flutterFrequency = 0;

    Bounds GetBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

  private:
    std::vector<uint32_t> order_;
    std::vector<float> keys_;
};

}  // namespace engine
