#include "core/save_recovery_notice.h"

#include <gtest/gtest.h>

#include "core/records/save_data.h"
#include "engine/ui/rect_transform.h"
#include "support/game_fixture.h"
#include "ui/dialog_manager.h"

namespace {

namespace fs = std::filesystem;

class SaveRecoveryNoticeTest : public GameFixture {
  protected:
    // A player at level 42 whose save.db was then cut short (a disk fault).
    void DamageASaveAtLevel42(bool keepCopy) {
        template_::SaveData data;
        data.level = 42;
        ASSERT_TRUE(data.Save());
        engine::SaveStore::Default().Close();
        fs::resize_file(dataDir / engine::SaveStore::FILE_NAME, 100);
        if (!keepCopy) fs::remove(dataDir / engine::SaveStore::BACKUP_FILE_NAME);
        engine::SaveStore::SetDataDir(dataDir);  // as a new run
    }
    GeneralDialog* Notice() {
        DialogManager* dialogs = DialogManager::Instance();
        return dialogs ? dialogs->Get<GeneralDialog>() : nullptr;
    }
    void TapOk(GeneralDialog* dialog) {
        engine::Rect r = dialog->GetButtonContent(ButtonType::YES)
                             .button->gameObject()
                             .GetComponent<engine::RectTransform>()
                             ->GetScreenRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    int Level() {
        template_::SaveData data;
        data.Load();
        return data.level;
    }
};

TEST_F(SaveRecoveryNoticeTest, RestoredProgressIsToldOnceAndPlayGoesOnAtTheSavedLevel) {
    DamageASaveAtLevel42(true);
    Boot("Title");
    world.LoadScene("Game");
    Step(5);
    GeneralDialog* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->captionText->GetText(), "Progress restored");
    EXPECT_EQ(notice->messageText->GetText(),
              "Your save file was damaged. Your progress was restored from its last good copy.");
    EXPECT_GE(Level(), 42);

    StepSeconds(0.5f);
    TapOk(notice);
    StepSeconds(0.5f);
    EXPECT_EQ(Notice(), nullptr);
    world.LoadScene("Game");
    Step(5);
    EXPECT_EQ(Notice(), nullptr) << "once per run";
}

TEST_F(SaveRecoveryNoticeTest, ProgressThatCouldNotBeRestoredNamesWhereTheDamagedFileIsKept) {
    DamageASaveAtLevel42(false);
    Boot("Title");
    world.LoadScene("Game");
    Step(5);
    GeneralDialog* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->captionText->GetText(), "Progress lost");
    const std::string message = notice->messageText->GetText();
    EXPECT_NE(message.find(" save.db.corrupt-"), std::string::npos) << message;
    EXPECT_NE(message.find(" in " + dataDir.string() + "."), std::string::npos) << message;
    EXPECT_EQ(Level(), 1);
}

TEST_F(SaveRecoveryNoticeTest, NothingIsShownForAHealthyStore) {
    template_::SaveData data;
    data.level = 42;
    ASSERT_TRUE(data.Save());
    engine::SaveStore::SetDataDir(dataDir);
    Boot("Title");
    world.LoadScene("Game");
    Step(5);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_FALSE(SaveRecoveryNotice::Instance()->shown);
}

}  // namespace
