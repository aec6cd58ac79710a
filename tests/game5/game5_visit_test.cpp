#include <gtest/gtest.h>

#include "core/routing/app_manager.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/collider.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/label.h"
#include "game5/create_stains.h"
#include "game5/game5_scene.h"
#include "game5/game5_views.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"
#include "sound/sound_manager.h"
#include "support/coverage_visit_fixture.h"

namespace {

class Game5VisitTest : public CoverageVisitFixture<Game5Scene> {
  protected:
    RemoveStainsController* remover = nullptr;
    SoapObject* soap = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Visit("Game5_RemoveStains", 5, 7);
        remover = scene->removeStains;
        soap = scene->soapObject;
        // The judged set is worked out beside the start screen: taken here,
        // before the tests look at it or change it.
        ASSERT_TRUE(remover->IsJudgedSetFixed());
    }
    engine::RenderTexture& Layer() {
        return *remover->canvas->GetPaintMainTexture(remover->MaterialName());
    }
    // The garment point of a layer texel (the sheet is 4 × 4, u along x, v along z).
    glm::vec3 WorldOf(int index) {
        const int w = Layer().Width(), h = Layer().Height();
        const float u = (index % w + 0.5f) / w, v = (index / w + 0.5f) / h;
        return remover->clothObject->transform.TransformPoint(
            {(u - 0.5f) * 4.0f, 0.0f, (v - 0.5f) * 4.0f});
    }
    uint8_t AlphaAt(int index) { return Layer().GetImage().Data()[index].a; }
    // A judged texel that is still dirt, well inside its stain.
    int DirtyTexel() {
        const engine::Image& image = Layer().GetImage();
        const int w = image.Width();
        for (int i : remover->checkPixelIndexList) {
            bool inside = true;
            for (int d : {-3, 3, -3 * w, 3 * w})
                inside = inside && i + d >= 0 && i + d < w * image.Height() &&
                         image.Data()[i + d].a > 150;
            if (inside && image.Data()[i].a > 150) return i;
        }
        return -1;
    }
    void PutSoapAt(glm::vec3 p) {
        soap->transform().SetPosition({p.x, soap->transform().GetPosition().y, p.z});
    }
    // Slides the soap between two garment points with the finger.
    void Slide(glm::vec3 from, glm::vec3 to, int frames) {
        PutSoapAt(from);
        DragBy(from, to, frames);
    }
    bool WashPlaying() {
        return SoundManager::Instance()->IsPlaying<template_::SEContainer>("07_wash");
    }
};

TEST_F(Game5VisitTest, OpensOnTheStartViewWithTheStainsOnTheCloth) {
    EXPECT_TRUE(scene->startView->root->ActiveSelf());
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());
    EXPECT_FALSE(scene->resultView->root->ActiveSelf());
    EXPECT_EQ(scene->gameView->levelText->GetText(), "LEVEL 5");
    EXPECT_EQ(scene->gameView->progressText->GetText(), "0%");
    ASSERT_TRUE(remover->IsJudgedSetFixed());
    CreateStains* stains = remover->createStains;
    EXPECT_GE(stains->PlacedCount(), 1);
    // Fewer stains than asked for are allowed, since an attempt can miss the cloth and spacing can
    // rule out the remaining places.
    EXPECT_LE(stains->PlacedCount(), stains->stainsNum);
    EXPECT_EQ(Layer().Width(), static_cast<int>(remover->stainCanvasSize.x));
    EXPECT_GT(remover->checkPixelIndexList.size(), 2000u) << "stains big enough to scrub";
    // Stain paint only where there is cloth.
    const engine::Image& layer = Layer().GetImage();
    // The loop below compares the two images by index, which only works when they have the same
    // size.
    ASSERT_EQ(remover->answerColors.Width(), layer.Width());
    int offCloth = 0;
    for (size_t i = 0; i < layer.Pixels().size(); ++i)
        offCloth += remover->answerColors.Pixels()[i].a == 0 && layer.Pixels()[i].a != 0;
    EXPECT_EQ(offCloth, 0);
    // The material shows the stain layer over the cloth.
    engine::Material* m = remover->clothObject->GetComponent<engine::MeshRenderer>()->GetMaterial();
    EXPECT_EQ(m->GetTexture("_MainTex").get(), &Layer());
    EXPECT_NE(m->GetTexture("_SubTex"), nullptr);
}

