#pragma once
// The detergent sandbox: pouring and colour mixing on a particle fluid
// (engine::FluidEmitter) instead of the rigid-body drops of the mix game.
// Hold the pointer to pour the current detergent; let go to switch to the
// next one. The bowl's own emitter adds one particle for each one poured and
// wears the mix: the counted colours weighted by their shares.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/color.h"

namespace engine {
class FluidEmitter;
class Material;
}  // namespace engine

// One liquid's colour and how many particles of it were emitted while counting.
class DetergentColor : public engine::Component {
  public:
    engine::FluidEmitter* emitter = nullptr;
    engine::Color color = engine::Color::White();
    bool isEnable = false;
    int particleCount = 0;

    const engine::Color& Color() const { return color; }
    int ParticleCount() const { return particleCount; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    int listener = 0;
};

// The spout: pours while pressed, up to `maxParticle` of the current colour.
class DetergentPour : public engine::Component {
  public:
    engine::FluidEmitter* emitter = nullptr;
    float emitSpeed = 3.0f;
    int maxParticle = 500;
    std::shared_ptr<engine::Material> soupMaterial;
    DetergentColor* soupColor = nullptr;

    float Amount() const { return soupColor ? soupColor->particleCount / 200.0f : 0.0f; }
    void OnPress();
    void OnRelease();
    void SetColor(const engine::Color& color);
    void Update() override;

  private:
    bool Full() const { return soupColor && soupColor->particleCount >= maxParticle; }
};

// The bowl: emits a mixed particle for each poured one.
class DetergentCage : public engine::Component {
  public:
    engine::FluidEmitter* emitter = nullptr;
    DetergentColor* soupColor = nullptr;  // counts the bowl's own particles
    float emitSpeed = 3.0f;
    std::shared_ptr<engine::Material> soupMaterial;
    std::vector<DetergentColor*> soupColorList;

    const std::vector<DetergentColor*>& SoupColorList() const { return soupColorList; }
    void Update() override;
};

class DetergentTestManager : public engine::Component {
  public:
    std::vector<DetergentColor*> soupColorList;
    DetergentColor* bowlSoupColor = nullptr;
    DetergentPour* detergentPour = nullptr;
    DetergentCage* detergentCage = nullptr;
    int nowSoupIndex = 0;

    // Opaque black plus every colour weighted by its share of the counted
    // particles (all four channels, so opaque colours sum to alpha 2).
    static engine::Color MixColor(const std::vector<DetergentColor*>& colors);

    void Start() override;
    void Update() override;

  private:
    void Select(int index);
};
