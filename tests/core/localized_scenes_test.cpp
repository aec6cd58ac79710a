// Scenes put up the player's language: the labels a builder makes read the
// language's own table (read here straight from its file, not through the
// game's table), so a builder that goes back to a written-in English text
// fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/saving_off_notice.h"
#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/assets/string_table.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "support/game_fixture.h"
#include "ui/dialog_manager.h"
#include "ui/general_dialog.h"

namespace {

struct Case {
    std::string name;
    const char* language;
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LocalizedScenesTest : public GameFixture, public ::testing::WithParamInterface<Case> {
  protected:
    std::map<std::string, std::string> table;

    void SetUp() override {
        GameFixture::SetUp();
        const auto path = engine::Assets::Resolve(std::string("Text/") + GetParam().language);
        ASSERT_TRUE(path);
        std::ifstream in(*path);
        table = nlohmann::json::parse(in).get<std::map<std::string, std::string>>();
        engine::Language::SetCurrent(GetParam().language);
    }
    void TearDown() override {
        engine::Language::SetCurrent(std::string(engine::Language::ENGLISH));
        GameFixture::TearDown();
    }
    std::string Text(const char* path) {
        engine::GameObject* o = world.GetActiveScene()->Find(path);
        if (!o) return "<no " + std::string(path) + ">";
        auto* label = o->GetComponent<engine::Label>();
        return label ? label->GetText() : "<no label on " + std::string(path) + ">";
    }
    std::string Expected(const std::string& id) {
        auto it = table.find(id);
        return it == table.end() ? "<" + id + " missing>" : it->second;
    }
};

TEST_P(LocalizedScenesTest, TheTitleAndAStartViewReadTheLanguagesTable) {
    Boot("Title");
    EXPECT_EQ(Text("Canvas/Hint"), Expected("title.tap_to_play"));
    EXPECT_EQ(Text("Canvas/StartButton/Label"), Expected("title.start_button"));

    SaveVisit(4, 12, 2);
    world.LoadScene("Game4_ThrowHanger");
    Step(3);
    EXPECT_EQ(Text("Canvas/StartView/Title"), Expected("game4.title"));
    EXPECT_EQ(Text("Canvas/StartView/Instruction"), Expected("game4.instruction"));
    EXPECT_EQ(Text("Canvas/StartView/Release"), Expected("game4.release"));
    EXPECT_EQ(Text("Canvas/ResultView/Retry/Why"), Expected("game4.hit_obstacle"));
    engine::StringTable::Values level{{"level", "12"}};
    EXPECT_EQ(Text("Canvas/GameView/Level"),
              engine::StringTable::Fill(Expected("common.level"), level));
}

TEST_P(LocalizedScenesTest, TheSavingOffNoticeIsInTheLanguage) {
    Boot("Title");
    SavingOffNotice::Notify();
    Step(2);
    GeneralDialog* notice = DialogManager::Instance()->Get<GeneralDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->captionText->GetText(), Expected("notice.saving_off.title"));
    EXPECT_EQ(notice->messageText->GetText(), Expected("notice.saving_off.message"));
    engine::Button* ok = notice->GetButtonContent(ButtonType::YES).button.Get();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->gameObject().GetComponentInChildren<engine::Label>()->GetText(),
              Expected("dialog.button.ok"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedScenesTest,
                         ::testing::Values(Case{"Japanese", "ja"}, Case{"Spanish", "es"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
