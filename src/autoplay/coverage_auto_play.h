#pragma once
// How the built-in player plays a coverage game (ironing, stains): it taps
// the instruction screen, takes hold of the tool and slides it with the
// finger as the game's strategy directs, and taps the result once it shows.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "autoplay/auto_player.h"
#include "minigame/coverage_scene.h"

class CoverageAutoPlay : public AutoPlayStrategy {
  public:
    bool Step() override;
    // The scene's status and the measured share: what the stuck check watches.
    std::string Status() const override;
    std::string Detail() const override { return "moves " + std::to_string(Progress()); }
    std::string Grade() const override { return "Great"; }

  protected:
    // One frame of play on the scene (found by type).
    virtual void Play(CoverageScene& scene) = 0;
    // A count that grows as play goes on (passes, spots), for the stuck
    // report only: moving the tool is no progress while the share stands still.
    virtual int Progress() const = 0;

    // Moves the tool by `move` (world units, at the tool's depth under a
    // camera that converts the finger at depth 10): the finger first takes
    // hold in the middle of the screen, and lifts when it runs out of room.
    void SlideTool(const glm::vec3& move);

  private:
    void Lift();

    CoverageScene::GameStatus status = CoverageScene::GameStatus::None;
    glm::vec2 finger{0.0f};
    bool holding = false;
    int waitFrames = 0;
    int resultFrames = 0;
    int permille = 0;  // the measured share in tenths of a percent
};
