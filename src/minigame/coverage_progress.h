#pragma once
// The progress rule of the coverage games (ironing, stains): the bar shows the
// measured share times a game's gain, and the game is done once the bar
// reaches 0.99, which snaps it to full. Praise comes at every fifth.
namespace coverage_progress {

// clamp(percent × gain ÷ 100, 0, 1), snapped to 1 from 0.99 on.
float FromPercent(float percent, float gain);
// Whether the praise after `shown` praises is due: lines 0.2, 0.4, ... 1.0,
// each also reached within a relative millionth.
bool PraiseDue(float progress, int shown);

}  // namespace coverage_progress
