#pragma once
// A headless world with a 1080 x 1920 screen (canvas scale 1) and helpers to
// build UI trees and drive the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

// Labels need the game font. A build whose assets are not generated yet gets
// the system copy the build ships, from a temporary asset root, while this
// object lives.
class GameFontForTests {
  public:
    GameFontForTests() {
        if (engine::Assets::Exists("Fonts/DejaVuSans-Bold")) return;
        const std::filesystem::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        if (!std::filesystem::exists(source)) return;
        oldRoot_ = engine::Assets::Root();
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / "washday_ui_test_assets";
        std::filesystem::create_directories(root / "Fonts");
        std::filesystem::copy_file(source, root / "Fonts/DejaVuSans-Bold.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        engine::Assets::SetRoot(root);
        swapped_ = true;
    }
    ~GameFontForTests() {
        if (swapped_) engine::Assets::SetRoot(oldRoot_);
    }
    GameFontForTests(const GameFontForTests&) = delete;
    GameFontForTests& operator=(const GameFontForTests&) = delete;

  private:
    std::filesystem::path oldRoot_;
    bool swapped_ = false;
};

class UiTest : public ::testing::Test {
  protected:
    engine::World world;
    engine::LogCapture log;

    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        world.screen.width = 1080;
        world.screen.height = 1920;
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        engine::GameObject* o = engine::CreateUIObject(name);
        auto* c = o->AddComponent<engine::Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }
    // An element placed by its lower-left corner inside `parent` (whose own
    // lower-left corner is the origin), pivot at the lower-left.
    engine::RectTransform* Box(engine::Component* parent, const std::string& name, float x, float y,
                               float w, float h) {
        engine::GameObject* o = engine::CreateUIObject(name, &parent->transform());
        auto* rt = o->GetComponent<engine::RectTransform>();
        rt->Place({0, 0}, {x, y}, {w, h});
        return rt;
    }
    engine::UIImage* ImageBox(engine::Component* parent, const std::string& name, float x, float y,
                              float w, float h) {
        return Box(parent, name, x, y, w, h)->gameObject().AddComponent<engine::UIImage>();
    }
    engine::Button* ButtonBox(engine::Component* parent, const std::string& name, float x, float y,
                              float w, float h, int* clicks) {
        engine::UIImage* image = ImageBox(parent, name, x, y, w, h);
        auto* b = image->gameObject().AddComponent<engine::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
    }
    void Tap(glm::vec2 at) {
        engine::ScriptedPointer::Press(at);
        engine::ScriptedPointer::Release(at);
        Step(2);
    }
    engine::GameObject* Top(glm::vec2 at) { return engine::CanvasSystem::Of(world).RaycastTop(at); }
};
