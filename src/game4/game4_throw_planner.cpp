#include "game4/game4_throw_planner.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/tags.h"
#include "game4/bezier_curve_line.h"
#include "game4/game4_game_controller.h"
#include "game4/game4_hanger_object.h"

namespace game4_planner {

namespace {

constexpr int CURVE_SAMPLES = 32;
constexpr int BEND_STEPS = 56;

// An obstacle's outline on the lawn (x, z): a circle, or a turned rectangle.
struct Footprint {
    bool box = false;
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
    glm::mat4 toLocal{1.0f};  // boxes: world to the box's own space
    glm::vec3 boxCentre{0.0f};
    glm::vec2 half{0.0f};
    float scale = 1.0f;

    float DistanceTo(glm::vec3 p) const {
        if (!box) return glm::length(glm::vec2(p.x, p.z) - centre) - radius;
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(p, 1.0f)) - boxCentre;
        const glm::vec2 q = glm::abs(glm::vec2(local.x, local.z)) - half;
        return glm::length(glm::max(q, glm::vec2(0.0f))) * scale +
               std::min(std::max(q.x, q.y), 0.0f);
    }
};

Footprint FootprintOf(const engine::Collider& shape) {
    const engine::Transform& t = shape.transform();
    const glm::vec3 scale = t.GetLossyScale();
    Footprint f;
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&shape)) {
        f.box = true;
        f.toLocal = t.GetWorldToLocalMatrix();
        f.boxCentre = box->center;
        f.half = {box->size.x * 0.5f, box->size.z * 0.5f};
        f.scale = std::max(scale.x, scale.z);
        return f;
    }
    glm::vec3 centre = t.GetPosition();
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&shape)) {
        centre = t.TransformPoint(sphere->center);
        f.radius = sphere->radius * std::max({scale.x, scale.y, scale.z});
    } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&shape)) {
        centre = t.TransformPoint(capsule->center);
        f.radius = capsule->radius * std::max(scale.x, scale.z);
    }
    f.centre = {centre.x, centre.z};
    return f;
}

std::vector<Footprint> Obstacles(const Game4GameController& controller) {
    std::vector<Footprint> out;
    engine::GameObject* layout = controller.ActiveObstacles();
    if (!layout) return out;
    std::vector<engine::Transform*> stack{&layout->transform};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (!t->gameObject().ActiveSelf()) continue;
        if (t->gameObject().CompareTag(engine::Tag::OBSTACLE))
            if (auto* c = t->gameObject().GetComponent<engine::Collider>())
                out.push_back(FootprintOf(*c));
        for (int i = 0; i < t->ChildCount(); ++i) stack.push_back(t->GetChild(i));
    }
    return out;
}

float HangerReach(const Game4GameController& controller) {
    if (!controller.hangerObject) return 0.0f;
    for (auto* c : controller.hangerObject->gameObject().GetComponents<engine::SphereCollider>())
        if (c->isTrigger) return c->radius;
    return 0.0f;
}

float ClearanceOf(const BezierCurveLine& curve, const std::vector<Footprint>& shapes, float reach,
                  float bend) {
    const glm::vec3 start = curve.StartPoint(), end = curve.EndPoint();
    const glm::vec3 control = curve.ControlPositionFor({bend, 0.0f, 0.0f});
    float room = std::numeric_limits<float>::max();
    for (int k = 0; k <= CURVE_SAMPLES; ++k) {
        const glm::vec3 p = BezierCurveLine::GetSampleCurve(start, end, control,
                                                            static_cast<float>(k) / CURVE_SAMPLES);
        for (const Footprint& s : shapes) room = std::min(room, s.DistanceTo(p) - reach);
    }
    return room;
}

// The density of the sum of four uniform draws in [-1, 1] at s (Irwin-Hall).
float SumOfFourDensity(float s) {
    const float t = (s + 4.0f) * 0.5f;  // the sum of four draws in [0, 1]
    if (t <= 0.0f || t >= 4.0f) return 0.0f;
    static constexpr float BINOMIAL[] = {1.0f, 4.0f, 6.0f, 4.0f, 1.0f};
    float f = 0.0f;
    for (int k = 0; k <= 3 && k < t; ++k)
        f += (k % 2 ? -1.0f : 1.0f) * BINOMIAL[k] * std::pow(t - static_cast<float>(k), 3.0f);
    return f / 6.0f * 0.5f;
}

}  // namespace

float Clearance(const Game4GameController& controller, float bend) {
    const BezierCurveLine* curve = controller.CurrentCurve();
    if (!curve) return 0.0f;
    return ClearanceOf(*curve, Obstacles(controller), HangerReach(controller), bend);
}

Plan ChooseBend(const Game4GameController& controller) {
    Plan best;
    const BezierCurveLine* curve = controller.CurrentCurve();
    const int index = controller.currentIndex;
    if (!curve || index >= static_cast<int>(controller.throwAreaList.size())) return best;
    const float half = controller.throwAreaList[static_cast<size_t>(index)] * 0.5f;
    const auto shapes = Obstacles(controller);
    const float reach = HangerReach(controller);
    best.clearance = -std::numeric_limits<float>::max();
    for (int k = 0; k <= BEND_STEPS; ++k) {
        const float bend = -half + 2.0f * half * k / BEND_STEPS;
        const float room = ClearanceOf(*curve, shapes, reach, bend);
        const bool better =
            room > best.clearance + 1e-4f ||
            (room > best.clearance - 1e-4f && std::fabs(bend) < std::fabs(best.bend));
        if (better) best = {bend, room};
    }
    return best;
}

float PassChance(const Game4GameController& controller) {
    const BezierCurveLine* curve = controller.CurrentCurve();
    const int index = controller.currentIndex;
    if (!curve || index >= static_cast<int>(controller.throwAreaList.size())) return 0.0f;
    const float half = controller.throwAreaList[static_cast<size_t>(index)] * 0.5f;
    const float aim = ChooseBend(controller).bend;
    const auto shapes = Obstacles(controller);
    const float reach = HangerReach(controller);
    constexpr int STEPS = 160;  // over the sum's range [-4, 4]
    float chance = 0.0f;
    for (int k = 0; k < STEPS; ++k) {
        const float s = -4.0f + 8.0f * (static_cast<float>(k) + 0.5f) / STEPS;
        const float bend = std::clamp(aim + s * 0.5f * HAND_AIM_SPREAD, -half, half);
        if (ClearanceOf(*curve, shapes, reach, bend) > 0.0f)
            chance += SumOfFourDensity(s) * 8.0f / STEPS;
    }
    return std::min(chance, 1.0f);
}

}  // namespace game4_planner
