#include "autoplay/auto_player.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "core/routing/app_manager.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/store/save_store.h"
#include "engine/time/time.h"

namespace {
std::string SceneName() {
    engine::Scene* s = engine::World::Current().GetActiveScene();
    return s ? s->GetName() : "";
}

// WASHDAY_PLAY_TRACE=all prints a line per frame of every visit, =N only of
// visit N (the page: ?play-trace=N). Two runs that should repeat each other
// are diffed on it to find the first frame they part at.
int TracedVisit() {
    const char* v = std::getenv("WASHDAY_PLAY_TRACE");
    if (!v || !*v) return -1;
    if (std::string(v) == "all") return 0;
    return std::atoi(v) > 0 ? std::atoi(v) : -1;
}

// FNV-1a over the bits of every active object's place: the first frame two
// runs' digests differ is the first frame something moved otherwise.
// WASHDAY_PLAY_TRACE_OBJECTS lists each one's place as well, in `listing`.
uint64_t PlacesDigest(int& objects, std::ostringstream& listing) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    static const bool listed = std::getenv("WASHDAY_PLAY_TRACE_OBJECTS") != nullptr;
    objects = 0;
    engine::World::Current().ForEachObject(
        [&](engine::GameObject& o) {
            const glm::vec3 p = o.transform.GetPosition();
            const glm::quat q = o.transform.GetRotation();
            mix(&p, sizeof p);
            mix(&q, sizeof q);
            if (listed)
                listing << "  " << o.name << std::hexfloat << " " << p.x << " " << p.y << " " << p.z
                        << " " << q.w << " " << q.x << std::defaultfloat << "\n";
            ++objects;
        },
        false);
    return h;
}
}  // namespace

void AutoPlayer::TraceFrame(const std::string& scene) const {
    static const int traced = TracedVisit();
    if (traced < 0 || (traced > 0 && traced != visitsDone + 1)) return;
    int objects = 0;
    std::ostringstream listing;
    const uint64_t digest = PlacesDigest(objects, listing);
    std::cout << "trace " << engine::Time::FrameCount() << " " << scene << " draws "
              << engine::Random::Draws() << " objects " << objects << " places " << std::hex
              << digest << std::dec;
    if (strategy) std::cout << " " << strategy->Status() << " " << strategy->Trace();
    std::cout << "\n" << listing.str() << std::flush;
}

std::map<std::string, AutoPlayer::Factory>& AutoPlayer::Strategies() {
    static std::map<std::string, Factory> strategies;
    return strategies;
}

void AutoPlayer::RegisterStrategy(const std::string& sceneName, Factory factory) {
    Strategies()[sceneName] = std::move(factory);
}

std::unique_ptr<AutoPlayStrategy> AutoPlayer::MakeStrategy(const std::string& sceneName) {
    auto it = Strategies().find(sceneName);
    return it == Strategies().end() ? nullptr : it->second();
}

void AutoPlayer::BeginScene(const std::string& name) {
    currentScene = name;
    strategy = MakeStrategy(name);
    lastProgress = engine::Time::GameTime();
    titleWaitFrames = 0;
}

void AutoPlayer::Awake() {
    engine::Ref<AutoPlayer> self = this;
    listener = engine::World::Current().AddSceneLoadedListener([self](const std::string&) {
        if (self) self->sceneLoaded = true;
    });
}

void AutoPlayer::OnDestroy() {
    engine::World::Current().RemoveSceneLoadedListener(listener);
}

void AutoPlayer::Update() {
    std::string scene = SceneName();
    if (sceneLoaded || scene != currentScene) {
        sceneLoaded = false;
        BeginScene(scene);
    }
    double now = engine::Time::GameTime();
    TraceFrame(scene);

    if (finishing) {
        // The last result tap has been handled once the next scene is asked for.
        if (scene != finishScene || ++finishFrames > 10) Finish();
        return;
    }

    if (dialogs.Step()) {
        if (now - lastProgress > stuckSeconds) Stuck("dialog in the way");
        return;
    }
    if (scene == "Title" && !titleTapped) {
        // Let the title settle for a moment, as a person would, then press start.
        if (++titleWaitFrames == 30) {
            glm::vec2 start{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.28f};
            engine::ScriptedPointer::Press(start);
            engine::ScriptedPointer::Release(start);
            titleTapped = true;
            lastProgress = now;
        }
    } else if (strategy) {
        std::string before = strategy->Status();
        bool tapped = strategy->Step();
        if (strategy->Status() != before) lastProgress = now;
        if (tapped) {
            lastProgress = now;
            ++visitsDone;
            AppManager* app = AppManager::Instance();
            const auto& record = app->saveData;
            // The game is the scene being played; its stage is the one the record names.
            std::cout << "visit " << visitsDone << " level " << record.level << " game "
                      << AppManager::GameTypeOfScene(scene) << " stage " << record.stageId
                      << " grade " << strategy->Grade() << " "
                      << (record.isCleared ? "cleared" : "failed") << std::endl;
            if (visitsDone >= visitCount) {
                finishing = true;
                finishScene = scene;
                finishFrames = 0;
                return;
            }
        }
    }

    if (now - lastProgress > stuckSeconds)
        Stuck(strategy ? strategy->Status() + (strategy->Detail().empty() ? "" : " ") +
                             strategy->Detail()
                       : "waiting");
}

void AutoPlayer::Finish() {
    int level = 0;
    if (AppManager* app = AppManager::Instance()) {
        app->LoadSaveData();
        level = app->CurrentLevel();
    }
    // A level that never reached the disk is not reported as if it had.
    engine::SaveStore& store = engine::SaveStore::Default();
    if (store.IsSavingOff()) {
        std::cout << "autoplay done: " << visitsDone << " visits, level " << level
                  << " (not saved: " << store.FailedSaveCount()
                  << " saves failed, saving is off: " << store.SavingOffReason() << ")"
                  << std::endl;
        engine::World::Current().Quit(1);
    } else {
        std::cout << "autoplay done: " << visitsDone << " visits, level " << level << std::endl;
        engine::World::Current().Quit(0);
    }
    SetEnabled(false);
}

void AutoPlayer::Stuck(const std::string& status) {
    std::cout << "autoplay stuck: " << currentScene << " " << status << std::endl;
    engine::World::Current().Quit(1);
    SetEnabled(false);
}
