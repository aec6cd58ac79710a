#include "core/saving_off_notice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "support/game_fixture.h"
#include "ui/dialog_manager.h"

namespace {

class SavingOffNoticeTest : public GameFixture {
  protected:
    // A data folder that can't be made: its parent is a plain file.
    void MakeSavingImpossible() {
        std::ofstream(dataDir) << "not a folder";
        engine::SaveStore::SetDataDir(dataDir / "data");
    }
    GeneralDialog* Notice() {
        DialogManager* dialogs = DialogManager::Instance();
        return dialogs ? dialogs->Get<GeneralDialog>() : nullptr;
    }
    engine::Button* OkButton(GeneralDialog* dialog) {
        return dialog->GetButtonContent(ButtonType::YES).button.Get();
    }
    void TapOn(engine::GameObject& object) {
        engine::Rect r = object.GetComponent<engine::RectTransform>()->GetScreenRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
};

TEST_F(SavingOffNoticeTest, AFailedSaveTellsThePlayerOnceAndTheGameGoesOn) {
    MakeSavingImpossible();
    Boot("Title");
    Step();
    EXPECT_EQ(Notice(), nullptr);
    // Start: "Game" stores the first options and the chosen stage; both saves fail.
    TapOn(*world.GetActiveScene()->Find("Canvas/StartButton"));
    Step(5);
    EXPECT_EQ(ActiveScene(), "Game1_CatchTheLaundry");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot create data folder"));
    GeneralDialog* notice = Notice();
    ASSERT_NE(notice, nullptr) << "shown over the mini-game";
    EXPECT_EQ(notice->captionText->GetText(), "Saving is off");
    EXPECT_EQ(notice->messageText->GetText(),
              "Progress can't be saved on this device. You can keep playing, but the levels you "
              "reach now won't be kept.");
    engine::Button* ok = OkButton(notice);
    EXPECT_EQ(ok->gameObject().GetComponentInChildren<engine::Label>()->GetText(), "OK");
    EXPECT_FALSE(notice->GetButtonContent(ButtonType::NO).button->gameObject().ActiveSelf());

    StepSeconds(0.5f);
    TapOn(ok->gameObject());
    StepSeconds(0.5f);
    EXPECT_EQ(Notice(), nullptr);

    // The next visit fails to save again; the notice stays away.
    world.LoadScene("Game");
    Step(5);
    EXPECT_EQ(ActiveScene(), "Game1_CatchTheLaundry");
    EXPECT_EQ(Notice(), nullptr);
}

// A save can fail while the player's finger is on the game: lifting that
// finger is not a tap, and the first tap after it closes the notice.
TEST_F(SavingOffNoticeTest, TheFirstTapAfterLiftingAFingerHeldOnTheGameClosesTheNotice) {
    Boot("Title");
    Step();
    engine::ScriptedPointer::Press({270.0f, 900.0f});
    Step();
    SavingOffNotice::Notify();
    GeneralDialog* notice = Notice();
    ASSERT_NE(notice, nullptr);
    StepSeconds(0.5f);
    ASSERT_TRUE(notice->IsOpened());
    const engine::Rect r =
        OkButton(notice)->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
    engine::ScriptedPointer::Release({r.x + r.width / 2, r.y + r.height / 2});
    Step(2);
    EXPECT_EQ(Notice(), notice) << "a finger lifted over OK after pressing elsewhere is no tap";
    TapOn(OkButton(notice)->gameObject());
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(SavingOffNoticeTest, NothingIsShownWhileSavingWorks) {
    Boot("Title");
    world.LoadScene("Game");
    Step(5);
    EXPECT_EQ(ActiveScene(), "Game1_CatchTheLaundry");
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_FALSE(SavingOffNotice::Instance()->shown);
}

TEST_F(SavingOffNoticeTest, ANoticeThatCouldNotBeShownIsTriedAgainAtTheNextFailure) {
    Boot("Title");
    DialogManager* dialogs = DialogManager::Instance();
    GeneralDialog* other = dialogs->Show<GeneralDialog>("Busy", "", {}, {ButtonType::YES});
    ASSERT_NE(other, nullptr);
    SavingOffNotice::Notify();  // a dialog of the class is open: not now
    EXPECT_FALSE(SavingOffNotice::Instance()->shown);
    dialogs->Dismiss(other);
    StepSeconds(0.5f);
    SavingOffNotice::Notify();
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->captionText->GetText(), "Saving is off");
    EXPECT_TRUE(SavingOffNotice::Instance()->shown);
}

}  // namespace
