#pragma once
// How the built-in player plays the stain game.
void RegisterGame5AutoPlay();
