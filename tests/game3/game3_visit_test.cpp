#include <gtest/gtest.h>

#include <filesystem>

#include "core/routing/app_manager.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/paint/paint_canvas.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game3/game3_scene.h"
#include "game3/game3_views.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"
#include "minigame/praise_text_manager.h"
#include "sound/sound_manager.h"
#include "support/coverage_visit_fixture.h"

namespace {

class Game3VisitTest : public CoverageVisitFixture<Game3Scene> {
  protected:
    PaintManager* painter = nullptr;
    IronObject* iron = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Visit("Game3_IronTheLaundry", 3, 5);
        painter = scene->paintController;
        iron = scene->ironObject;
    }
    // Screen position of a world point on the board.
    glm::vec2 Screen(glm::vec3 p) {
        glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // Slides the iron from one board point to another with the finger.
    void Slide(glm::vec3 from, glm::vec3 to, int frames = 40) {
        iron->transform().SetPosition({from.x, iron->transform().GetPosition().y, from.z});
        DragBy(from, to, frames);
    }
    engine::Color32 NormalAt(glm::vec3 world) {
        glm::vec3 local = painter->Cloth()->transform.InverseTransformPoint(world);
        auto rt = painter->canvas->GetPaintNormalTexture(painter->MaterialName());
        int x = static_cast<int>((local.x / 4.0f + 0.5f) * rt->Width());
        int y = static_cast<int>((local.z / 4.0f + 0.5f) * rt->Height());
        return rt->GetImage().At(x, y);
    }
    glm::vec3 Board(float x, float z) {
        glm::vec3 c = iron->dragArea->transform.GetPosition();
        return {c.x + x, c.y, c.z + z};
    }
    std::vector<bool> PressedSpot();
};

TEST_F(Game3VisitTest, OpensOnTheStartViewAndTheHintComesUpAfterFiveSeconds) {
    EXPECT_TRUE(scene->startView->root->ActiveSelf());
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());
    EXPECT_FALSE(scene->resultView->root->ActiveSelf());
    EXPECT_EQ(scene->gameView->levelText->GetText(), "LEVEL 3");
    EXPECT_EQ(scene->gameView->progressText->GetText(), "0%");
    EXPECT_FALSE(scene->startView->guideObject->ActiveSelf());
    StepSeconds(4.8f);
    EXPECT_FALSE(scene->startView->guideObject->ActiveSelf());
    StepSeconds(0.4f);
    EXPECT_TRUE(scene->startView->guideObject->ActiveSelf());
}

TEST_F(Game3VisitTest, TheIronPressesWhereItGoesAndHissesOnceWhenLetGo) {
    StartPlay();
    const engine::Color32 answer = engine::Color32::From(painter->answerColor);
    ASSERT_NE(NormalAt(Board(0.0f, 0.0f)), answer) << "the garment starts wrinkled";
    SoundManager::Instance()->ClearPlayHistory();
    Slide(Board(-1.4f, 0.0f), Board(1.4f, 0.0f));
    EXPECT_EQ(NormalAt(Board(0.0f, 0.0f)), answer);
    EXPECT_NE(NormalAt(Board(0.0f, 1.6f)), answer) << "away from the pass stays wrinkled";
    int hisses = 0;
    for (const auto& r : SoundManager::Instance()->PlayHistory()) hisses += r.name == "03_iron";
    EXPECT_EQ(hisses, 1);
    StepSeconds(0.5f);
    const float pressed = painter->PaintPercent;
    EXPECT_GT(pressed, 3.0f);
    EXPECT_LT(pressed, 60.0f);

    // Erasing takes the pressing out again.
    painter->erase = true;
    Slide(Board(-1.4f, 0.0f), Board(1.4f, 0.0f));
    StepSeconds(0.5f);
    EXPECT_LT(painter->PaintPercent, pressed);
}

// The normal-map texels one press of the iron on the middle of the board changes.
std::vector<bool> Game3VisitTest::PressedSpot() {
    painter->canvas->ResetPaint();
    const auto target = painter->canvas->GetPaintNormalTexture(painter->MaterialName());
    const engine::Image before = target->GetImage();
    const glm::vec3 middle = Board(0.0f, 0.0f);
    iron->transform().SetPosition({middle.x, iron->transform().GetPosition().y, middle.z});
    engine::ScriptedPointer::Press(center);
    Step();
    engine::ScriptedPointer::Release(center);
    Step();
    std::vector<bool> changed(before.Pixels().size());
    for (size_t i = 0; i < changed.size(); ++i)
        changed[i] = target->GetImage().Pixels()[i] != before.Pixels()[i];
    return changed;
}