TEST_F(Game5VisitTest, TheSoapScrubsDirtWithBubblesAndStopsThemOverCleanCloth) {
    StartPlay();
    const int dirt = DirtyTexel();
    ASSERT_GE(dirt, 0);
    // A tap on the stain, the last scrub having been over clean cloth: no
    // bubbles, no sound.
    soap->isBubble = false;
    PutSoapAt(WorldOf(dirt));
    SoundManager::Instance()->ClearPlayHistory();
    engine::ScriptedPointer::Press(center);
    engine::ScriptedPointer::Release(center);
    Step(2);
    EXPECT_FALSE(soap->Bubble->IsPlaying());
    EXPECT_FALSE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("07_wash"));

    // Rubbing on it: it foams, sounds and the stain fades away.
    PutSoapAt(WorldOf(dirt));
    engine::ScriptedPointer::Press(center);
    Step(3);
    EXPECT_TRUE(soap->isBubble);
    EXPECT_TRUE(soap->Bubble->IsPlaying());
    EXPECT_TRUE(WashPlaying());
    StepSeconds(0.8f);
    EXPECT_EQ(AlphaAt(dirt), 0);
    // Still over what is now clean: bubbles and sound stop on the next frame.
    EXPECT_FALSE(soap->isBubble);
    EXPECT_FALSE(soap->Bubble->IsPlaying());
    EXPECT_FALSE(WashPlaying());

    // Off the garment the ray misses: no dirt either.
    const int other = DirtyTexel();
    ASSERT_GE(other, 0);
    PutSoapAt(WorldOf(other));
    Step(3);
    ASSERT_TRUE(soap->Bubble->IsPlaying());
    PutSoapAt({0.0f, 0.0f, -40.0f});
    soap->dragArea = nullptr;  // let it leave the garment
    Step(1);
    EXPECT_FALSE(soap->isBubble);
    Step(1);
    EXPECT_FALSE(soap->Bubble->IsPlaying());

    // Letting go while the wash sound plays: bubbles stop, the sound runs out.
    PutSoapAt(WorldOf(other));
    Step(1);
    const int third = DirtyTexel();
    ASSERT_GE(third, 0);
    PutSoapAt(WorldOf(third));
    Step(3);
    ASSERT_TRUE(WashPlaying());
    engine::ScriptedPointer::Release(center);
    Step(1);
    EXPECT_FALSE(soap->Bubble->IsPlaying());
    EXPECT_TRUE(WashPlaying());
}

TEST_F(Game5VisitTest, AHitOnAShapeWithoutTextureCoordinatesScrubsTheLayersCorner) {
    const glm::vec3 spot = WorldOf(DirtyTexel());
    engine::Instantiate([spot](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject("Sponge", parent);
        o->transform.SetPosition(spot + glm::vec3(0.0f, 0.2f, 0.0f));
        o->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.1f, 0.2f};
        return o;
    });
    Layer().EditImage().At(20, 20).a = 255;
    Layer().EditImage().At(0, 0).a = 255;
    PutSoapAt(spot);
    engine::ScriptedPointer::Press(center);
    StepSeconds(0.8f);
    engine::ScriptedPointer::Release(center);
    Step();
    EXPECT_EQ(Layer().GetImage().At(20, 20).a, 0);
    EXPECT_EQ(Layer().GetImage().At(0, 0).a, 255) << "the disc keeps its block position";
}

