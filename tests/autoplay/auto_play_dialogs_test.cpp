#include "autoplay/auto_play_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/input.h"
#include "ui/de_input_ui.h"
#include "ui/screen_fixture.h"

namespace {

class AutoPlayDialogsTest : public ScreenFixture {
  protected:
    std::vector<ButtonType> answers;

    GeneralDialog* ShowDialog() {
        return dialogs->Show<GeneralDialog>("", "", [this](ButtonType t) { answers.push_back(t); },
                                            {ButtonType::NO});
    }
    // Runs the player for up to `frames` frames, `each` before every frame;
    // true when it stopped waiting.
    bool Answer(AutoPlayDialogs& player, int frames, const std::function<void(int)>& each = {}) {
        for (int frame = 0; frame < frames; ++frame) {
            if (each) each(frame);
            if (!player.Step()) return true;
            Step();
        }
        return false;
    }
};

TEST_F(AutoPlayDialogsTest, WaitsForTheDialogThenTapsItsShownButtonOnce) {
    AutoPlayDialogs player;
    EXPECT_FALSE(player.Step()) << "nothing in the way";
    ASSERT_NE(ShowDialog(), nullptr);
    EXPECT_TRUE(Answer(player, 120));
    WaitForAnimation();
    EXPECT_EQ(answers, std::vector<ButtonType>{ButtonType::NO});
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
    Step(30);
    EXPECT_EQ(ActiveScene(), "Title") << "no tap went through to the start button";
}

// The notice of a failed save opens at a visit's end, while the player's
// finger is still on the game: a finger already down can't tap, so the
// player lifts it first, and its first tap counts.
TEST_F(AutoPlayDialogsTest, LiftsAFingerLeftOnTheGameBeforeTapping) {
    engine::ScriptedPointer::Press({270.0f, 900.0f});
    Step();
    ASSERT_TRUE(engine::Input::GetMouseButton());
    AutoPlayDialogs player;
    ASSERT_NE(ShowDialog(), nullptr);
    WaitForAnimation();
    ASSERT_TRUE(engine::Input::GetMouseButton());
    EXPECT_TRUE(Answer(player, AutoPlayDialogs::RETAP_FRAMES / 2)) << "the first tap was lost";
    WaitForAnimation();
    EXPECT_EQ(answers, std::vector<ButtonType>{ButtonType::NO});
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
}

// A tap that something swallowed (here an input blocker that stays up for a
// second) is followed by another until the dialog is gone.
TEST_F(AutoPlayDialogsTest, TapsAgainWhileTheDialogStaysOpen) {
    AutoPlayDialogs player;
    ASSERT_NE(ShowDialog(), nullptr);
    WaitForAnimation();
    DeInputUI::On();
    EXPECT_TRUE(Answer(player, 600, [](int frame) {
        if (frame == 60) DeInputUI::Off();
    }));
    WaitForAnimation();
    EXPECT_EQ(answers, std::vector<ButtonType>{ButtonType::NO});
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
}

}  // namespace