TEST_F(Game3VisitTest, APressReachesAsFarAsTheWidestRingStroke) {
    StartPlay();
    // Rings far apart, the last one a good deal wider than the one before, and
    // every one pressing fully where it lands.
    painter->startBrushScale = 0.1f;
    painter->endBrushScale = 0.4f;
    painter->endNormalBlend = painter->startNormalBlend;
    const std::vector<bool> withRings = PressedSpot();
    // One stroke alone, at the end scale.
    painter->aroundBrushCount = 0;
    painter->startBrushScale = 0.4f;
    const std::vector<bool> widestAlone = PressedSpot();
    int inWidest = 0, differing = 0;
    for (size_t i = 0; i < withRings.size(); ++i) {
        inWidest += widestAlone[i];
        differing += withRings[i] != widestAlone[i];
    }
    ASSERT_GT(inWidest, 1000);
    EXPECT_EQ(differing, 0) << "of " << inWidest;
}

TEST_F(Game3VisitTest, TheShareIsMeasuredEveryFourTenthsOfASecond) {
    StartPlay();
    // Frames until the measured share changes (a pass of the iron comes first).
    auto framesToNextMeasure = [&](float z) {
        const float before = painter->PaintPercent;
        int frames = 0;
        Slide(Board(-1.4f, z), Board(1.4f, z), 6);
        frames += 8;
        while (painter->PaintPercent == before && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    };
    painter->time = 0.0f;
    const int first = framesToNextMeasure(0.0f);
    EXPECT_GE(first, 23);
    EXPECT_LE(first, 25);
    painter->time = 0.0f;  // just measured
    const int second = framesToNextMeasure(1.0f);
    EXPECT_GE(second, 23);
    EXPECT_LE(second, 25);
}

struct ClearLineCase {
    const char* name;
    float percent;
    const char* text;
    bool cleared;
};

void PrintTo(const ClearLineCase& c, std::ostream* out) {
    *out << c.name;
}

class Game3ClearLineTest : public Game3VisitTest,
                           public ::testing::WithParamInterface<ClearLineCase> {};

TEST_P(Game3ClearLineTest, TheGarmentIsDoneAtAbout97Percent) {
    StartPlay();
    painter->SetEnabled(false);  // the measurement stands still
    painter->PaintPercent = GetParam().percent;
    Step();
    EXPECT_EQ(scene->gameView->progressText->GetText(), GetParam().text);
    EXPECT_EQ(scene->currentStatus == Game3Scene::GameStatus::Clear, GetParam().cleared);
    // The clear presses what the iron missed: every texel of the garment.
    const engine::Color32 answer = engine::Color32::From(painter->answerColor);
    int wrinkled = 0;
    for (engine::Color32 texel :
         painter->canvas->GetPaintNormalTexture(painter->MaterialName())->GetImage().Pixels())
        wrinkled += texel != answer;
    if (GetParam().cleared)
        EXPECT_EQ(wrinkled, 0);
    else
        EXPECT_GT(wrinkled, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, Game3ClearLineTest,
                         ::testing::Values(ClearLineCase{"Below", 97.0f, "98%", false},
                                           // The float below the line, and the line itself:
                                           // 97.0588226 x 1.02 / 100 is 0.99 exactly.
                                           ClearLineCase{"JustBelow", 97.058815f, "98%", false},
                                           ClearLineCase{"OnTheLine", 97.0588226f, "100%", true},
                                           ClearLineCase{"JustPast", 97.06f, "100%", true},
                                           ClearLineCase{"Full", 100.0f, "100%", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Game3VisitTest, AJumpOverSeveralLinesShowsOnePraiseAFrame) {
    StartPlay();
    painter->SetEnabled(false);
    painter->PaintPercent = 85.0f;  // progress 0.867: past four lines
    auto praises = [&] { return static_cast<int>(world.FindAll<PraiseTextManager>().size()); };
    for (int frame = 1; frame <= 4; ++frame) {
        Step();
        EXPECT_EQ(scene->praiseTextCount, frame);
        EXPECT_EQ(praises(), frame);
    }
    Step();
    EXPECT_EQ(scene->praiseTextCount, 4);
    // Each rises by its move over its life, then goes.
    PraiseTextManager* first = world.FindFirst<PraiseTextManager>();
    auto* rect = first->gameObject().GetComponent<engine::RectTransform>();
    const float startY = first->initPos.y;
    StepSeconds(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y - startY,
                first->moveValue * (first->nowTime / first->lifeTime), 1.0f);
    StepSeconds(0.6f);
    EXPECT_EQ(praises(), 0);
}

// The judged set is worked out beside the start screen; a measurement that
// comes before any frame has taken it still judges it.
TEST_F(Game3VisitTest, AMeasurementRightAfterTheGarmentIsSetJudgesIt) {
    painter->Start();
    painter->PaintAllArea();
    EXPECT_FLOAT_EQ(painter->GetPaintedAreaPercent(), 100.0f);
    EXPECT_FALSE(painter->checkPixelIndexList.empty());
}

TEST_F(Game3VisitTest, AJudgmentGridFinerThanTheTextureJudgesEveryPixel) {
    painter->judgmentSize = {4096.0f, 4096.0f};
    painter->Start();
    EXPECT_EQ(painter->pixelInterval, 1);
    EXPECT_TRUE(log.Contains("judgmentSize asks for more pixels"));
    ASSERT_TRUE(painter->IsJudgedSetFixed());
    const size_t everyPixel = painter->checkPixelIndexList.size();
    painter->judgmentSize = {128.0f, 128.0f};
    painter->Start();
    EXPECT_EQ(painter->pixelInterval, 16);
    ASSERT_TRUE(painter->IsJudgedSetFixed());
    EXPECT_LT(painter->checkPixelIndexList.size() * 10, everyPixel);
    // Nothing pressed yet: the measurement reports 0 and keeps the last value.
    EXPECT_EQ(painter->GetPaintedAreaPercent(), 0.0f);
    EXPECT_EQ(painter->PaintPercent, 0.0f);
}

struct TurnCase {
    const char* name;
    glm::vec3 direction;
    float yaw;
};

class Game3IronTurnTest : public Game3VisitTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Game3IronTurnTest, TheIronTurnsToFaceItsMotion) {
    StartPlay();
    const glm::vec3 d = GetParam().direction;
    Slide(Board(-d.x * 1.2f, -d.z * 1.2f), Board(d.x * 1.2f, d.z * 1.2f), 60);
    EXPECT_NEAR(iron->AngleY(), GetParam().yaw, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, Game3IronTurnTest,
                         ::testing::Values(TurnCase{"Left", {-1, 0, 0}, 270.0f},
                                           TurnCase{"Right", {1, 0, 0}, 90.0f},
                                           TurnCase{"Up", {0, 0, 1}, 0.0f},
                                           TurnCase{"Down", {0, 0, -1}, 180.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Game3VisitTest, TheIronStaysOnTheAreaAndASecondPressIsIgnored) {
    StartPlay();
    Slide(Board(0.0f, 0.0f), Board(9.0f, 0.0f), 30);
    const glm::vec3 c = iron->dragArea->transform.GetPosition();
    EXPECT_NEAR(iron->transform().GetPosition().x,
                c.x + iron->dragArea->transform.localScale.x * 0.5f, 1e-4f);
    // A press while dragging leaves the iron where it is that frame.
    engine::ScriptedPointer::Press(center);
    Step();
    ASSERT_TRUE(iron->isDrag);
    const glm::vec3 before = iron->transform().GetPosition();
    engine::ScriptedPointer::Release(center);
    engine::ScriptedPointer::Press(center + glm::vec2(-80, 0));
    Step();
    EXPECT_EQ(iron->transform().GetPosition(), before);
    engine::ScriptedPointer::Release();
    Step();
}

TEST_F(Game3VisitTest, IroningEverythingFlashesRecordsTheClearAndMovesOn) {
    StartPlay();
    for (int pass = 0; pass < 40 && scene->currentStatus == Game3Scene::GameStatus::Main; ++pass) {
        const float z = -1.9f + 0.38f * (pass % 11);
        Slide(Board(-1.9f, z), Board(1.9f, z), 20);
        StepSeconds(0.45f);
    }
    ASSERT_EQ(scene->currentStatus, Game3Scene::GameStatus::Clear);
    EXPECT_FALSE(iron->IsEnabled());
    EXPECT_FALSE(painter->IsEnabled());
    template_::SaveData record;
    record.Load();
    EXPECT_TRUE(record.isCleared);
    // The garment flashes up and back down.
    engine::Material* material =
        painter->Cloth()->GetComponent<engine::MeshRenderer>()->GetMaterial();
    float brightest = 0.0f;
    for (int i = 0; i < 70; ++i) {
        Step();
        brightest = std::max(brightest, material->GetColor("_EmissionColor").r);
    }
    EXPECT_FLOAT_EQ(brightest, 0.8f);
    EXPECT_EQ(material->GetColor("_EmissionColor").r, 0.0f);
    EXPECT_TRUE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("04_cheer"));
    EXPECT_FALSE(scene->resultView->root->ActiveSelf()) << "confetti first";
    StepSeconds(2.0f);
    EXPECT_TRUE(scene->resultView->root->ActiveSelf());
    Tap(center);
    EXPECT_EQ(loadedScenes.back(), "Game1_CatchTheLaundry");
    record.Load();
    EXPECT_EQ(record.level, 4);
}

}  // namespace

namespace {

// A bad install: the asset folder without the garments' normal maps.
class Game3DamagedInstallTest : public GameFixture {
  protected:
    std::filesystem::path previousRoot, damaged;
    void SetUp() override {
        GameFixture::SetUp();
        namespace fs = std::filesystem;
        previousRoot = engine::Assets::Root();
        damaged = dataDir / "assets";
        fs::create_directories(damaged / "Textures" / "Garments");
        for (const fs::directory_entry& e : fs::directory_iterator(previousRoot))
            if (e.path().filename() != "Textures")
                fs::create_directory_symlink(e.path(), damaged / e.path().filename());
        for (const fs::directory_entry& e : fs::directory_iterator(previousRoot / "Textures"))
            if (e.path().filename() != "Garments")
                fs::create_directory_symlink(e.path(), damaged / "Textures" / e.path().filename());
        for (const fs::directory_entry& e :
             fs::directory_iterator(previousRoot / "Textures" / "Garments"))
            if (e.path().stem().string().find("_normal") == std::string::npos)
                fs::create_symlink(e.path(),
                                   damaged / "Textures" / "Garments" / e.path().filename());
        engine::Assets::SetRoot(damaged);
        engine::AssetCache::Shared().Clear();
    }
    void TearDown() override {
        engine::Assets::SetRoot(previousRoot);
        engine::AssetCache::Shared().Clear();
        GameFixture::TearDown();
    }
};

TEST_F(Game3DamagedInstallTest, AGarmentWithoutItsNormalMapCountsAsPressedWithAnError) {
    engine::Random::Seed(5);
    SaveVisit(3, 3, 1);
    Boot("Game3_IronTheLaundry");
    Step();
    auto* scene = world.FindFirst<Game3Scene>();
    ASSERT_NE(scene, nullptr);
    PaintManager* painter = scene->paintController;
    ASSERT_TRUE(painter->IsJudgedSetFixed());
    EXPECT_TRUE(painter->checkPixelIndexList.empty());
    const std::string garment = painter->MaterialName();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Textures/Garments/" + garment + "_normal"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Nothing to iron on the garment " + garment));
    StepSeconds(0.5f);
    Tap({270, 480});
    StepSeconds(0.5f);
    EXPECT_EQ(scene->currentStatus, Game3Scene::GameStatus::Clear) << "no dead end";
}

}  // namespace

namespace {

// A finger still scrubbing when the garment is done doesn't skip the result:
// only a tap made on the result screen moves on.
TEST_F(Game3VisitTest, ADragUnderWayWhenTheResultAppearsDoesNotSkipIt) {
    StartPlay();
    engine::ScriptedPointer::Press(center);
    Step();
    painter->SetEnabled(false);
    painter->PaintPercent = 99.0f;
    Step();
    ASSERT_EQ(scene->currentStatus, Game3Scene::GameStatus::Clear);
    const size_t scenes = loadedScenes.size();
    for (int frame = 0; frame < 60 * 4; ++frame) {
        engine::ScriptedPointer::MoveTo(center + glm::vec2(40.0f * std::sin(frame * 0.2f), 0.0f));
        Step();
    }
    ASSERT_TRUE(scene->resultView->root->ActiveSelf());
    engine::ScriptedPointer::Release(center);
    Step(3);
    EXPECT_EQ(loadedScenes.size(), scenes) << "the lifted finger skipped the result";
    EXPECT_TRUE(scene->resultView->root->ActiveSelf());
    Tap(center);
    EXPECT_EQ(loadedScenes.size(), scenes + 1);
}

}  // namespace
