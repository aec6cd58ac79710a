#pragma once
// The mix bar: one segment per used detergent, as wide as its target share
// of the 1347-unit bar, and inside it a fill scaled to the detergent's
// current share of the mixed liquid. Each segment carries its detergent's
// symbol, so the segments are told apart by shape as well as by colour.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class HorizontalLayoutGroup;
class RectTransform;
class UIImage;
}  // namespace engine

// One slot of the bar (scene data).
struct DetergentItem {
    int Type = 0;
    float Value = 0;                           // current share drawn by the fill
    float TargetRate = 0;                      // target share
    engine::RectTransform* Root = nullptr;     // target segment; width from the target share
    engine::RectTransform* BarRoot = nullptr;  // fill; x scale is the current share
    engine::UIImage* IconImage = nullptr;
    engine::UIImage* RateRangeImage = nullptr;
    engine::UIImage* BarImage = nullptr;
    engine::UIImage* ButtonImage = nullptr;      // left as the scene set it
    engine::UIImage* ButtonIconImage = nullptr;  // may be absent
    // The kind's symbol over the middle of the target segment, above the
    // fills (may be absent); hidden on a segment too narrow for it.
    engine::UIImage* SymbolImage = nullptr;
};

class DetergentMixBar : public engine::Component {
  public:
    static constexpr int BAR_WIDTH = 1347;

    std::vector<DetergentItem> detergentItemList;  // slots 1..3
    engine::HorizontalLayoutGroup* layoutGroup = nullptr;
    int detergentNum = 0;

    void Setup(int detergentNum, int type1, int type2, int type3);
    void SetTargetRate(float detergent1, float detergent2, float detergent3);
    void SetRate(float detergent1, float detergent2, float detergent3);

  private:
    void SetItem(int index, int type);
    // Puts the slot's symbol over its segment, [left, left + width) along the bar.
    static void PlaceSymbol(const DetergentItem& item, float left, float width);
};
