#include "game4/game4_courses.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/render/line_patterns.h"
#include "engine/render/line_renderer.h"
#include "game4/bezier_curve_line.h"
#include "game4/game4_character_controller.h"
#include "game4/game4_game_controller.h"
#include "game4/game4_hanger_object.h"

namespace game4_courses {

namespace {

using game4_props::ObstacleKind;
constexpr ObstacleKind BARREL = ObstacleKind::Barrel;
constexpr ObstacleKind CRATES = ObstacleKind::Crates;
constexpr ObstacleKind SHRUB = ObstacleKind::Shrub;

// Every stop frames its throw from behind and above the thrower.
constexpr float CAMERA_HEIGHT = 6.4f;
constexpr float CAMERA_BACK = 2.6f;
// From 6.4 up, a 50 degree pitch meets the ground about 5.4 ahead; less the 2.6 set back, that is
// some 2.8 past the thrower, near the middle of a five-unit throw.
constexpr float CAMERA_PITCH = 50.0f;

const engine::Color SHIRTS[] = {
    {1.0f, 0.45f, 0.62f}, {0.33f, 0.62f, 0.98f}, {0.42f, 0.82f, 0.40f}, {1.0f, 0.62f, 0.22f}};

// Degrees from +z toward +x, hence x as the first argument of atan2: from (0, 0) to (1.1, 5.0) is
// about 12.4.
float YawOf(glm::vec2 from, glm::vec2 to) {
    return glm::degrees(std::atan2(to.x - from.x, to.y - from.y));
}

// Layout points are seen from above, so their y becomes world z.
glm::vec3 Ground(glm::vec2 p) {
    return {p.x, 0.0f, p.y};
}

engine::Transform* Node(const std::string& name, glm::vec3 position, engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject(name, parent);
    // The position is a world one, set after parenting so that the parent's own placement doesn't
    // shift it.
    o->transform.SetPosition(position);
    return &o->transform;
}

BezierCurveLine* Curve(int index, engine::Transform* start, engine::Transform* end,
                       engine::Transform* parent) {
    engine::GameObject* o = engine::CreateGameObject("Curve" + std::to_string(index), parent);
    o->transform.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the guide lies flat, facing up
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->alignment = engine::LineAlignment::TransformZ;
    // Warm dots, bright against the lawn, growing a little toward the catcher.
    line->SetWidth(0.2f, 0.24f);
    line->SetColors({1.0f, 0.97f, 0.6f, 1.0f}, {1.0f, 0.62f, 0.25f, 1.0f});
    line->sortingOrder = 1;
    engine::SetDottedPattern(*line, 2.0f);
    // BezierCurveLine::Update looks for the LineRenderer on its own object, so both components
    // must sit on this one.
    auto* curve = o->AddComponent<BezierCurveLine>();
    curve->startPosition = start;
    curve->endPosition = end;
    curve->SetControlPoint(0.0f, 0.0f, 0.0f);  // straight until the player bends it
    return curve;
}

}  // namespace

const std::vector<CourseLayout>& Layouts() {
    // Throws run along +z, about five units each. A barrel is 0.46 round, a
    // shrub 0.45 and the crates 0.8 square; the hanger's reach is 0.3 and a
    // full bend moves the middle of a curve 1.75 sideways. Past the first
    // layout of each course, a throw is a gate: a row of three obstacles
    // across the lawn halfway along, with one gap to thread. How wide the gap
    // is sets how often a hand that is a little off gets through (the stage
    // table puts the stages in order of that; game4_difficulty_test).
    static const std::vector<CourseLayout> layouts = {
        {"CourseTwo",
         {{0.0f, 0.0f}, {0.0f, 5.4f}},
         {7.0f},
         {
             // One barrel: bend either way.
             {{BARREL, 0, 0.5f, 0.00f}},
             // A wide gap, then a narrower one.
             {{BARREL, 0, 0.5f, -0.43f}, {SHRUB, 0, 0.5f, 2.03f}, {CRATES, 0, 0.5f, -1.61f, 10.0f}},
             {{SHRUB, 0, 0.5f, -2.04f}, {BARREL, 0, 0.5f, 0.25f}, {CRATES, 0, 0.5f, 1.41f, -8.0f}},
         }},
        {"CourseThree",
         {{0.0f, 0.0f}, {1.1f, 5.0f}, {-0.4f, 10.2f}},
         {7.0f, 7.0f},
         {
             {{BARREL, 0, 0.5f, 0.00f},
              {SHRUB, 1, 0.5f, -0.42f},
              {BARREL, 1, 0.5f, 2.04f},
              {CRATES, 1, 0.5f, -1.60f, 12.0f}},
             {{CRATES, 0, 0.5f, -1.98f, 10.0f},
              {BARREL, 0, 0.5f, 0.38f},
              {SHRUB, 0, 0.5f, 1.54f},
              {BARREL, 1, 0.5f, -0.53f},
              {SHRUB, 1, 0.5f, 1.91f},
              {CRATES, 1, 0.5f, -1.71f, -12.0f}},
             {{BARREL, 0, 0.5f, -0.18f},
              {CRATES, 0, 0.5f, 2.01f, 15.0f},
              {SHRUB, 0, 0.5f, -1.34f},
              {SHRUB, 1, 0.5f, -1.99f},
              {BARREL, 1, 0.5f, 0.39f},
              {CRATES, 1, 0.5f, 1.62f, 20.0f}},
         }},
        {"CourseFour",
         {{0.0f, 0.0f}, {-1.1f, 5.0f}, {0.6f, 10.0f}, {-0.5f, 15.2f}},
         {7.0f, 7.0f, 7.0f},
         {
             {{BARREL, 0, 0.5f, 0.00f},
              {CRATES, 1, 0.5f, -0.37f, 15.0f},
              {BARREL, 1, 0.5f, 1.94f},
              {SHRUB, 1, 0.5f, -1.56f},
              {SHRUB, 2, 0.5f, -1.97f},
              {BARREL, 2, 0.5f, 0.38f},
              {CRATES, 2, 0.5f, 1.50f}},
             {{BARREL, 0, 0.5f, -0.40f},
              {SHRUB, 0, 0.5f, 1.99f},
              {CRATES, 0, 0.5f, -1.58f, 10.0f},
              {CRATES, 1, 0.5f, -1.93f, -10.0f},
              {BARREL, 1, 0.5f, 0.33f},
              {SHRUB, 1, 0.5f, 1.49f},
              {SHRUB, 2, 0.5f, -0.28f},
              {CRATES, 2, 0.5f, 2.16f, 25.0f},
              {BARREL, 2, 0.5f, -1.44f}},
             {{CRATES, 0, 0.5f, -2.02f, 12.0f},
              {BARREL, 0, 0.5f, 0.41f},
              {SHRUB, 0, 0.5f, 1.57f},
              {BARREL, 1, 0.5f, -0.22f},
              {SHRUB, 1, 0.5f, 2.01f},
              {CRATES, 1, 0.5f, -1.33f},
              {SHRUB, 2, 0.5f, -2.05f},
              {BARREL, 2, 0.5f, 0.26f},
              {CRATES, 2, 0.5f, 1.50f, 25.0f}},
             {{SHRUB, 0, 0.5f, -0.23f},
              {BARREL, 0, 0.5f, 2.04f},
              {CRATES, 0, 0.5f, -1.42f, -15.0f},
              {BARREL, 1, 0.5f, -1.98f},
              {CRATES, 1, 0.5f, 0.18f, 10.0f},
              {SHRUB, 1, 0.5f, 1.35f},
              {CRATES, 2, 0.5f, -0.36f, -20.0f},
              {SHRUB, 2, 0.5f, 1.90f},
              {BARREL, 2, 0.5f, -1.59f}},
         }},
    };
    return layouts;
}

Game4GameController* BuildCourse(const CourseLayout& layout) {
    engine::GameObject* course = engine::CreateGameObject(layout.name);
    engine::GameObject* root = engine::CreateGameObject("Root", &course->transform);
    auto* controller = course->AddComponent<Game4GameController>();
    controller->root = root;
    const auto& spots = layout.characters;
    const int count = static_cast<int>(spots.size());

    // Characters face the one they throw to; while waiting to catch, their
    // bodies turn toward the one who throws to them.
    for (int i = 0; i < count; ++i) {
        Game4CharacterController* c = game4_props::Character("Character" + std::to_string(i),
                                                             SHIRTS[i % 4], &root->transform);
        const float yaw =
            i + 1 < count ? YawOf(spots[i], spots[i + 1]) : YawOf(spots[i - 1], spots[i]);
        c->transform().localPosition = Ground(spots[i]);
        c->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        if (i > 0)  // set as built, not turned into
            c->root->transform.SetLocalEulerAngles(
                {0.0f, YawOf(spots[i], spots[i - 1]) - yaw, 0.0f});
        controller->characterList.push_back(c);
    }

    for (int i = 0; i + 1 < count; ++i) {
        engine::Transform& thrower = controller->characterList[i]->transform();
        const glm::vec3 start = thrower.TransformPoint(game4_props::ThrowReleasePoint());
        // The catcher's body is still turned toward the thrower.
        const glm::vec3 end = controller->characterList[i + 1]->root->transform.TransformPoint(
            game4_props::CatchPoint());
        // One after the other (as arguments the compilers make them in either
        // order, and the course's objects would differ between builds).
        engine::Transform* endNode = Node("CatchEnd" + std::to_string(i), end, &root->transform);
        engine::Transform* startNode =
            Node("ThrowStart" + std::to_string(i), start, &root->transform);
        controller->curveLineList.push_back(Curve(i, startNode, endNode, &root->transform));
        engine::Transform* stop =
            Node("CameraStop" + std::to_string(i),
                 {(spots[i].x + spots[i + 1].x) * 0.5f, CAMERA_HEIGHT, spots[i].y - CAMERA_BACK},
                 &root->transform);
        stop->SetLocalEulerAngles({CAMERA_PITCH, 0.0f, 0.0f});
        controller->cameraPositionList.push_back(stop);
        controller->throwAreaList.push_back(layout.throwAreas.at(static_cast<size_t>(i)));
    }

    for (size_t k = 0; k < layout.obstacleLayouts.size(); ++k) {
        engine::GameObject* set =
            engine::CreateGameObject("Obstacles" + std::to_string(k), &root->transform);
        for (const Placement& p : layout.obstacleLayouts[k]) {
            const glm::vec2 a = spots[p.segment], b = spots[p.segment + 1];
            const glm::vec2 at = a + (b - a) * p.along + glm::vec2(p.side, 0.0f);
            game4_props::Obstacle(p.kind, Ground(at), p.yaw, &set->transform);
        }
        set->SetActive(false);
        controller->obstacleList.push_back(set);
    }

    controller->hangerObject = game4_props::Hanger(&root->transform);
    root->SetActive(false);
    return controller;
}

}  // namespace game4_courses
