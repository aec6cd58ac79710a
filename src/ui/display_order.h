#pragma once
// The stacking rule the dialog and overlay services keep on their canvases:
// the keyed direct children of the canvas stand at the front of its child
// list in ascending display order (later children are drawn over earlier
// ones, so a higher order is drawn above), and every other child of the
// canvas stays behind them, drawn above all of them. Entries are visited
// highest first; equal orders keep the given order (so each sort reverses
// them). Objects that are not direct children are not moved.
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace display_order {

void Stack(engine::Transform& canvas, std::vector<std::pair<engine::GameObject*, int>> entries);

}  // namespace display_order
