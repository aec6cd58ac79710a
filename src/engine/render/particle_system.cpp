#include "engine/render/particle_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr float GRAVITY = 9.81f;
std::atomic<uint32_t> g_autoSeed{0x9E3779B9u};

glm::vec3 RandomUnit(float u1, float u2) {
    float z = u1 * 2 - 1;
    float a = u2 * 2 * PI;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

ParticleSystem* ParticleSystem::AddTo(GameObject& object) {
    auto* ps = object.GetComponent<ParticleSystem>();
    if (!ps) ps = object.AddComponent<ParticleSystem>();
    if (!object.GetComponent<ParticleSystemRenderer>())
        object.AddComponent<ParticleSystemRenderer>();
    return ps;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::OnEnable() {
    gameObject().GetWorld().GetSystem<Renderer>().AddParticleSystem(this);
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
    gameObject().GetWorld().GetSystem<Renderer>().RemoveParticleSystem(this);
    state_ = State::Stopped;
    particles_.clear();
    bounds_ = {};
}

void ParticleSystem::Restart() {
    if (!seeded_ || randomSeed != 0) {
        rng_.seed(randomSeed != 0 ? randomSeed : g_autoSeed.fetch_add(0x6C8E9CF5u));
        seeded_ = true;
    }
    particles_.clear();
    time_ = 0;
    delayLeft_ = startDelay;
    emitCarry_ = 0;
    finishedCycle_ = false;
    burstFired_.assign(bursts.size(), 0);
    state_ = State::Playing;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->state_ == State::Paused)
            ps->state_ = State::Playing;
        else if (ps->state_ == State::Stopped) {
            // Particles still alive from before keep flying; emission starts over.
            auto keep = std::move(ps->particles_);
            ps->Restart();
            ps->particles_ = std::move(keep);
        }
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->state_ = State::Stopped;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

bool ParticleSystem::IsEmitting() const {
    return state_ == State::Playing && !finishedCycle_;
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        rng_.seed(randomSeed != 0 ? randomSeed : g_autoSeed.fetch_add(0x6C8E9CF5u));
        seeded_ = true;
    }
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (restart) ps->Restart();
        if (ps->state_ == State::Stopped) ps->state_ = State::Playing;
        const float step = 1.0f / 60.0f;
        float left = seconds;
        while (left > 1e-6f) {
            float dt = std::min(step, left);
            ps->Step(dt);
            left -= dt;
        }
    }
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    const ParticleShape& s = shape;
    const float arc = std::clamp(s.arc, 0.0f, 360.0f) / 360.0f * 2 * PI;
    auto radial = [&]() {
        // Area-uniform radius within the thickness band.
        float inner = 1.0f - std::clamp(s.radiusThickness, 0.0f, 1.0f);
        float r = std::sqrt(inner * inner + (1 - inner * inner) * Rand());
        return r;
    };
    switch (s.type) {
        case ParticleShapeType::Point:
            break;
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            dir = RandomUnit(Rand(), Rand());
            if (s.type == ParticleShapeType::Hemisphere) dir.z = std::fabs(dir.z);
            float inner = 1.0f - std::clamp(s.radiusThickness, 0.0f, 1.0f);
            float r = std::cbrt(inner * inner * inner + (1 - inner * inner * inner) * Rand());
            pos = dir * s.radius * r;
            break;
        }
        case ParticleShapeType::Cone: {
            float a = Rand() * arc;
            float r = radial();
            glm::vec2 d(std::cos(a), std::sin(a));
            pos = glm::vec3(d * (r * s.radius), 0.0f);
            float tilt = glm::radians(std::clamp(s.angle, 0.0f, 90.0f)) * r;
            dir = glm::vec3(d * std::sin(tilt), std::cos(tilt));
            break;
        }
        case ParticleShapeType::Box:
            pos = (glm::vec3(Rand(), Rand(), Rand()) - 0.5f) * s.boxSize;
            break;
        case ParticleShapeType::Circle: {
            float a = Rand() * arc;
            float r = radial();
            glm::vec2 d(std::cos(a), std::sin(a));
            pos = glm::vec3(d * (r * s.radius), 0.0f);
            dir = glm::vec3(d, 0.0f);
            break;
        }
    }
    if (s.randomizeDirection > 0) {
        glm::vec3 rnd = RandomUnit(Rand(), Rand());
        glm::vec3 mixed = dir + (rnd - dir) * std::clamp(s.randomizeDirection, 0.0f, 1.0f);
        dir = glm::length(mixed) > 1e-6f ? glm::normalize(mixed) : rnd;
    }
    float speed = RandRange(startSpeed);
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.GetRotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.lifetime = std::max(0.001f, RandRange(startLifetime));
    p.startSize = RandRange(startSize);
    p.rotation = RandRange(startRotation);
    p.angularVelocity = RandRange(angularVelocity);
    if (!startColorChoices.empty()) {
        size_t i = std::min(startColorChoices.size() - 1,
                            static_cast<size_t>(Rand() * startColorChoices.size()));
        p.startColor = startColorChoices[i] * startColor;
    } else {
        p.startColor = startColor;
    }
    int frames = std::max(1, tilesX) * std::max(1, tilesY);
    p.frame = std::min(frames - 1, static_cast<int>(Rand() * frames));
    p.seed = Rand();
    particles_.push_back(p);
}

