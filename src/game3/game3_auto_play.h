#pragma once
// How the built-in player plays the ironing mini-game.
void RegisterGame3AutoPlay();
