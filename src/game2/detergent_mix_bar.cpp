#include "game2/detergent_mix_bar.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game2/detergent_symbol_layout.h"
#include "game2/game2_data_manager.h"

namespace {
void SetActive(engine::RectTransform* rect, bool active) {
    if (rect) rect->gameObject().SetActive(active);
}
}  // namespace

void DetergentMixBar::Setup(int num, int type1, int type2, int type3) {
    detergentNum = num;
    SetItem(0, type1);
    SetItem(1, type2);
    SetItem(2, type3);
    for (int i = 0; i < static_cast<int>(detergentItemList.size()); ++i) {
        SetActive(detergentItemList[i].Root, i < detergentNum);
        SetActive(detergentItemList[i].BarRoot, i < detergentNum);
        // Shown once its segment's width is known (SetTargetRate).
        if (engine::UIImage* symbol = detergentItemList[i].SymbolImage)
            symbol->gameObject().SetActive(false);
    }
}

void DetergentMixBar::SetItem(int index, int type) {
    if (type <= 0 || index >= static_cast<int>(detergentItemList.size())) return;
    DetergentItem& item = detergentItemList[index];
    item.Type = type;
    item.Value = 0;
    item.TargetRate = 0;
    Game2DataManager* data = Game2DataManager::Instance();
    if (!data) return;
    const DetergentInfo& info = data->GetDetergentInfo(type);
    if (item.IconImage) item.IconImage->SetTexture(info.Icon);
    if (item.ButtonIconImage) item.ButtonIconImage->SetTexture(info.Icon);
    if (item.SymbolImage) item.SymbolImage->SetTexture(info.Symbol);
    if (item.RateRangeImage) item.RateRangeImage->color = info.BarColor;
    if (item.BarImage) item.BarImage->color = info.BarColor;
}

void DetergentMixBar::SetTargetRate(float detergent1, float detergent2, float detergent3) {
    const float rates[3] = {detergent1, detergent2, detergent3};
    for (int i = 0; i < 3 && i < static_cast<int>(detergentItemList.size()); ++i)
        detergentItemList[i].TargetRate = rates[i];
    if (detergentNum <= 0) return;
    int widths[3] = {0, 0, 0};
    widths[0] =
        detergentNum == 1 ? BAR_WIDTH : static_cast<int>(std::floor(detergent1 * BAR_WIDTH));
    if (detergentNum >= 2)
        widths[1] = detergentNum == 2 ? BAR_WIDTH - widths[0]
                                      : static_cast<int>(std::floor(detergent2 * BAR_WIDTH));
    if (detergentNum >= 3) widths[2] = BAR_WIDTH - widths[0] - widths[1];
    float left = 0;  // from the bar's left end
    for (int i = 0; i < detergentNum && i < static_cast<int>(detergentItemList.size()); ++i) {
        const DetergentItem& item = detergentItemList[i];
        if (item.Root) item.Root->sizeDelta.x = static_cast<float>(widths[i]);
        PlaceSymbol(item, left, static_cast<float>(widths[i]));
        left += static_cast<float>(widths[i]);
    }
}

void DetergentMixBar::PlaceSymbol(const DetergentItem& item, float left, float width) {
    engine::UIImage* symbol = item.SymbolImage;
    if (!symbol) return;
    const bool fits = width >= detergent_symbol::BAR_SYMBOL_MIN_SEGMENT && symbol->sprite;
    symbol->gameObject().SetActive(fits);
    if (!fits) return;
    // Anchored at the bar's left end, centred over the segment.
    engine::RectTransform* rect = symbol->rectTransform();
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {left + width * 0.5f, 0.0f};
    rect->sizeDelta = {detergent_symbol::BAR_SYMBOL_SIZE, detergent_symbol::BAR_SYMBOL_SIZE};
}

void DetergentMixBar::SetRate(float detergent1, float detergent2, float detergent3) {
    if (layoutGroup) layoutGroup->SetEnabled(false);
    // The last used slot shows the remainder once it has any share, so the
    // fills add up to exactly 1 when every detergent is present.
    float fills[3] = {0, 0, 0};
    if (detergentNum >= 1) fills[0] = detergentNum == 1 && detergent1 != 0 ? 1.0f : detergent1;
    if (detergentNum >= 2)
        fills[1] = detergentNum == 2 && detergent2 != 0 ? 1.0f - fills[0] : detergent2;
    if (detergentNum >= 3)
        fills[2] = detergentNum == 3 && detergent3 != 0 ? 1.0f - fills[0] - fills[1] : detergent3;
    for (int i = 0; i < detergentNum && i < static_cast<int>(detergentItemList.size()); ++i) {
        DetergentItem& item = detergentItemList[i];
        item.Value = fills[i];
        if (item.BarRoot) item.BarRoot->transform().localScale.x = fills[i];
    }
    if (layoutGroup) layoutGroup->SetEnabled(true);
}
