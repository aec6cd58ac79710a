#pragma once
// Registers how the built-in player plays each mini-game.
void RegisterAutoPlayStrategies();
