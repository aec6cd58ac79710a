// Every screen in every shape, as a player meets it: the title, each
// mini-game's start, play and result views (played by the built-in player
// through the pointer), praise popping up with the tool at the screen's edge,
// the option screen with its two documents, and the saving-off notice, at
// 540 x 960 (9:16), 443 x 960 and 1080 x 2400 (19.5:9) and 768 x 1024 (3:4),
// in every language the game ships (Spanish runs about a third longer than
// English; Japanese has no spaces to break at).
// Each is checked by the layout walker (ui/layout_walker.h): texts inside
// the safe area and their panel, no overlaps, touch targets, contrast.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/auto_player.h"
#include "core/auto_play_registry.h"
#include "core/records/save_data.h"
#include "core/save_recovery_notice.h"
#include "core/saving_off_notice.h"
#include "engine/assets/language.h"
#include "engine/random/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game1/basket_controller.h"
#include "game1/game1_scene.h"
#include "game1/game1_views.h"
#include "game2/game2_scene.h"
#include "game2/game2_views.h"
#include "game4/game4_scene.h"
#include "game4/game4_views.h"
#include "minigame/coverage_scene.h"
#include "minigame/coverage_views.h"
#include "support/game_fixture.h"
#include "ui/dialog_manager.h"
#include "ui/general_dialog.h"
#include "ui/layout_walker.h"
#include "ui/pelmar_option_view.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
    engine::ScreenRect safeArea{};  // empty: the whole screen
};
constexpr Shape SHAPES[] = {
    {"540x960", 540, 960},
    {"443x960", 443, 960},
    {"1080x2400", 1080, 2400},
    {"768x1024", 768, 1024},
    // A notched phone: 47 points at the top and the home bar's 34 at the bottom, at 3x.
    {"1170x2532notch", 1170, 2532, {0, 102, 1170, 2289}},
};

// What is played: a scene, the stored visit that leads to it and the seed.
struct Visit {
    const char* name;
    const char* scene;  // "Title" for the screens around the games
    int gameType, stageId, level;
    unsigned seed;
};
constexpr Visit VISITS[] = {
    {"Title", "Title", 0, 0, 1, 1},
    {"Game1", "Game1_CatchTheLaundry", 1, 1, 1, 3},
    {"Game2", "Game2_MixDetergent", 2, 3, 5, 3},
    {"Game3", "Game3_IronTheLaundry", 3, 1, 3, 5},
    {"Game4", "Game4_ThrowHanger", 4, 2, 12, 4},
    // With this seed the built-in player's aim is off on the first try.
    {"Game4Lost", "Game4_ThrowHanger", 4, 8, 330, 1},
    {"Game5", "Game5_RemoveStains", 5, 1, 5, 5},
};

struct Case {
    Visit visit;
    Shape shape;
    std::string_view language;
    std::string name;
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (std::string_view language : engine::Language::SUPPORTED)
        for (const Visit& v : VISITS)
            for (const Shape& s : SHAPES) {
                std::string name = std::string(v.name) + "_" + std::to_string(s.width) + "x" +
                                   std::to_string(s.height);
                if (language != engine::Language::ENGLISH) name += "_" + std::string(language);
                cases.push_back({v, s, language, name});
            }
    return cases;
}

class EveryScreenLayoutTest : public GameFixture, public ::testing::WithParamInterface<Case> {
  protected:
    std::unique_ptr<AutoPlayStrategy> player;
    std::vector<engine::GameObject*> tools;

    void SetUp() override {
        GameFixture::SetUp();
        const Case& c = GetParam();
        world.screen.width = c.shape.width;
        world.screen.height = c.shape.height;
        world.screen.safeArea = c.shape.safeArea;
        engine::Random::Seed(c.visit.seed);
        engine::Language::SetCurrent(std::string(c.language));
        if (c.visit.gameType > 0) {
            SaveVisit(c.visit.gameType, c.visit.level, c.visit.stageId);
        }
        Boot(c.visit.scene);
        RegisterAutoPlayStrategies();
    }

    void TearDown() override {
        engine::Language::SetCurrent(std::string(engine::Language::ENGLISH));
        GameFixture::TearDown();
    }

