#pragma once
// How the built-in player plays the mix mini-game.
void RegisterGame2AutoPlay();
