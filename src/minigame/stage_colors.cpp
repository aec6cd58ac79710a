#include "minigame/stage_colors.h"

#include "engine/render/mesh_renderer.h"

void StageColors::Awake() {
    Apply(StageColorType);
}

void StageColors::Apply(int colorType) {
    if (colorType < 0 || colorType >= static_cast<int>(stageColorList.size())) return;
    StageColorType = colorType;
    const auto& materials = stageColorList[colorType].MaterialList;
    for (size_t i = 0; i < rendererList.size(); ++i)
        if (rendererList[i] && i < materials.size())
            rendererList[i]->SetSharedMaterial(materials[i]);
}