void ParticleSystem::Advance(float scaledDelta, float unscaledDelta) {
    if (state_ == State::Paused) return;
    float dt = (useUnscaledTime ? unscaledDelta : scaledDelta) * simulationSpeed;
    if (dt <= 0) return;
    Step(dt);
}

void ParticleSystem::Step(float dt) {
    // Existing particles.
    glm::vec3 accel = constantForce + glm::vec3(0, -GRAVITY * gravityModifier, 0);
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    if (local) accel = glm::inverse(transform().GetRotation()) * accel;
    const float damping = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + accel * dt) * damping;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    // Emission.
    if (state_ == State::Playing && !finishedCycle_) {
        float t = dt;
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, t);
            delayLeft_ -= used;
            t -= used;
        }
        while (t > 0 && !finishedCycle_) {
            float cycleLeft = std::max(duration, 1e-3f) - time_;
            float step = std::min(t, cycleLeft);
            float from = time_, to = time_ + step;
            emitCarry_ += rateOverTime * step;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= n;
            for (int i = 0; i < n; ++i) EmitOne();
            for (size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                if (burstFired_.size() < bursts.size()) burstFired_.resize(bursts.size(), 0);
                int& fired = burstFired_[b];
                while (burst.cycles == 0 || fired < burst.cycles) {
                    float at = burst.time + fired * std::max(burst.interval, 1e-3f);
                    // A burst at time 0 fires in the first step of a cycle.
                    bool due = (at >= from && at < to) || (at == 0 && from == 0);
                    if (!due) break;
                    ++fired;
                    if (burst.probability < 1 && Rand() > burst.probability) continue;
                    int lo = std::min(burst.minCount, burst.maxCount);
                    int hi = std::max(burst.minCount, burst.maxCount);
                    int count = lo + static_cast<int>(Rand() * (hi - lo + 1));
                    count = std::min(count, hi);
                    for (int i = 0; i < count; ++i) EmitOne();
                }
            }
            time_ = to;
            t -= step;
            if (time_ >= std::max(duration, 1e-3f) - 1e-6f) {
                if (looping) {
                    time_ = 0;
                    burstFired_.assign(bursts.size(), 0);
                } else {
                    finishedCycle_ = true;
                }
            }
        }
    }
    // A finished one-shot system stops once its last particle has gone.
    if (state_ == State::Playing && finishedCycle_ && particles_.empty()) state_ = State::Stopped;

    // Bounds for culling.
    if (particles_.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 mn(1e30f), mx(-1e30f);
    float maxSize = 0;
    glm::mat4 m = local ? transform().GetLocalToWorldMatrix() : glm::mat4(1.0f);
    for (const Particle& p : particles_) {
        glm::vec3 w = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
        maxSize = std::max(maxSize, p.startSize);
    }
    float maxCurve = sizeOverLifetime.constant;
    for (auto& k : sizeOverLifetime.keys) maxCurve = std::max(maxCurve, k.value);
    float pad = maxSize * std::max(1.0f, maxCurve) * (1.0f + wobble) + wobble;
    bounds_ = Bounds::FromMinMax(mn - glm::vec3(pad), mx + glm::vec3(pad));
}

}  // namespace engine
