#pragma once
// Taps on debug-menu entries and sandbox buttons, the way a finger reaches
// them: a list entry is first scrolled into view.
#include <string>

#include "debug/test_menu.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "support/game_fixture.h"

class DebugSceneFixture : public GameFixture {
  protected:
    // Boots into a scene and runs its first frame (the menu fills its list then).
    void Open(const std::string& scene) {
        Boot(scene);
        Step();
    }
    TestMenuScene* Menu() { return world.FindFirst<TestMenuScene>(); }

    TestMenuButton* Entry(const std::string& sceneName) {
        TestMenuScene* menu = Menu();
        if (!menu) return nullptr;
        for (TestMenuButton* b : menu->testMenuView->Buttons())
            if (menu->testMenuList[static_cast<size_t>(b->menuIndex)].SceneName == sceneName)
                return b;
        return nullptr;
    }

    // Scrolls the list until the entry shows, then taps its middle.
    void TapEntry(const std::string& sceneName) {
        TestMenuButton* entry = Entry(sceneName);
        ASSERT_NE(entry, nullptr) << sceneName;
        engine::ScrollRect* scroll = Menu()->testMenuView->scrollView;
        auto* viewport = scroll->gameObject().GetComponent<engine::RectTransform>();
        auto* rect = entry->gameObject().GetComponent<engine::RectTransform>();
        bool shown = false;
        for (int i = 0; i <= 40 && !shown; ++i) {
            scroll->SetVerticalNormalizedPosition(1.0f - i / 40.0f);
            engine::Canvas::ForceUpdateCanvases();
            shown = viewport->GetScreenRect().Contains(rect->GetScreenRect().Center());
        }
        ASSERT_TRUE(shown) << sceneName << " never scrolls into view";
        Tap(rect->GetScreenRect().Center());
    }

    // The first active object of that name (sandbox buttons are named after their caption).
    engine::GameObject* Named(const std::string& name) {
        engine::GameObject* found = nullptr;
        world.ForEachObject(
            [&](engine::GameObject& o) {
                if (!found && o.name == name) found = &o;
            },
            false);
        return found;
    }

    // Taps the middle of an object's rectangle.
    void TapObject(engine::GameObject& object) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << object.name;
        Tap(rect->GetScreenRect().Center());
    }

    // Runs frames until the active scene changes (at most `frames`).
    void StepUntilSceneIsNot(const std::string& scene, int frames = 10) {
        for (int i = 0; i < frames && ActiveScene() == scene; ++i) Step();
    }
};
