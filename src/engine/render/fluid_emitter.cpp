/*
 * Simulates a pool of particles in fixed steps and draws them as one merged mesh. FixedUpdate
 * emits what is due, then Simulate moves the particles, separates overlaps, applies the container
 * and removes the expired. LateUpdate rebuilds the mesh from the survivors. Particles live in
 * slots that never move to another index: a dead slot goes on free_ and Emit reuses it, so
 * liveCount_, the alive flags and free_ must change together.
 */
#include "engine/render/fluid_emitter.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/random/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
constexpr float BOUNCE = 0.2f;         // share of the speed kept off a wall
constexpr float DAMPING = 0.6f;        // share of the speed lost per second
constexpr float PUSH = 0.5f;           // share of an overlap undone per step
constexpr size_t GRID_BUCKETS = 4096;  // a power of two

long long CellKey(int x, int y, int z) {
    // Widened first, because a cell coordinate of 30 would already overflow a 32-bit int in the
    // product.
    return (static_cast<long long>(x) * 73856093LL) ^ (static_cast<long long>(y) * 19349663LL) ^
           (static_cast<long long>(z) * 83492791LL);
}
}  // namespace

int FluidEmitter::AddEmittedListener(Listener listener) {
    // Both kinds of listener share one id counter, so RemoveListener needs only the id. Ids start
    // at 1.
    listeners_.push_back({nextListener_, true, std::move(listener)});
    return nextListener_++;
}

int FluidEmitter::AddRemovedListener(Listener listener) {
    listeners_.push_back({nextListener_, false, std::move(listener)});
    return nextListener_++;
}

void FluidEmitter::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool FluidEmitter::IsAlive(int index) const {
    return index >= 0 && index < static_cast<int>(particles_.size()) &&
           particles_[static_cast<size_t>(index)].alive;
}

glm::vec3 FluidEmitter::ParticlePosition(int index) const {
    // A dead or out-of-range index also reads as the origin, so ask IsAlive where the difference
    // matters.
    return IsAlive(index) ? particles_[static_cast<size_t>(index)].position : glm::vec3(0.0f);
}

void FluidEmitter::Notify(bool emitted, int index) {
    // Listeners added during the calls wait for the next event, and ones removed during them are
    // still called this time.
    const auto listeners = listeners_;  // a listener may add or remove others
    for (const Entry& e : listeners)
        if (e.emitted == emitted && e.call) e.call(*this, index);
}

void FluidEmitter::Awake() {
    renderer_ = gameObject().GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = gameObject().AddComponent<MeshRenderer>();
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "Fluid";
    renderer_->mesh = mesh_;
    // Built once as a template; BuildMesh copies it for each live particle, scaled by
    // particleRadius.
    ball_ = MeshPrimitives::Sphere(1.0f, 7, 4);
}

void FluidEmitter::Emit() {
    // At the limit the particle is dropped, not queued.
    if (liveCount_ >= maxParticles) return;
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<int>(particles_.size());
        particles_.emplace_back();
    }
    // Taken only after emplace_back, which may move the whole array.
    Particle& p = particles_[static_cast<size_t>(index)];
    const glm::vec3 jitter{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                           Random::Range(-1.0f, 1.0f)};
    p.position = transform().GetPosition() + jitter * particleRadius * 0.5f;
    // Only the orientation of direction counts. The same jitter shifts the start and the velocity,
    // so a particle starting off to one side also drifts that way. Speed 2 and spread 0.15 add up
    // to 0.3 per axis.
    p.velocity = glm::normalize(direction) * emissionSpeed + jitter * (spread * emissionSpeed);
    p.age = 0.0f;
    p.alive = true;
    ++liveCount_;
    // Comes last, so listeners see a live particle with its position set.
    Notify(true, index);
}

void FluidEmitter::Remove(int index) {
    Particle& p = particles_[static_cast<size_t>(index)];
    // Lets Clear call this on every slot without freeing or reporting one twice.
    if (!p.alive) return;
    p.alive = false;
    --liveCount_;
    free_.push_back(index);
    // The slot is already dead here, so a listener asking for ParticlePosition gets zero.
    Notify(false, index);
}

void FluidEmitter::Clear() {
    for (int i = 0; i < static_cast<int>(particles_.size()); ++i) Remove(i);
}

