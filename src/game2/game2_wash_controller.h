#pragma once
// The wash after the mix: the tub goes away, the mixed detergent is tipped
// into the washing machine's dispenser with the pour sound, the laundry
// reacts to the grade (a happy spin for A and B, overflowing bubbles for C),
// then the grade effect plays and the callback hands over to the result.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/sequence/sequence.h"
#include "minigame/evaluation_type.h"

namespace engine {
class Animator;
}
class EvaluationEffectController;
class Game2GameView;

class Game2WashController : public engine::Component {
  public:
    // Viewpoints of the wash: [0] switched off when it starts, [1] at its end.
    std::vector<engine::GameObject*> cameraPositionList;
    std::vector<engine::GameObject*> mixedDetergentPositionList;  // [1] is used
    std::vector<engine::GameObject*> dispenserPositionList;       // [1] pours, [0] rests
    engine::GameObject* mixedDetergent = nullptr;
    engine::GameObject* dispenser = nullptr;
    engine::GameObject* bubbleObject = nullptr;
    std::vector<engine::GameObject*> mixedDetergentObjectList;  // tipped together
    std::vector<engine::GameObject*> hideObjectList;            // the mixing phase's objects
    engine::GameObject* bottom = nullptr;  // rises from below while the mix is tipped
    engine::Animator* laundryStateMachine = nullptr;
    Game2GameView* gaemView = nullptr;
    EvaluationEffectController* evaluationEffect = nullptr;

    // Starts the wash for grade `type`; `callback` runs when the grade effect ends.
    void StartWash(EvaluationType type, std::function<void()> callback);

  private:
    engine::Sequence Wash(EvaluationType type, std::function<void()> callback);
};
