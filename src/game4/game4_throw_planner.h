#pragma once
// How a careful player picks a bend: try bends across the throw area, sample
// each curve against the obstacles in play, and keep the one that passes them
// with the most room (the smaller bend when two are as good).
#include <vector>

class Game4GameController;

namespace game4_planner {

// How far off a hand's aim is, in bend units: the built-in player's error is
// HAND_AIM_SPREAD / 2 times the sum of four uniform draws in [-1, 1].
constexpr float HAND_AIM_SPREAD = 0.75f;

struct Plan {
    float bend = 0.0f;       // controlPointX to aim for
    float clearance = 0.0f;  // room left between the hanger's reach and the nearest obstacle
};

// The best bend for the controller's current curve, within its throw area.
Plan ChooseBend(const Game4GameController& controller);
// The room along the current curve bent by `bend` (negative: a hit).
float Clearance(const Game4GameController& controller, float bend);
// The chance that a hand aiming at the best bend, off by the error above,
// passes the current curve's obstacles (the bend kept inside the throw area).
float PassChance(const Game4GameController& controller);

}  // namespace game4_planner
