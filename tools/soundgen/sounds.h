#pragma once
// Every sound of the game, synthesised. Each function returns the raw mix;
// main levels and writes them.
#include "synth.h"

namespace soundgen {

// The title music: a 16-bar tune at 150 beats per minute (25.6 s), stereo,
// rendered circularly so that it loops without a seam.
Buffer TitleTune();

Buffer ButtonClick();   // "SE_001"
Buffer CatchPop();      // "01_catch"
Buffer PourGlug();      // "02_pour", a seamless loop
Buffer SteamHiss();     // "03_iron", played from 0.5 s in
Buffer CheerFanfare();  // "04_cheer"
Buffer ThrowWhoosh();   // "05_hanger_throw", stereo
Buffer MissClang();     // "06_hanger_miss"
Buffer WashBubbles();   // "07_wash", re-triggered back to back while scrubbing

// Shared instrument voices (mono, starting at 0).
std::vector<float> Glockenspiel(float hz, float seconds);
std::vector<float> Kick();
std::vector<float> Clap(Rng& rng);
std::vector<float> Hat(Rng& rng, float decay);
std::vector<float> Splash(Rng& rng);

// Adds `tail` frames that ran past the end of a loop back onto its start, so
// that notes ringing over the loop point continue after the wrap.
void FoldTail(Buffer& buffer, int loopFrames);

}  // namespace soundgen