    // Checks the screen as it is now and reports every fault.
    void Walk(const std::string& view) {
        engine::Canvas::ForceUpdateCanvases();
        const Case& c = GetParam();
        for (const layout_check::Fault& f : layout_check::Check(world, tools)) {
            const std::string line = std::string(c.visit.name) + " " + view + " at " +
                                     c.shape.name + " in " + std::string(c.language) + ": " +
                                     layout_check::Describe(f);
            ADD_FAILURE() << line;
        }
    }
    // Lets the built-in player play until `done` (at most `seconds`).
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        if (!player) player = AutoPlayer::MakeStrategy(GetParam().visit.scene);
        if (!player) return false;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            player->Step();
            Step();
        }
        return done();
    }
    static bool Shown(engine::GameObject* root) { return root && root->ActiveInHierarchy(); }
    void TapOn(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        Tap(o->GetComponent<engine::RectTransform>()->GetScreenRect().Center());
    }
    engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
        if (root->name == name) return root;
        for (const auto& child : root->Children())
            if (engine::GameObject* o = Find(child.get(), name)) return o;
        return nullptr;
    }

    // The views of one mini-game visit.
    void PlayVisit(engine::GameObject* startRoot, engine::GameObject* gameRoot,
                   engine::GameObject* resultRoot, const std::function<void()>& duringPlay) {
        StepSeconds(0.6f);
        Walk("start view");
        ASSERT_TRUE(PlayUntil([&] { return Shown(gameRoot) && !Shown(startRoot); }, 5.0f));
        PlayUntil([] { return false; }, 1.5f);
        if (Shown(gameRoot)) Walk("play view");
        if (duringPlay) duringPlay();
        ASSERT_TRUE(PlayUntil([&] { return Shown(resultRoot); }, 90.0f)) << "no result";
        StepSeconds(1.0f);
        Walk("result view");
    }
    // Praise with the tool dragged to the right edge, then to the top right.
    void PraiseAtTheEdges(CoverageScene* scene) {
        const glm::vec2 mid(world.screen.width * 0.5f, world.screen.height * 0.5f);
        const std::pair<const char*, glm::vec2> moves[] = {
            {"praise, tool at the right edge", {1.0f, 0.0f}},
            {"praise, tool at the top right", {1.0f, 1.0f}},
        };
        for (const auto& [view, direction] : moves) {
            Drag(mid, mid + direction * glm::vec2(world.screen.width, world.screen.height) * 0.45f,
                 20);
            scene->GameView()->DisplayPraiseText(scene->Tool(), 4);
            Step();
            Walk(std::string(view) + ", as it pops up");
            StepSeconds(0.85f);
            Walk(std::string(view) + ", as it rises");
            StepSeconds(0.3f);
        }
    }
};

TEST_P(EveryScreenLayoutTest, EveryViewPassesTheLayoutCheck) {
    const Visit& v = GetParam().visit;
    const std::string name = v.name;
    if (name == "Title") {
        StepSeconds(0.5f);
        Walk("title");
        SavingOffNotice::Notify();  // what a failed save shows
        StepSeconds(0.5f);
        Walk("saving-off notice");
        // The longer of the damaged-save notices, once that one is closed.
        DialogManager* dialogs = DialogManager::Instance();
        GeneralDialog* notice = dialogs->Get<GeneralDialog>();
        ASSERT_NE(notice, nullptr);
        TapOn(&notice->GetButtonContent(ButtonType::YES).button.Get()->gameObject());
        StepSeconds(0.5f);
        ASSERT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
        engine::SaveStore::Recovery lost;
        lost.keptAs = "/home/player/.local/share/washday/save.db.corrupt-20270102T231500";
        dialogs->Show<GeneralDialog>(SaveRecoveryNotice::Caption(lost),
                                     SaveRecoveryNotice::Message(lost), {}, {ButtonType::YES});
        StepSeconds(0.5f);
        Walk("damaged-save notice");
        return;
    }
    if (name == "Game1") {
        auto* scene = world.FindFirst<Game1Scene>();
        ASSERT_NE(scene, nullptr);
        tools = {&scene->basketController->gameObject()};
        PlayVisit(scene->startView->root, scene->gameView->root, scene->resultView->root, {});
        // The option screen and its documents, over the result.
        TapOn(Find(scene->resultView->root, "OptionButton"));
        StepSeconds(0.5f);
        Walk("option screen");
        engine::GameObject* options = scene->resultView->optionView->root;
        for (const char* document : {"Terms of Use", "Privacy Policy"}) {
            TapOn(Find(options, document));
            StepSeconds(0.5f);
            Walk(document);
            TapOn(Find(Find(options, "ScrollDialog"), "Close"));
            StepSeconds(0.5f);
        }
        return;
    }
    if (name == "Game2") {
        auto* scene = world.FindFirst<Game2Scene>();
        ASSERT_NE(scene, nullptr);
        // The tub's warnings, as the drops near the cap and reach it.
        auto warnings = [&] {
            for (auto [made, view] :
                 {std::pair{90, "almost-full warning"}, {100, "full warning"}}) {
                scene->gameView->SetFillWarning(made, 100);
                Walk(view);
            }
            scene->gameView->SetFillWarning(0, 100);
        };
        PlayVisit(scene->startView->root, scene->gameView->root, scene->resultView->root, warnings);
        return;
    }
    if (name.rfind("Game4", 0) == 0) {
        auto* scene = world.FindFirst<Game4Scene>();
        ASSERT_NE(scene, nullptr);
        PlayVisit(scene->startView->root, scene->gameView->root, scene->resultView->root, {});
        return;
    }
    auto* scene = world.FindFirst<CoverageScene>();
    ASSERT_NE(scene, nullptr);
    tools = {scene->Tool()};
    PlayVisit(scene->StartView()->root, scene->GameView()->root, scene->ResultView()->root,
              [&] { PraiseAtTheEdges(scene); });
}

INSTANTIATE_TEST_SUITE_P(AllShapes, EveryScreenLayoutTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name; });

// The walker itself, on screens made for the purpose.
TEST(LayoutWalkerTest, ContrastRatiosAreWcagRatios) {
    EXPECT_NEAR(layout_check::ContrastRatio(0, 0, 0, 1, 1, 1), 21.0f, 1e-3f);
    EXPECT_NEAR(layout_check::ContrastRatio(1, 1, 1, 1, 1, 1), 1.0f, 1e-6f);
    // #777777 on white is the classic just-below-AA grey.
    EXPECT_NEAR(layout_check::ContrastRatio(0x77 / 255.f, 0x77 / 255.f, 0x77 / 255.f, 1, 1, 1),
                4.48f, 0.01f);
}

}  // namespace
