// What a catch and a clear show: the basket's "In" animation, the balloon and
// emoji burst over the basket, and the result's emoji for the grade played.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "game1/basket_controller.h"
#include "game1/catch_effect.h"
#include "game1/game1_views.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<engine::Texture> Picture(const std::string& name) {
    auto t = std::make_shared<engine::Texture2D>(2, 2);
    t->name = name;
    return t;
}

std::shared_ptr<engine::Texture> MainTextureOf(engine::GameObject* effect) {
    return effect->GetComponent<engine::ParticleSystemRenderer>()->GetMaterial()->GetMainTexture();
}

std::string PictureShownBy(engine::GameObject* effect) {
    auto t = MainTextureOf(effect);
    return t ? t->name : "(none)";
}

// A basket with its animation, its burst and three emoji pictures.
struct CatchFeedback : ::testing::Test {
    engine::World world;
    BasketController* basket = nullptr;
    engine::Animator* animator = nullptr;
    CatchEffect* effect = nullptr;
    engine::ParticleSystem* balloons = nullptr;
    std::vector<std::shared_ptr<engine::Texture>> emoji{Picture("a"), Picture("b"), Picture("c")};

    void SetUp() override {
        engine::Random::Seed(5);
        engine::GameObject* o = world.CreateGameObject("basket");
        engine::GameObject* visual = world.CreateGameObject("Visual", &o->transform);
        o->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto in = std::make_shared<engine::AnimationClip>("In", 0.3f, false);
        in->AddCurve("Visual", engine::CurveProperty::LocalScale,
                     {{0.0f, glm::vec3(1.0f)}, {0.3f, glm::vec3(2.0f)}});
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Idle");
        controller->AddState("In", in);
        animator = o->AddComponent<engine::Animator>();
        animator->controller = controller;

        engine::GameObject* burst = world.CreateGameObject("CatchEffect", &o->transform);
        effect = burst->AddComponent<CatchEffect>();
        effect->balloonEffect = world.CreateGameObject("Balloon", &burst->transform);
        balloons = engine::ParticleSystem::AddTo(*effect->balloonEffect);
        balloons->playOnAwake = false;
        effect->emojiEffect = world.CreateGameObject("Emoji", &burst->transform);
        engine::ParticleSystem::AddTo(*effect->emojiEffect)->playOnAwake = false;
        effect->emojiList = emoji;

        basket = o->AddComponent<BasketController>();
        basket->root = visual;
        basket->catchEffect = effect;
        basket->stateMachine = animator;
        world.Step(kFrame);
    }
    void Catch() {
        auto* g = world.CreateGameObject("garment");
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        g->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        world.Step(kFrame);
        world.Step(kFrame);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

TEST_F(CatchFeedback, EachCatchPlaysTheInAnimationFromItsStart) {
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Catch();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("In"));
    Steps(30);  // played through: it holds its last pose
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    Catch();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("In"));
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f) << "played again";
}

TEST_F(CatchFeedback, EachCatchBurstsBalloonsAgainWithARandomEmoji) {
    std::set<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        Steps(40);  // the last burst has been going for a while
        Catch();
        // Restarted: playing, and from the start of its cycle.
        EXPECT_TRUE(balloons->IsPlaying());
        EXPECT_LT(balloons->Time(), 0.05f);
        std::shared_ptr<engine::Texture> picture = MainTextureOf(effect->emojiEffect);
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(std::find(emoji.begin(), emoji.end(), picture), emoji.end());
        shown.insert(picture->name);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"a", "b", "c"})) << "every picture can come up";
}

// The result's emoji is the first entry for the grade played, and the confetti
// and the emoji burst start over even where the burst does not hang under the
// confetti.
TEST(Game1ResultEffectTest, ResultShowsTheFirstEmojiOfItsGradeAndRestartsTheConfetti) {
    engine::World world;
    using Grade = Game1ResultEffect::GameEvaluation;
    auto* o = world.CreateGameObject("ResultEffect");
    auto* effect = o->AddComponent<Game1ResultEffect>();
    effect->confettiEffect = world.CreateGameObject("Confetti", &o->transform);
    engine::ParticleSystem* confetti = engine::ParticleSystem::AddTo(*effect->confettiEffect);
    effect->emojiEffect = world.CreateGameObject("Emoji", &o->transform);
    engine::ParticleSystem* burst = engine::ParticleSystem::AddTo(*effect->emojiEffect);
    burst->playOnAwake = false;
    effect->emojiList = {{Grade::Good, Picture("good")},
                         {Grade::Great, Picture("great")},
                         {Grade::Great, Picture("also great")},
                         {Grade::Fail, Picture("fail")}};
    auto* view = o->AddComponent<Game1ResultView>();
    view->resultEffect = effect;
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    ASSERT_GT(confetti->Time(), 0.3f);

    view->StartSequence(view->StartResultEffect(Grade::Great));
    EXPECT_EQ(PictureShownBy(effect->emojiEffect), "great");
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_LT(confetti->Time(), 0.05f) << "the confetti starts over";
    EXPECT_TRUE(burst->IsPlaying()) << "the emoji burst starts with it";
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    ASSERT_GT(burst->Time(), 0.3f);
    effect->PlayEffect(Grade::Fail);
    EXPECT_LT(burst->Time(), 0.05f) << "a second result bursts the emoji again";
    EXPECT_EQ(PictureShownBy(effect->emojiEffect), "fail");
    effect->PlayEffect(Grade::Good);
    EXPECT_EQ(PictureShownBy(effect->emojiEffect), "good");
}

}  // namespace
