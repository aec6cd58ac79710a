#pragma once
// Engine subsystems (physics, UI events, animation, particles, tweens, audio,
// rendering) plug into the frame through these hooks. A world owns one
// instance of each system type, made on first use (World::GetSystem<T>).
namespace engine {

class System {
  public:
    virtual ~System() = default;
    // After input is read, before first-frame hooks (UI event dispatch).
    virtual void PreUpdate() {}
    // Once per fixed physics step, after the components' FixedUpdate.
    virtual void FixedStep(float step) {}
    // After the late per-frame hooks (animators, particles, tweens advance).
    virtual void LateUpdate(float deltaTime) {}
    // Drawing (skipped headless unless a renderer is installed).
    virtual void Render() {}
    // Lower runs first within each hook.
    virtual int Order() const { return 0; }
};

}  // namespace engine
