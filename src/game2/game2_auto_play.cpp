#include "game2/game2_auto_play.h"

#include <array>
#include <cmath>

#include "autoplay/auto_play_helpers.h"
#include "autoplay/auto_player.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game2/detergent_metaball_object.h"
#include "game2/game2_data_manager.h"
#include "game2/game2_scene.h"
#include "game2/game2_views.h"
#include "game2/injection_detergent_object.h"

namespace {

using auto_play::CentreOf;
using auto_play::Tap;

const char* GradeName(EvaluationType type) {
    switch (type) {
        case EvaluationType::RankA:
            return "RankA";
        case EvaluationType::RankB:
            return "RankB";
        case EvaluationType::RankC:
            return "RankC";
        default:
            return "RankD";
    }
}

// Plays like a careful person: pours whichever detergent lags furthest
// behind its target share of what has been poured, stops once the fill
// line is reached, lets the drops settle, tops up a detergent that ended
// up short, then washes and taps the result.
class Game2AutoPlay : public AutoPlayStrategy {
  public:
    bool Step() override {
        Game2Scene* scene = engine::World::Current().FindFirst<Game2Scene>();
        if (!scene) return false;
        status = scene->currentStatus;
        switch (scene->currentStatus) {
            case Game2Scene::GameStatus::Start:
                auto_play::TapStartScreen(waitFrames);
                return false;
            case Game2Scene::GameStatus::MixDetergent:
                Mix(*scene);
                return false;
            case Game2Scene::GameStatus::Wash:
                Lift();
                return false;
            case Game2Scene::GameStatus::Clear:
                Lift();
                grade = GradeName(scene->evaluation);
                return auto_play::TapResultScreen(scene->resultView->root, resultFrames);
            default:
                return false;
        }
    }
    std::string Status() const override {
        return std::to_string(static_cast<int>(status)) + ":" + std::to_string(poured) + ":" +
               std::to_string(counted);
    }
    std::string Grade() const override { return grade; }

  private:
    static constexpr int NONE = -1;
    static constexpr int SETTLE_FRAMES = 75;
    static constexpr int MAX_TOP_UPS = 12;

    void Hold(Game2Scene& scene, int slot) {
        if (slot == held) return;
        Lift();
        if (slot == NONE) return;
        finger = CentreOf(scene.gameView->detergentButtonList[slot]);
        engine::ScriptedPointer::Press(finger);
        held = slot;
    }
    void Lift() {
        if (held == NONE) return;
        engine::ScriptedPointer::Release(finger);
        held = NONE;
    }

    void Mix(Game2Scene& scene) {
        Game2DataManager* data = Game2DataManager::Instance();
        InjectionDetergentObject* pour = scene.injectionDetergent;
        const int n = data ? data->UseDetergentNum() : 0;
        // Drops poured per slot (mixed or still falling) and the counted mix.
        std::array<int, 3> made{};
        for (DetergentMetaballObject* d :
             engine::World::Current().FindAll<DetergentMetaballObject>())
            if (!d->gameObject().IsDestroying()) ++made[d->Index()];
        poured = made[0] + made[1] + made[2];
        counted = scene.injectionDetergentNums[0] + scene.injectionDetergentNums[1] +
                  scene.injectionDetergentNums[2];

        if (topUpFrames > 0) {
            // A short hold: one burst or two of the detergent that came out short.
            if (--topUpFrames == 0) Lift();
            return;
        }
        if (pour->IsClearWaterLevel() || pour->IsInjectionMax()) {
            Lift();
            if (++settleFrames < SETTLE_FRAMES) return;
            const int shortSlot = FurthestBelow(scene, *data, n);
            if (shortSlot != NONE && topUps < MAX_TOP_UPS && !pour->IsInjectionMax() &&
                !pour->IsOverWaterLevel()) {
                Hold(scene, shortSlot);
                topUpFrames = 9;
                settleFrames = SETTLE_FRAMES / 2;
                ++topUps;
                return;
            }
            if (scene.gameView->washButton->IsEnabled()) Tap(CentreOf(scene.gameView->washButton));
            if (pour->IsInjectionMax() || scene.gameView->washButton->IsEnabled()) return;
        }
        settleFrames = 0;
        Hold(scene, Lagging(made, *data, n));
    }

    // The slot whose poured drops lag furthest behind its target share.
    int Lagging(const std::array<int, 3>& made, const Game2DataManager& data, int n) const {
        const int total = made[0] + made[1] + made[2];
        int best = NONE;
        float bestGap = -1e9f;
        for (int i = 0; i < n; ++i) {
            float gap =
                data.RateOf(i) * static_cast<float>(total + 2) - static_cast<float>(made[i]);
            if (i == held) gap += 1.5f;  // keep holding through small swings
            if (gap > bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        return best;
    }

    // The counted share furthest below its target by more than a few points, if any.
    static int FurthestBelow(const Game2Scene& scene, const Game2DataManager& data, int n) {
        const auto shares = scene.CurrentShares();
        int best = NONE;
        float worst = 0.04f;
        for (int i = 0; i < n; ++i) {
            const float gap = data.RateOf(i) - shares[i];
            if (gap > worst) {
                worst = gap;
                best = i;
            }
        }
        return best;
    }

    Game2Scene::GameStatus status = Game2Scene::GameStatus::None;
    int held = NONE;
    glm::vec2 finger{0.0f};
    int waitFrames = 0;
    int resultFrames = 0;
    int settleFrames = 0;
    int topUpFrames = 0;
    int topUps = 0;
    int poured = 0;
    int counted = 0;
    std::string grade = "RankB";
};

}  // namespace

std::unique_ptr<AutoPlayStrategy> MakeGame2AutoPlay() {
    return std::make_unique<Game2AutoPlay>();
}
