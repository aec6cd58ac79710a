#pragma once
// How the built-in player plays the catch mini-game.
void RegisterGame1AutoPlay();
