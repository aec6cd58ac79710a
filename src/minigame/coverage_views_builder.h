#pragma once
// Lay-out of the coverage games' views and celebration, shared by the
// builders of the ironing and the stain scenes. Each function fills a view
// component that the builder added to an object of its own.
#include <glm/vec3.hpp>
#include <string>

#include "engine/ui/rect_transform.h"
#include "minigame/coverage_views.h"
#include "minigame/play_area_framing.h"
#include "minigame/view_builder.h"
#include "ui/ui_factory.h"

namespace coverage_views {

using view_builder::AddView;

// Confetti falling from `confettiAt` and the grade's emoji bursting from `emojiAt`.
Game3ResultEffect* BuildResultEffect(glm::vec3 confettiAt, glm::vec3 emojiAt, float emojiSize);

// Title and one sentence on a card along the top, where the heads-up display
// comes during play, "Tap to start" along the bottom; the hint (a picture of
// the move with the guiding hand) comes up over the lower play area after a
// while.
void LayOutStartView(HintStartView& view, const std::string& title, const std::string& instruction,
                     const std::string& hintPicture);

// Level, progress and its percentage along the top; praise pops up at the tool.
void LayOutGameView(PraiseGameView& view, engine::GameObject* canvas);

// Caption, the way on, and the option button.
void LayOutResultView(CaptionResultView& view, engine::GameObject* canvas,
                      Game3ResultEffect* effect);

// Fits `camera` so the tool's area (the garment sheet of `size` at `center`)
// shows whole between the start card and heads-up display along the top and
// "Tap to start" along the bottom, on any screen.
PlayAreaFraming* FramePlayArea(engine::GameObject* camera, glm::vec3 center, glm::vec2 size,
                               HintStartView& start, PraiseGameView& game);

// The square the player drags the tool over: the garment sheet, `size` across
// (x by z), lying at `at`.
engine::GameObject* DragArea(glm::vec3 at, float size);

// The texts a coverage game's start card shows.
struct StartCard {
    std::string title;
    std::string instruction;
    std::string hintPicture;
};

// A coverage game's three screens on a new canvas, handed to `controller`:
// the start card, the heads-up display and the result with `effect`; the
// camera is fitted to the garment sheet of `size` at `center`.
template <class Start, class Game, class Result, class Controller>
void AssembleScreens(Controller& controller, engine::GameObject* camera, Game3ResultEffect* effect,
                     const StartCard& card, glm::vec3 center, glm::vec2 size) {
    engine::GameObject* canvas = ui_factory::Canvas("Canvas", 0);
    auto* startView = AddView<Start>(canvas, "StartView");
    LayOutStartView(*startView, card.title, card.instruction, card.hintPicture);
    auto* gameView = AddView<Game>(canvas, "GameView");
    LayOutGameView(*gameView, canvas);
    auto* resultView = AddView<Result>(canvas, "ResultView");
    LayOutResultView(*resultView, canvas, effect);

    FramePlayArea(camera, center, size, *startView, *gameView);

    controller.startView = startView;
    controller.gameView = gameView;
    controller.resultView = resultView;
}

}  // namespace coverage_views
