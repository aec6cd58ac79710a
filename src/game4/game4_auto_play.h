#pragma once
// How the built-in player plays the hanger game.
void RegisterGame4AutoPlay();
