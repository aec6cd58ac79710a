#pragma once
// An invisible pointer target: it covers its object's rectangle and draws
// nothing, so the rectangle swallows taps meant for whatever lies behind it.
// Dialogs and overlays put one on their root.
#include "engine/ui/graphic.h"

class GraphicCast : public engine::Graphic {
  protected:
    void OnPopulateMesh(engine::UIMesh& mesh) override;
};
