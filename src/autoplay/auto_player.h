#pragma once
// The built-in player (--autoplay N): plays the game the way a person would,
// only through the scripted pointer. It taps start on the title, then plays N
// mini-game visits; each visit ends with the tap on its result screen.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "autoplay/auto_play_dialogs.h"
#include "engine/core/world.h"

// How the player plays one scene. `Step` runs once per frame and returns a
// short status text used in the "stuck" report.
class AutoPlayStrategy {
  public:
    virtual ~AutoPlayStrategy() = default;
    // Once per frame. Returns true when the visit's result was just tapped.
    virtual bool Step() = 0;
    // What the visit is doing, for the stuck report. Only a change of it
    // counts as progress.
    virtual std::string Status() const = 0;
    // More of what the player itself is doing, for the stuck report only.
    virtual std::string Detail() const { return ""; }
    // The scene's state this frame for the play trace (positions, scores):
    // two runs that play alike print the same.
    virtual std::string Trace() const { return ""; }
    // The grade this visit was shown ("Great", "RankA" ...).
    virtual std::string Grade() const = 0;
};

class AutoPlayer : public engine::Component {
  public:
    using Factory = std::function<std::unique_ptr<AutoPlayStrategy>()>;

    int visitCount = 0;  // visits to play
    // Without progress for this long (game time) the run fails.
    float stuckSeconds = 120.0f;

    // Each mini-game registers how it is played, by scene name.
    static void RegisterStrategy(const std::string& sceneName, Factory factory);
    // A fresh player for one visit of the scene, or null when none is registered.
    static std::unique_ptr<AutoPlayStrategy> MakeStrategy(const std::string& sceneName);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    int VisitsDone() const { return visitsDone; }

  private:
    void BeginScene(const std::string& name);
    void Finish();
    void Stuck(const std::string& status);
    void TraceFrame(const std::string& scene) const;

    static std::map<std::string, Factory>& Strategies();

    std::string currentScene;
    bool sceneLoaded = false;  // a scene (maybe the same one again) was loaded
    int listener = 0;
    std::unique_ptr<AutoPlayStrategy> strategy;
    int visitsDone = 0;
    int levelPlayed = 0;
    int gamePlayed = 0;
    int stagePlayed = 0;
    double lastProgress = 0;
    bool titleTapped = false;
    int titleWaitFrames = 0;
    bool finishing = false;
    std::string finishScene;
    int finishFrames = 0;
    AutoPlayDialogs dialogs;
};
