#include "game3/game3_auto_play.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "autoplay/coverage_auto_play.h"
#include "game3/game3_scene.h"
#include "game3/iron_object.h"

namespace {

// Plays like a person: holds the iron and slides it across the garment in
// overlapping passes, row after row, sweeping again until the garment is done.
class Game3AutoPlay : public CoverageAutoPlay {
  protected:
    void Play(CoverageScene& scene) override {
        const IronObject& iron = *static_cast<Game3Scene&>(scene).ironObject;
        if (!iron.dragArea) return;
        glm::vec3 error = Waypoint(iron) - iron.transform().GetPosition();
        error.y = 0.0f;
        if (glm::length(error) < 0.08f) {
            ++waypoint;
            return;
        }
        const float speed = 0.11f;  // world units a frame: a steady, human pass
        SlideTool(glm::length(error) > speed ? glm::normalize(error) * speed : error);
    }
    int Progress() const override { return waypoint; }

  private:
    // The passes: rows across the drag area, left to right and back, each
    // sweep shifted by half a row from the last.
    glm::vec3 Waypoint(const IronObject& iron) const {
        const glm::vec3 c = iron.dragArea->transform.GetPosition();
        const glm::vec3 s = iron.dragArea->transform.localScale;
        const int rows = 9;
        const int sweep = waypoint / (rows * 2);
        const int i = waypoint % (rows * 2);
        const int row = i / 2;
        const bool leftToRight = row % 2 == 0;
        const bool end = i % 2 == 1;
        const float shift = (sweep % 2) * 0.5f;
        const float z = c.z - s.y * 0.5f + s.y * (row + 0.5f * (1 - shift) + shift * 0.5f) / rows;
        const float side = (leftToRight == end) ? 0.5f : -0.5f;
        return {c.x + s.x * side * 0.96f, c.y, std::clamp(z, c.z - s.y * 0.48f, c.z + s.y * 0.48f)};
    }

    int waypoint = 0;
};

}  // namespace

std::unique_ptr<AutoPlayStrategy> MakeGame3AutoPlay() {
    return std::make_unique<Game3AutoPlay>();
}