TEST_F(Game5VisitTest, TheShareIsMeasuredEveryFourTenthsOfASecond) {
    StartPlay();
    remover->eraseValue = 1.0f;  // a short scrub cleans its texels whole
    // Frames until the measured share changes, a scrub on a stain coming first.
    auto framesToNextMeasure = [&] {
        const float before = remover->PaintPercent;
        const int dirt = DirtyTexel();
        EXPECT_GE(dirt, 0);
        PutSoapAt(WorldOf(dirt));
        engine::ScriptedPointer::Press(center);
        Step(3);
        engine::ScriptedPointer::Release(center);
        int frames = 3;
        while (remover->PaintPercent == before && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    };
    remover->time = 0.0f;
    const int first = framesToNextMeasure();
    EXPECT_GE(first, 23);
    EXPECT_LE(first, 25);
    remover->time = 0.0f;  // just measured
    const int second = framesToNextMeasure();
    EXPECT_GE(second, 23);
    EXPECT_LE(second, 25);
}

// Pairs a measured share with the text and state it must lead to. The text is not the raw share:
// 95.0 already reads 98%, and 95.11 reads 100% and ends the round.
struct ClearLineCase {
    const char* name;
    float percent;
    const char* text;
    bool cleared;
};

void PrintTo(const ClearLineCase& c, std::ostream* out) {
    *out << c.name;
}

class Game5ClearLineTest : public Game5VisitTest,
                           public ::testing::WithParamInterface<ClearLineCase> {};

TEST_P(Game5ClearLineTest, TheGarmentIsCleanAtAbout95Percent) {
    StartPlay();
    remover->SetEnabled(false);  // the measurement stands still
    remover->PaintPercent = GetParam().percent;
    Step();
    EXPECT_EQ(scene->gameView->progressText->GetText(), GetParam().text);
    EXPECT_EQ(scene->currentStatus == Game5Scene::GameStatus::Clear, GetParam().cleared);
    // The clear takes what the soap missed: every stain goes.
    int stained = 0;
    for (engine::Color32 p : Layer().GetImage().Pixels()) stained += p.a != 0;
    if (GetParam().cleared)
        EXPECT_EQ(stained, 0);
    else
        EXPECT_GT(stained, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, Game5ClearLineTest,
                         ::testing::Values(ClearLineCase{"Below", 95.0f, "98%", false},
                                           // The float below the line, and the line itself:
                                           // 95.1008606 x 1.041 / 100 is 0.99 exactly.
                                           ClearLineCase{"JustBelow", 95.100853f, "98%", false},
                                           ClearLineCase{"OnTheLine", 95.1008606f, "100%", true},
                                           ClearLineCase{"JustPast", 95.11f, "100%", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Game5VisitTest, TheShareIsTheWorstSubsetScaledByTheMeanSubsetSize) {
    // 1001 judged texels, all clean but the first: subsets of 501 (500
    // clean) and 500 (all clean), divisor 500.5.
    remover->SetEnabled(false);
    remover->checkPixelIndexList.resize(1001);
    for (int i = 0; i < 1001; ++i) remover->checkPixelIndexList[static_cast<size_t>(i)] = i;
    Layer().EditImage().Fill({255, 255, 255, 0});
    Layer().EditImage().At(0, 0).a = 255;
    EXPECT_NEAR(remover->GetPaintedAreaPercent(), 500.0f / 500.5f * 100.0f, 1e-3f);
    // An interval below 1 is taken as 1.
    remover->pixelInterval = 0;
    EXPECT_NEAR(remover->GetPaintedAreaPercent(), 1000.0f / 1001.0f * 100.0f, 1e-3f);
    // Every judged texel clean is all of it.
    remover->pixelInterval = 2;
    Layer().EditImage().At(0, 0).a = 0;
    EXPECT_FLOAT_EQ(remover->GetPaintedAreaPercent(), 100.0f);
    // Nothing clean: 0, and the last share stays.
    Layer().EditImage().Fill({255, 255, 255, 255});
    EXPECT_EQ(remover->GetPaintedAreaPercent(), 0.0f);
    EXPECT_FLOAT_EQ(remover->PaintPercent, 100.0f);
}

TEST_F(Game5VisitTest, ASmallJudgedSetWithEveryTexelCleanIsAllClean) {
    // Three judged texels make subsets of 2 and 1: the worst count over the
    // mean size could never pass 66.7 %, but all three clean is all of it.
    remover->SetEnabled(false);
    for (int n : {3, 5, 19}) {
        remover->checkPixelIndexList.clear();
        for (int i = 0; i < n; ++i) remover->checkPixelIndexList.push_back(i);
        Layer().EditImage().Fill({255, 255, 255, 0});
        EXPECT_FLOAT_EQ(remover->GetPaintedAreaPercent(), 100.0f) << n;
        // One left dirty: not done.
        Layer().EditImage().At(1, 0).a = 255;
        EXPECT_LT(remover->GetPaintedAreaPercent(), 95.0f) << n;
    }
}

// A second remover on the scene's garments, whose stain maker makes none.
RemoveStainsController* AddSpotlessRemover(RemoveStainsController* like) {
    RemoveStainsController* made = nullptr;
    engine::Instantiate([&](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject("Remover2", parent);
        auto* maker = o->AddComponent<CreateStains>();
        maker->stainsNum = 0;
        maker->stainsColorList = like->createStains->stainsColorList;
        maker->stainsTextureList = like->createStains->stainsTextureList;
        made = o->AddComponent<RemoveStainsController>();
        made->clothList = like->clothList;
        made->stainCanvasSize = like->stainCanvasSize;
        made->createStains = maker;
        return o;
    });
    return made;
}

TEST_F(Game5VisitTest, NoShareBeforeTheStainsExistAndASpotlessGarmentIsClean) {
    RemoveStainsController* spotless = AddSpotlessRemover(remover);
    ASSERT_FALSE(spotless->IsJudgedSetFixed()) << "its garment's painting starts next frame";
    // An empty list would count as fully clean, as the end of this test shows. Until the list is
    // fixed the share must therefore read 0, or the round could be won before any stain exists.
    EXPECT_EQ(spotless->GetPaintedAreaPercent(), 0.0f);
    EXPECT_EQ(spotless->PaintPercent, 0.0f);
    Step();
    ASSERT_TRUE(spotless->IsJudgedSetFixed());
    // No stain asked for: a blank layer, nothing to judge, nothing to scrub.
    EXPECT_EQ(spotless->createStains->PlacedCount(), 0);
    auto layer = spotless->canvas->GetPaintMainTexture(spotless->MaterialName());
    ASSERT_EQ(layer->Width(), static_cast<int>(remover->stainCanvasSize.x));
    // A fatal check stops at the first painted texel instead of reporting a failure for each one.
    for (engine::Color32 p : layer->GetImage().Pixels()) ASSERT_EQ(p.a, 0);
    EXPECT_TRUE(spotless->checkPixelIndexList.empty());
    EXPECT_FLOAT_EQ(spotless->GetPaintedAreaPercent(), 100.0f);
}

TEST_F(Game5VisitTest, StainsKeptFartherApartThanTheGarmentLeaveExactlyOne) {
    CreateStains* stains = remover->createStains;
    stains->stainsNum = 5;
    // The garment is only 4 units wide, so after the first stain every other vertex is too close.
    // The maker must stop there, with one attempt and not five.
    stains->stainsDistance = 100.0f;
    stains->GenerateStains(remover->clothObject, {64.0f, 64.0f});
    EXPECT_EQ(stains->PlacedCount(), 1);
    EXPECT_EQ(stains->AttemptCount(), 1);
    int painted = 0;
    // Counts texels with any paint, to show that the one placed stain really reached the layer.
    for (engine::Color32 p : Layer().GetImage().Pixels()) painted += p.a > 0;
    EXPECT_GT(painted, 50);
    EXPECT_EQ(Layer().Width(), 64);
}

TEST_F(Game5VisitTest, AMissCostsOneAttemptAndRemovesEveryCopyOfItsVertex) {
    // Twelve vertices at three positions, far off to the side: every ray misses.
    engine::GameObject* far = engine::Instantiate([](engine::Transform* parent) {
        engine::GameObject* o = engine::CreateGameObject("FarSheet", parent);
        auto mesh = std::make_shared<engine::Mesh>();
        // Four copies of three positions give twelve vertices. If a miss dropped only its own
        // vertex there would be twelve attempts, so the count of 3 shows that vertices at the same
        // position go together. The sheet has no collider, so no ray can hit it.
        for (int copy = 0; copy < 4; ++copy)
            for (float z : {0.0f, 5.0f, 10.0f}) mesh->vertices.push_back({400.0f, 0.0f, z});
        o->AddComponent<engine::MeshRenderer>()->mesh = mesh;
        return o;
    });
    CreateStains* stains = remover->createStains;
    stains->GenerateStains(far, {32.0f, 32.0f});
    EXPECT_EQ(stains->PlacedCount(), 0);
    EXPECT_EQ(stains->AttemptCount(), 3);

    // The four draws come in their order even when the ray misses.
    engine::Random::Seed(99);
    EXPECT_FALSE(stains->PaintStains({400.0f, 0.0f, 0.0f}));
    // The next value reveals how far the generator has moved. The replay below draws texture,
    // colour, scale and angle from the same seed, and an equal value means the miss used up just
    // as much. A draw added to or removed from PaintStains needs the same change here.
    const float after = engine::Random::Value();
    engine::Random::Seed(99);
    engine::Random::Range(0, static_cast<int>(stains->stainsTextureList.size()));
    engine::Random::Range(0, static_cast<int>(stains->stainsColorList.size()));
    engine::Random::Range(stains->stainsScaleMin, stains->stainsScaleMax);
    engine::Random::Range(stains->stainsAngleMin, stains->stainsAngleMax);
    EXPECT_EQ(engine::Random::Value(), after);
}

TEST_F(Game5VisitTest, ScrubbingEverythingClearsAllStainsRecordsTheClearAndMovesOn) {
    StartPlay();
    const glm::vec3 c = soap->dragArea->transform.GetPosition();
    // Thirteen rows 0.32 apart run from z = -1.9 to 1.94, which covers the 4 unit sheet, and then
    // start over. The limit of 60 passes keeps a garment that never comes clean from looping
    // forever.
    for (int pass = 0; pass < 60 && scene->currentStatus == Game5Scene::GameStatus::Main; ++pass) {
        const float z = -1.9f + 0.32f * (pass % 13);
        Slide({c.x - 1.95f, 0.0f, c.z + z}, {c.x + 1.95f, 0.0f, c.z + z}, 70);
        // Lets the texels scrubbed last finish fading, so that they count before the next row
        // begins.
        StepSeconds(0.45f);
    }
    ASSERT_EQ(scene->currentStatus, Game5Scene::GameStatus::Clear);
    EXPECT_FALSE(soap->IsEnabled());
    EXPECT_FALSE(remover->IsEnabled());
    EXPECT_FALSE(scene->gameView->root->ActiveSelf());
    template_::SaveData record;
    record.Load();
    EXPECT_TRUE(record.isCleared);
    // Every stain goes at once.
    for (engine::Color32 p : Layer().GetImage().Pixels()) ASSERT_EQ(p.a, 0);
    EXPECT_TRUE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("04_cheer"));
    EXPECT_FALSE(scene->resultView->root->ActiveSelf()) << "confetti first";
    // The result view opens about two seconds after the clear, and the tap that moves on is made
    // only once it is showing.
    StepSeconds(2.1f);
    EXPECT_TRUE(scene->resultView->root->ActiveSelf());
    Tap(center);
    // Loaded again because the tap has written a new record: the level is one higher and the next
    // game has been chosen.
    record.Load();
    EXPECT_EQ(record.level, 6);
    // Another game that covers level 6 comes next, never this one again.
    EXPECT_NE(record.gameType, 5);
    EXPECT_EQ(loadedScenes.back(), AppManager::SceneNameOf(record.gameType));
}

}  // namespace

namespace {

// A player still scrubbing in strokes when the result comes up doesn't skip
// it: strokes across the result screen and a finger down from before are no
// tap; a tap once it has settled moves on.
TEST_F(Game5VisitTest, StrokesGoingOnWhenTheResultAppearsDoNotSkipIt) {
    StartPlay();
    engine::ScriptedPointer::Press(center);
    Step();
    remover->SetEnabled(false);
    remover->PaintPercent = 99.0f;
    Step();
    ASSERT_EQ(scene->currentStatus, Game5Scene::GameStatus::Clear);
    const size_t scenes = loadedScenes.size();
    // Strokes of a third of a second, lifting and pressing again, for 4 s.
    int shownAt = -1;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        const glm::vec2 at = center + glm::vec2(60.0f * std::sin(frame * 0.3f), 0.0f);
        engine::ScriptedPointer::MoveTo(at);
        if (frame % 20 == 18) engine::ScriptedPointer::Release(at);
        if (frame % 20 == 0 && frame > 0) engine::ScriptedPointer::Press(at);
        Step();
        if (shownAt < 0 && scene->resultView->root->ActiveSelf()) shownAt = frame;
        ASSERT_EQ(loadedScenes.size(), scenes)
            << "skipped at frame " << frame << ", shown at " << shownAt;
    }
    ASSERT_GE(shownAt, 0);
    engine::ScriptedPointer::Release(center);
    Step();
    // A quick tap while the screen has only just come up doesn't count either.
    EXPECT_EQ(loadedScenes.size(), scenes);
    StepSeconds(0.5f);
    Tap(center);
    EXPECT_EQ(loadedScenes.size(), scenes + 1) << "a tap on the settled result moves on";
}

}  // namespace
