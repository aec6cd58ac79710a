#pragma once
// How the built-in player plays the mix mini-game.
#include <memory>

class AutoPlayStrategy;

// Its row in the mini-game table (core/mini_games.h) names the scene it plays.
std::unique_ptr<AutoPlayStrategy> MakeGame2AutoPlay();
