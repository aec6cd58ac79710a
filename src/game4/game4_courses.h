#pragma once
// The course layouts of the hanger game, in the order of the stage table's
// controllerId: two, three and four characters along the lawn, each with
// obstacle layouts in the order of obstacleType, easy to hard.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "game4/game4_props.h"

class Game4GameController;

namespace game4_courses {

// An obstacle beside throw `segment`: `along` (0 to 1) of the way from the
// thrower to the catcher and `side` units to the right (+x) of that line.
struct Placement {
    game4_props::ObstacleKind kind;
    int segment;
    float along;
    float side;
    float yaw = 0.0f;
};

struct CourseLayout {
    std::string name;
    std::vector<glm::vec2> characters;  // (x, z) on the lawn, in throwing order
    std::vector<float> throwAreas;      // per throw
    std::vector<std::vector<Placement>> obstacleLayouts;
};

const std::vector<CourseLayout>& Layouts();

// Builds one course (hidden until the scene shows it) with its controller.
Game4GameController* BuildCourse(const CourseLayout& layout);

}  // namespace game4_courses
