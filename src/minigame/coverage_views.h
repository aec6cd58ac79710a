#pragma once
// The views of the coverage games (ironing, stains), which behave alike: an
// instruction screen whose hint comes up after a while, a heads-up display
// with a progress bar and praise pictures that pop up where the tool is, and
// a result screen that lets the celebration play on an empty screen first.
#include <memory>
#include <vector>

#include "engine/render/rect.h"
#include "engine/sequence/sequence.h"
#include "minigame/progress_bar.h"
#include "minigame/result_effect.h"
#include "minigame/view_base.h"

namespace engine {
class Canvas;
class Label;
class RectTransform;
class Texture2D;
class UIImage;
}  // namespace engine

// The hint comes up after `showGuideTime` seconds and stays.
class HintStartView : public StartViewBase {
  public:
    engine::GameObject* guideObject = nullptr;
    float showGuideTime = 5.0f;
    float time = 0.0f;

    void Start() override;
    void Update() override;
};

class PraiseGameView : public GameViewBase {
  public:
    ProgressBar* progressBar = nullptr;
    engine::Label* progressText = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> praiseTextList;  // one per fifth
    engine::Prefab PraiseTextObject;                 // an image with a PraiseTextManager
    engine::GameObject* PraiseTextParent = nullptr;  // anchored at the screen's lower left
    engine::Canvas* canvas = nullptr;                // converts screen pixels to canvas units
    // The heads-up display along the top (level, bar, percentage): praise
    // stays below the lowest of them.
    std::vector<engine::RectTransform*> hudRects;

    // value 0..1; the text shows the whole percent.
    void SetProgress(float value);
    // Puts praise picture `indexNum` with its lower-left corner where the
    // tool is on screen, moved as little as needed to keep the picture, all
    // the way up its rise, inside the safe area and below the display.
    void DisplayPraiseText(engine::GameObject* tool, int indexNum);
    // Where a praise picture of `size` canvas units that rises by `rise` may
    // put its lower-left corner, in screen pixels: the safe area, less the
    // display along the top, less the picture and its rise.
    engine::Rect PraiseCornerArea(glm::vec2 size, float rise);
    // `corner` (screen pixels) moved down or up out of the praise pictures
    // still rising, so two never lie on each other; `pixels` is the new
    // picture's size.
    glm::vec2 ClearOfRisingPraise(engine::GameObject* praise, glm::vec2 corner, glm::vec2 pixels,
                                  const engine::Rect& room);
};

class CaptionResultView : public ResultViewBase {
  public:
    Game3ResultEffect* resultEffect = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> resultTextImageList;
    engine::UIImage* resultTextImage = nullptr;

    // Confetti and emoji with "04_cheer" on an empty screen for 2 s, then
    // the view with a caption drawn at random.
    engine::Sequence StartResultEffect(Game3ResultEffect::GameEvaluation evaluation);
};