void FluidEmitter::Separate() {
    // Neighbours through a hashed grid of one particle diameter: each bucket
    // is a list threaded through `next_`, so a step allocates nothing.
    const float d = particleRadius * 2.0f;
    auto cellOf = [d](glm::vec3 p) {
        // Floor, not truncation: truncating would put -0.5 and 0.5 in the same cell and make the
        // cells around zero twice as wide.
        return glm::ivec3(static_cast<int>(std::floor(p.x / d)),
                          static_cast<int>(std::floor(p.y / d)),
                          static_cast<int>(std::floor(p.z / d)));
    };
    auto bucketOf = [](glm::ivec3 c) {
        return static_cast<size_t>(CellKey(c.x, c.y, c.z)) & (GRID_BUCKETS - 1);
    };
    head_.assign(GRID_BUCKETS, -1);
    next_.assign(particles_.size(), -1);
    for (int i = 0; i < static_cast<int>(particles_.size()); ++i)
        if (particles_[static_cast<size_t>(i)].alive) {
            const size_t b = bucketOf(cellOf(particles_[static_cast<size_t>(i)].position));
            // Pushes onto the front of the bucket's list: with particles 0 and 3 in one bucket,
            // head_ is 3, next_[3] is 0 and next_[0] is -1, the end mark.
            next_[static_cast<size_t>(i)] = head_[b];
            head_[b] = i;
        }
    for (int i = 0; i < static_cast<int>(particles_.size()); ++i) {
        Particle& a = particles_[static_cast<size_t>(i)];
        if (!a.alive) continue;
        const glm::ivec3 c = cellOf(a.position);
        // Cells are one diameter wide, so anything touching this particle was binned in its own
        // cell or one of the 26 around it.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    for (int j = head_[bucketOf(c + glm::ivec3(dx, dy, dz))]; j >= 0;
                         j = next_[static_cast<size_t>(j)]) {
                        // Handles a pair from its lower index and skips the particle itself.
                        if (j <= i) continue;
                        Particle& b = particles_[static_cast<size_t>(j)];
                        glm::vec3 delta = b.position - a.position;
                        const float dist2 = glm::dot(delta, delta);
                        // Also discards particles from distant cells that merely hash to the same
                        // bucket.
                        if (dist2 >= d * d) continue;
                        float dist = std::sqrt(dist2);
                        // Coinciding centres give no direction to push along, so a random
                        // horizontal one is used.
                        if (dist < 1e-6f) {
                            delta = {Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)};
                            dist = glm::length(delta) + 1e-6f;
                        }
                        // Each side takes half the push: diameter 0.16 at distance 0.12 overlaps
                        // by 0.04, so both move 0.01 and half the overlap remains. Velocities are
                        // left alone.
                        const glm::vec3 shift = delta / dist * ((d - dist) * PUSH * 0.5f);
                        a.position -= shift;
                        b.position += shift;
                    }
                }
    }
}

void FluidEmitter::Simulate(float dt) {
    // A step of 0.02 keeps 0.988 of the speed; the floor at 0 stops a very long step from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - DAMPING * dt);
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Must run before the container test, or particles pushed through the floor or wall would end
    // the step outside.
    Separate();
    for (int i = 0; i < static_cast<int>(particles_.size()); ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        if (!p.alive) continue;
        if (containerRadius > 0.0f) {
            // Limits apply to the centre, so floor and wall are moved inward by the radius.
            const float floor = containerFloor + particleRadius;
            if (p.position.y < floor) {
                p.position.y = floor;
                // Only a falling particle bounces: -5 becomes 1. One already rising keeps its
                // speed.
                if (p.velocity.y < 0) p.velocity.y *= -BOUNCE;
            }
            // Horizontal offset; its y component holds world z.
            glm::vec2 off{p.position.x - containerCenter.x, p.position.z - containerCenter.z};
            const float r = containerRadius - particleRadius, len = glm::length(off);
            if (len > r && len > 0) {
                off *= r / len;
                p.position.x = containerCenter.x + off.x;
                p.position.z = containerCenter.z + off.y;
                const glm::vec2 n = off / r;
                const float out = p.velocity.x * n.x + p.velocity.z * n.y;
                if (out > 0) {
                    // Removes the outward speed and adds the bounce: 2 outward becomes 0.4 inward,
                    // while motion along the wall is unchanged.
                    p.velocity.x -= n.x * out * (1.0f + BOUNCE);
                    p.velocity.z -= n.y * out * (1.0f + BOUNCE);
                }
            }
        }
        if (p.position.y < killHeight || (lifetime > 0.0f && p.age >= lifetime)) Remove(i);
    }
}

void FluidEmitter::FixedUpdate() {
    const float dt = gameObject().GetWorld().time.fixedDeltaTime;
    if (emissionSpeed > 0.0f) {
        // Fractions carry over: 60 a second at 0.02 is 1.2 per step, so one particle leaves and
        // 0.2 waits.
        emitCarry_ += emissionRate * dt;
        while (emitCarry_ >= 1.0f) {
            emitCarry_ -= 1.0f;
            Emit();
        }
    } else {
        // Stopping discards the fraction, so a restart counts from zero.
        emitCarry_ = 0.0f;
    }
    Simulate(dt);
}

void FluidEmitter::LateUpdate() {
    BuildMesh();
}

void FluidEmitter::BuildMesh() {
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.normals.clear();
    std::vector<uint32_t> indices;
    const std::vector<uint32_t>& ball = ball_->GetTriangles(0);
    const glm::mat4 toLocal = transform().GetWorldToLocalMatrix();
    m.vertices.reserve(static_cast<size_t>(liveCount_) * ball_->vertices.size());
    m.normals.reserve(m.vertices.capacity());
    indices.reserve(static_cast<size_t>(liveCount_) * ball.size());
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        // Only the centre is converted from world space; the ball's offsets are added afterwards,
        // so particleRadius is in local units here.
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(p.position, 1.0f));
        for (size_t v = 0; v < ball_->vertices.size(); ++v) {
            m.vertices.push_back(local + ball_->vertices[v] * particleRadius);
            m.normals.push_back(ball_->normals[v]);
        }
        // The template's indices start at 0 and are shifted to this ball's first vertex.
        for (uint32_t i : ball) indices.push_back(base + i);
    }
    m.SetTriangles(std::move(indices));
    m.MarkModified();
}

}  // namespace engine
