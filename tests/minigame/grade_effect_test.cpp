#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "minigame/effect_factory.h"
#include "minigame/evaluation_effect_controller.h"
#include "minigame/progress_bar.h"
#include "minigame/stage_colors.h"
#include "sound/sound_manager.h"
#include "support/game_fixture.h"

namespace {

class GradeEffectTest : public GameFixture {
  protected:
    EvaluationEffectController* effect = nullptr;
    std::shared_ptr<engine::Texture2D> happyA, happyB, sad;

    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        engine::GameObject* o = world.CreateGameObject("effect");
        effect = o->AddComponent<EvaluationEffectController>();
        effect->successParticle = effect_factory::EmojiBurst("good", {0, 0, 0}, &o->transform);
        effect->failureParticle = effect_factory::EmojiBurst("bad", {0, 0, 0}, &o->transform);
        // These bursts restart by reactivation: they play on activation and start hidden.
        for (engine::GameObject* p : {effect->successParticle, effect->failureParticle}) {
            p->GetComponent<engine::ParticleSystem>()->playOnAwake = true;
            p->SetActive(false);
        }
        effect->successEmojiRenderer =
            effect->successParticle->GetComponent<engine::ParticleSystemRenderer>();
        effect->failureEmojiRenderer =
            effect->failureParticle->GetComponent<engine::ParticleSystemRenderer>();
        happyA = std::make_shared<engine::Texture2D>(4, 4);
        happyB = std::make_shared<engine::Texture2D>(4, 4);
        sad = std::make_shared<engine::Texture2D>(4, 4);
        effect->emojiList = {{EvaluationType::RankB, happyA},
                             {EvaluationType::RankB, happyB},
                             {EvaluationType::RankD, sad}};
        SoundManager::Instance()->ClearPlayHistory();
    }
    std::shared_ptr<engine::Texture> Shown(engine::ParticleSystemRenderer* r) {
        return r->GetMaterial()->GetTexture("_MainTex");
    }
};

TEST_F(GradeEffectTest, GoodGradeShowsOneOfItsPicturesCheersAndCallsBackAfter235) {
    int calls = 0;
    effect->PlayEffect(EvaluationType::RankB, [&] { ++calls; });
    auto shown = Shown(effect->successEmojiRenderer);
    EXPECT_TRUE(shown == happyA || shown == happyB);
    EXPECT_TRUE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("04_cheer"));
    EXPECT_TRUE(effect->successParticle->GetComponent<engine::ParticleSystem>()->IsPlaying());
    StepSeconds(2.3f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(GradeEffectTest, PoorGradeRestartsTheFailureBurstSilently) {
    int calls = 0;
    effect->PlayEffect(EvaluationType::RankD, [&] { ++calls; });
    EXPECT_EQ(Shown(effect->failureEmojiRenderer), sad);
    EXPECT_TRUE(effect->failureParticle->GetComponent<engine::ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(SoundManager::Instance()->WasPlayed<template_::SEContainer>("04_cheer"));
    StepSeconds(2.4f);
    EXPECT_EQ(calls, 1);
}

TEST(ProgressBarTest, ClampsAndScalesOnlyX) {
    engine::World world;
    auto* fill = world.CreateGameObject("fill");
    fill->transform.localScale = {1, 2, 3};
    auto* bar = world.CreateGameObject("bar")->AddComponent<ProgressBar>();
    bar->barObject = fill;
    bar->SetValue(1.7f);
    EXPECT_EQ(bar->Current(), 1.0f);
    EXPECT_EQ(fill->transform.localScale, glm::vec3(1, 2, 3));
    bar->SetValue(-0.2f);
    EXPECT_EQ(bar->Current(), 0.0f);
    EXPECT_EQ(fill->transform.localScale, glm::vec3(0, 2, 3));
}

TEST(StageColorsTest, AppliesTheProcessWideSetWhenItExists) {
    engine::World world;
    auto m0 = std::make_shared<engine::Material>("Standard");
    auto m1 = std::make_shared<engine::Material>("Standard");
    auto original = std::make_shared<engine::Material>("Standard");
    for (int sets : {2, 1}) {
        world.BeginConstruction();
        auto* r = world.CreateGameObject("mesh")->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(original);
        auto* colors = world.CreateGameObject("colors")->AddComponent<StageColors>();
        colors->rendererList = {r, nullptr};
        colors->stageColorList = {StageColors::StageColor{{m0}}, StageColors::StageColor{{m1}}};
        colors->stageColorList.resize(sets);
        world.EndConstruction();
        EXPECT_EQ(r->GetSharedMaterial(), sets == 2 ? m1 : original) << sets << " sets";
    }
}

}  // namespace
