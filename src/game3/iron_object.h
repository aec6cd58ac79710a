#pragma once
// The iron of the ironing game: slid over the garment (DraggedTool), it
// steams and rocks while held and hisses ("03_iron") when let go.
#include "minigame/dragged_tool.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class IronObject : public DraggedTool {
  public:
    engine::Animator* iron = nullptr;  // has the bool "isIronMove"
    engine::ParticleSystem* steam = nullptr;

    // Stops the steam (the animation and the drag state stay as they are).
    void StopAnimation();

  protected:
    void OnDragBegin() override;
    void OnDragEnd() override;
};
