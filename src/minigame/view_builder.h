#pragma once
// Pieces of the mini-games' start, game and result views that every scene
// builder lays out the same way.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area_fitter.h"
#include "ui/option_view_builder.h"
#include "ui/ui_factory.h"

namespace engine {
class Label;
}

namespace view_builder {

// A view component of type View on a new element covering the canvas's safe
// area (clear of notches and rounded corners); the element is the view's root.
template <class View>
View* AddView(engine::GameObject* canvas, const std::string& name) {
    engine::GameObject* root = &ui_factory::Stretch(canvas, name)->gameObject();
    root->AddComponent<engine::SafeAreaFitter>();
    auto* view = root->AddComponent<View>();
    view->root = root;
    return view;
}

// "Tap anywhere" over the whole view, calling the view's OnClickScreen.
template <class View>
void AddTapArea(View* view) {
    ui_factory::ScreenButton(view->root, "TapArea", [view] { view->OnClickScreen(); });
}

// The option button in the top right corner and the option view it opens.
template <class View>
void AddOptionButton(View* view, engine::GameObject* canvas) {
    ui_factory::Button(view->root, "OptionButton", "Textures/UI/button_option", {1.0f, 1.0f},
                       {-120, -140}, {170, 170}, [view] { view->OnClickOptionButton(); });
    view->optionView = BuildOptionView(canvas);
}

// The dark panel of a start view with the game's title and what to do.
struct StartPanel {
    float anchorY = 0.62f;  // the panel's height on the screen (share)
    glm::vec2 backdropSize{960, 420};
    std::string title;
    float titleFontSize = 64.0f;
    glm::vec2 titleAt{0, 95};
    glm::vec2 titleSize{940, 110};
    std::string instruction;
    float instructionFontSize = 52.0f;
    glm::vec2 instructionAt{0, -50};
    glm::vec2 instructionSize{900, 120};
};

// "LEVEL 1" (the scene puts in the level) in white with a dark outline,
// along the top of a game view.
engine::Label* LevelText(engine::GameObject* root, float fontSize = 76.0f, glm::vec2 at = {0, -150},
                         glm::vec2 size = {800, 110});

// Lays out `panel` on `root`: backdrop, title (on one line) and instruction.
void LayOutStartPanel(engine::GameObject* root, const StartPanel& panel);

// A one-line caption in white on a translucent dark pill that fits the text,
// readable over whatever the scene shows behind it. `at` is the caption's
// centre relative to `anchor` of `parent`.
engine::Label* Caption(engine::GameObject* parent, const std::string& name, const std::string& text,
                       float fontSize, glm::vec2 anchor, glm::vec2 at);

// Changes a caption's text and fits its pill to it.
void SetCaptionText(engine::Label* caption, const std::string& text);

// The guiding hand at `handY` and "Tap to start" at `tapY` (shares of the
// screen's height), below a start panel.
void LayOutHandAndTap(engine::GameObject* root, float handY, float tapY);

}  // namespace view_builder
