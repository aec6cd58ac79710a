#include "debug/auto_play_dialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/screen_fixture.h"

namespace {

class AutoPlayDialogsTest : public ScreenFixture {};

TEST_F(AutoPlayDialogsTest, WaitsForTheDialogThenTapsItsShownButtonOnce) {
    AutoPlayDialogs player;
    EXPECT_FALSE(player.Step()) << "nothing in the way";
    std::vector<ButtonType> answers;
    GeneralDialog* dialog = dialogs->Show<GeneralDialog>(
        "", "", [&](ButtonType t) { answers.push_back(t); }, {ButtonType::NO});
    ASSERT_NE(dialog, nullptr);
    for (int frame = 0; frame < 120; ++frame) {
        const bool waiting = player.Step();
        if (!waiting) break;
        Step();
    }
    WaitForAnimation();
    EXPECT_EQ(answers, std::vector<ButtonType>{ButtonType::NO});
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
    Step(30);
    EXPECT_EQ(ActiveScene(), "Title") << "no tap went through to the start button";
}

}  // namespace
