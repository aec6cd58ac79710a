#pragma once
// The soap bar of the stain game: slid over the garment (DraggedTool). While
// it scrubs dirt (`isBubble`, set by the stain remover on every scrub) it
// foams and plays the wash sound "07_wash"; over clean cloth both stop. On
// letting go the bubbles stop at once and the sound runs out by itself.
#include "minigame/dragged_tool.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class SoapObject : public DraggedTool {
  public:
    engine::Animator* soap = nullptr;  // has the bool "isSoapMove"
    engine::ParticleSystem* Bubble = nullptr;
    bool isBubble = false;  // the last scrub touched dirt

    // Stops the bubbles.
    void StopAnimation();

  protected:
    void OnDragBegin() override;
    void OnDragHeld() override;
    void OnDragEnd() override;
};
