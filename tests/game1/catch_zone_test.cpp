// The catch zone matches the opening a player sees: a garment that drops
// inside the rim is caught, one that lands beside the basket is not.
#include <cmath>
#include <string>

#include "engine/render/particle_system.h"
#include "game1/basket_meshes.h"
#include "game1/catch_effect.h"
#include "game1_play_fixture.h"

namespace {

struct LandingCase {
    const char* name;
    float offset;  // landing point's distance from the basket's centre
    bool caught;
};

const BasketShape kShape;

class CatchZoneTest : public Game1PlayFixture, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(CatchZoneTest, GarmentIsCaughtExactlyWhenItLandsInTheOpening) {
    StartPlay();
    const LandingCase& c = GetParam();
    // Garments thrown from both sides, the basket on either side of the landing point.
    int launchedLeft = 0, launchedRight = 0;
    // At least four garments, and on until both sides have thrown (the sides are drawn).
    for (int n = 0; n < 12 && (n < 4 || launchedLeft == 0 || launchedRight == 0); ++n) {
        engine::GameObject* g = NextGarment();
        ASSERT_NE(g, nullptr);
        const float launchX = g->GetComponent<ClothFall>()->controlPointList.at(0).x;
        (launchX < 0 ? launchedLeft : launchedRight)++;
        const float landing = LandingX(g);
        // Alternate the basket's side of the landing point, keeping it inside its band.
        float basketX = landing + (n % 2 ? c.offset : -c.offset);
        if (std::abs(basketX) > 2.3f) basketX = 2.0f * landing - basketX;
        PlaceBasket(basketX);
        engine::Ref<engine::GameObject> garment = g;
        const int before = scene->basketController->GetClothNum();
        while (garment) Step();
        EXPECT_EQ(scene->basketController->GetClothNum() - before, c.caught ? 1 : 0)
            << "garment " << n << " launched at x " << launchX << " landing at " << landing
            << ", basket at " << scene->basketController->transform().GetPosition().x;
    }
    EXPECT_GT(launchedLeft, 0);
    EXPECT_GT(launchedRight, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Landings, CatchZoneTest,
    ::testing::Values(LandingCase{"InTheMiddle", 0.0f, true},
                      LandingCase{"InsideNearTheRim", BasketOpeningRadius(kShape) - 0.2f, true},
                      LandingCase{"JustOutsideTheRim", BasketRimOuterRadius(kShape) + 0.1f, false},
                      LandingCase{"BesideTheBasket", 1.4f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using CatchEffectTest = Game1PlayFixture;

TEST_F(CatchEffectTest, CatchBurstsBalloonsAndAnEmojiOverTheBasket) {
    StartPlay();
    engine::GameObject* g = NextGarment();
    ASSERT_NE(g, nullptr);
    PlaceBasket(LandingX(g));
    engine::Ref<engine::GameObject> garment = g;
    while (garment) Step();
    ASSERT_EQ(scene->basketController->GetClothNum(), 1);
    Step(3);
    CatchEffect* effect = scene->basketController->catchEffect;
    auto* balloons = effect->balloonEffect->GetComponent<engine::ParticleSystem>();
    auto* emoji = effect->emojiEffect->GetComponent<engine::ParticleSystem>();
    EXPECT_GT(balloons->ParticleCount(), 0);
    EXPECT_GT(emoji->ParticleCount(), 0) << "the emoji burst plays with the balloons";
}

}  // namespace
