#pragma once
// One function per family of pictures. Each adds independent tasks (one or a
// few pictures each) that the tool runs on a few threads.
#include <functional>
#include <vector>

#include "words.h"
#include "writer.h"

namespace artgen {

using Task = std::function<void(ArtWriter&)>;
using Tasks = std::vector<Task>;

void GenerateGarments(Tasks& tasks);                      // garments, wrinkle normal maps
void GenerateBrushes(Tasks& tasks);                       // iron brush, stain brushes
void GenerateEmoji(Tasks& tasks);                         // grade and catch emoji, the hint hand
void GenerateCaptions(Tasks& tasks, const Words& words);  // result captions, grades, praise, logo
void GenerateUi(Tasks& tasks, const Words& words);        // buttons, panels, toggles, bars
void GenerateDetergents(Tasks& tasks);                    // detergent icons and bottle labels
void GenerateEffects(Tasks& tasks);                       // particles, confetti, bubbles, balloons
void GenerateEnvironment(Tasks& tasks);                   // sky, grass, basket weave
void GenerateIroning(Tasks& tasks);                       // ironing board, floor, iron, steam, hint
void GenerateHangerCourse(Tasks& tasks);                  // hanger game meshes and their pictures
void GenerateLaundryRoom(Tasks& tasks);                   // mix game: tiles, counter, tub, washer
void GenerateWashing(Tasks& tasks);  // stain game garments, wash board, soap, hint, stains

// After the others: the web page's icons and loading picture, from the title's art.
bool GeneratePageArt(ArtWriter& out);

}  // namespace artgen
