/*
 * Checks how pointer input reaches UI objects: which object is hit, which events it then gets, and
 * how buttons and triggers react. Hit tests build a few overlapping boxes and ask for the topmost
 * object at a point. Dispatch tests drive a scripted pointer, step the world so that the input is
 * processed, and compare the recorded event names with the exact expected order. The button tests
 * add the conditions under which a click counts, and the listeners that it calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_mask.h"
#include "ui_test_util.h"

using engine::GameObject;
using engine::PointerEventData;

namespace {

// Records every pointer event its object receives.
struct Recorder : engine::Component,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler,
                  engine::IPointerClickHandler,
                  engine::IPointerEnterHandler,
                  engine::IPointerExitHandler {
    // Borrowed, not owned. It must be set before the first event arrives, because Add does not
    // check it.
    std::vector<std::string>* log = nullptr;
    // Entries read like "A.down", so one list shows both the order of events and who received
    // them.
    void Add(const char* what) { log->push_back(gameObject().name + "." + what); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
};

TEST_F(UiTest, HitTestFollowsDrawOrder) {
    engine::Canvas* low = MakeCanvas("Low", 0);
    engine::Canvas* high = MakeCanvas("High", 5);
    engine::UIImage* back = ImageBox(low, "back", 0, 0, 500, 500);
    engine::UIImage* front = ImageBox(low, "front", 100, 100, 200, 200);
    engine::UIImage* child = ImageBox(back, "child", 0, 0, 50, 50);
    // Later siblings are above earlier ones, children above their parent.
    EXPECT_EQ(Top({150, 150}), &front->gameObject());
    EXPECT_EQ(Top({20, 20}), &child->gameObject());
    EXPECT_EQ(Top({400, 400}), &back->gameObject());
    EXPECT_EQ(Top({700, 700}), nullptr);
    // A canvas with a higher sort order is above, whatever the hierarchy order.
    engine::UIImage* over = ImageBox(high, "over", 120, 120, 10, 10);
    EXPECT_EQ(Top({125, 125}), &over->gameObject());
    // Below the other canvas now, the small box loses the same point to the front image.
    high->sortOrder = -1;
    EXPECT_EQ(Top({125, 125}), &front->gameObject());
    // Moving a sibling changes the order.
    back->transform().SetAsLastSibling();
    EXPECT_EQ(Top({150, 150}), &back->gameObject());

    std::vector<engine::RaycastResult> all;
    engine::CanvasSystem::Of(world).RaycastAll({125, 125}, all);
    // The list runs from top to bottom: the back image is now the last sibling, the front one
    // comes next, and the box on the canvas with order -1 is last. The child ends at 50 and is not
    // hit.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject.Get(), &back->gameObject());
    EXPECT_EQ(all[1].gameObject.Get(), &front->gameObject());
    EXPECT_EQ(all[2].gameObject.Get(), &over->gameObject());
}

// The two images cover the same area, so whenever the front one drops out the back one must
// answer. Each condition is undone before the next, so that each is tested alone.
TEST_F(UiTest, HitTestSkipsWhatCannotBeHit) {
    engine::Canvas* canvas = MakeCanvas();
    engine::UIImage* back = ImageBox(canvas, "back", 0, 0, 500, 500);
    engine::UIImage* front = ImageBox(canvas, "front", 0, 0, 500, 500);
    front->raycastTarget = false;
    EXPECT_EQ(Top({10, 10}), &back->gameObject());
    front->raycastTarget = true;
    front->SetAlpha(0);  // invisible still catches
    EXPECT_EQ(Top({10, 10}), &front->gameObject());
    // Disables the component alone; further down the whole object is deactivated, which must have
    // the same effect on hits.
    front->SetEnabled(false);
    EXPECT_EQ(Top({10, 10}), &back->gameObject());
    front->SetEnabled(true);
    front->gameObject().SetActive(false);
    EXPECT_EQ(Top({10, 10}), &back->gameObject());
    front->gameObject().SetActive(true);
    // Rotated by 45 degrees about its centre: the corner is outside now.
    front->rectTransform()->pivot = {0.5f, 0.5f};
    // With the pivot in the centre, this position keeps the box on 0..500 in both directions, so
    // the rotation alone makes the difference.
    front->rectTransform()->anchoredPosition = {250, 250};
    front->transform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(Top({250, 250}), &front->gameObject());
    // Rotated, the square reaches about 353.6 from its centre, measured as the sum of the x and y
    // distances. For (10, 10) that sum is 240 + 240 = 480, so the point is outside.
    EXPECT_EQ(Top({10, 10}), &back->gameObject());
}

TEST_F(UiTest, CanvasGroupThatDoesNotBlockRaycastsHidesItsSubtree) {
    engine::Canvas* canvas = MakeCanvas();
    engine::UIImage* back = ImageBox(canvas, "back", 0, 0, 500, 500);
    engine::RectTransform* panel = Box(canvas, "panel", 0, 0, 500, 500);
    auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
    engine::UIImage* button = ImageBox(panel, "button", 0, 0, 100, 100);
    engine::UIImage* nested = ImageBox(button, "nested", 0, 0, 10, 10);
    EXPECT_EQ(Top({5, 5}), &nested->gameObject());
    group->blocksRaycasts = false;
    // Not only inert: the hit goes through to what lies behind.
    EXPECT_EQ(Top({5, 5}), &back->gameObject());
    EXPECT_EQ(Top({50, 50}), &back->gameObject());
    // A group that ignores its parents starts afresh.
    auto* own = nested->gameObject().AddComponent<engine::CanvasGroup>();
    // The group on the nested image does not inherit the blocked state of the panel, so that image
    // is hit again although its ancestors are not.
    own->ignoreParentGroups = true;
    EXPECT_EQ(Top({5, 5}), &nested->gameObject());
    // A disabled group has no effect.
    own->ignoreParentGroups = false;
    group->SetEnabled(false);
    EXPECT_EQ(Top({50, 50}), &button->gameObject());
    EXPECT_EQ(engine::CanvasGroup::FindNearest(nested->gameObject()), own);
    // The search returns the nearest group even when it is disabled, as this one is here; callers
    // that care about its effect have to check that themselves.
    EXPECT_EQ(engine::CanvasGroup::FindNearest(button->gameObject()), group);
}

TEST_F(UiTest, MaskClipsHitsOfItsChildren) {
    engine::Canvas* canvas = MakeCanvas();
    engine::UIImage* back = ImageBox(canvas, "back", 0, 0, 1000, 1000);
    engine::RectTransform* view = Box(canvas, "view", 100, 100, 200, 200);
    view->gameObject().AddComponent<engine::RectMask>();
    // The item covers y from 100 to 700, but the mask ends at 300. Point (150, 500) is therefore
    // inside the item and still not a hit.
    engine::UIImage* item = ImageBox(view, "item", 0, 0, 200, 600);
    EXPECT_EQ(Top({150, 150}), &item->gameObject());
    EXPECT_EQ(Top({150, 500}), &back->gameObject());
}

// Two separate recorded boxes, A at x 0..100 and B at x 200..300, write into one shared list, so
// the order between them can be compared too.
class DispatchTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        a = AddRecorded(canvas, "A", 0, 0, 100, 100);
        b = AddRecorded(canvas, "B", 200, 0, 100, 100);
    }
    // Returns the object rather than the image, since the tests compare and search by object.
    GameObject* AddRecorded(engine::Component* parent, const char* name, float x, float y, float w,
                            float h) {
        engine::UIImage* image = ImageBox(parent, name, x, y, w, h);
        image->gameObject().AddComponent<Recorder>()->log = &events;
        return &image->gameObject();
    }
    engine::Canvas* canvas = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    std::vector<std::string> events;
};

TEST_F(DispatchTest, TapDeliversEnterDownUpClickExit) {
    Tap({50, 50});
    // The exit follows the click because the pointer stops hovering once the tap is over.
    EXPECT_EQ(events, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(DispatchTest, ReleaseElsewhereGoesToThePressedObjectWithoutAClick) {
    // A step follows each pointer action, so that press, move and release are handled as separate
    // frames.
    engine::ScriptedPointer::Press({50, 50});
    Step();
    engine::ScriptedPointer::MoveTo({250, 50});
    Step();
    engine::ScriptedPointer::Release({250, 50});
    Step();
    // The object that was pressed gets the release even though the pointer is over B, so it can
    // end its pressed state. There is no click, as press and release were on different objects.
    EXPECT_EQ(events, (std::vector<std::string>{"A.enter", "A.down", "A.exit", "B.enter", "A.up",
                                                "B.exit"}));
}

TEST_F(DispatchTest, EventsBubbleToTheFirstHandlerAbove) {
    // A plain image inside A: A handles for it.
    engine::UIImage* inner =
        ImageBox(a->GetComponent<engine::RectTransform>(), "inner", 0, 0, 10, 10);
    Tap({5, 5});
    EXPECT_EQ(events, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
    // The inner image is what the pointer really hits; it has no handler, so the events above went
    // to its parent.
    EXPECT_EQ(Top({5, 5}), &inner->gameObject());
}

TEST_F(DispatchTest, SwitchedOffDeliversNothing) {
    engine::EventSystem::Current().enabled = false;
    Tap({50, 50});
    EXPECT_TRUE(events.empty());
    // Switching back on shows that the tap made while off was dropped, not queued: five events
    // arrive, not ten.
    engine::EventSystem::Current().enabled = true;
    Tap({50, 50});
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(UiTest, ButtonClicksOnlyWhenItCanReact) {
    engine::Canvas* canvas = MakeCanvas();
    int clicks = 0;
    engine::Button* button = ButtonBox(canvas, "b", 0, 0, 100, 100, &clicks);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({50, 50});
    // A click made from code obeys the same rule as a tap and must not count either.
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    // The group sits on the canvas, above the button, so its setting has to reach the button from
    // an ancestor.
    auto* group = canvas->gameObject().AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    // The button's own flag is true here; the answer combines it with the groups above.
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    button->SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, RemoveAllListenersKeepsTheWiredOnes) {
    engine::Canvas* canvas = MakeCanvas();
    std::vector<std::string> calls;
    engine::Button* button = ButtonBox(canvas, "b", 0, 0, 100, 100, nullptr);
    button->onClick.AddPersistentListener([&] { calls.push_back("scene"); });
    // The returned id is the handle for removing this one listener later.
    const int id = button->onClick.AddListener([&] { calls.push_back("code1"); });
    button->onClick.AddListener([&] { calls.push_back("code2"); });
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code1", "code2"}));
    calls.clear();
    EXPECT_TRUE(button->onClick.RemoveListener(id));
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code2"}));
    calls.clear();
    // Drops the listeners added by code, while the persistent one, standing for wiring made in a
    // scene, stays.
    button->onClick.RemoveAllListeners();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
}

TEST_F(UiTest, PressedLookFollowsThePointer) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Button* button = ButtonBox(canvas, "b", 0, 0, 100, 100, nullptr);
    engine::Graphic* g = button->targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    engine::ScriptedPointer::Press({50, 50});
    Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(g->CrossFadeColor(), button->colors.pressedColor);
    // Still held, but outside the button: the pressed look must go before any release.
    engine::ScriptedPointer::MoveTo({500, 500});
    Step();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(g->CrossFadeColor(), button->colors.normalColor);
    engine::ScriptedPointer::Release();
    Step();
    // Changed without a pointer event, so the step alone has to bring the button to its disabled
    // colour.
    button->interactable = false;
    Step();
    EXPECT_EQ(g->CrossFadeColor(), button->colors.disabledColor);
}

TEST_F(UiTest, EventTriggerCallsItsEntries) {
    engine::Canvas* canvas = MakeCanvas();
    engine::UIImage* image = ImageBox(canvas, "t", 0, 0, 100, 100);
    auto* trigger = image->gameObject().AddComponent<engine::EventTrigger>();
    std::vector<std::string> calls;
    trigger->AddEntry(engine::EventTriggerType::PointerClick,
                      [&](PointerEventData& e) { calls.push_back("click1"); });
    trigger->AddEntry(engine::EventTriggerType::PointerDown,
                      [&](PointerEventData& e) { calls.push_back("down"); });
    trigger->AddEntry(engine::EventTriggerType::PointerClick,
                      [&](PointerEventData& e) { calls.push_back("click2"); });
    Tap({50, 50});
    // The down entry runs first although it was added second, because the order of events decides.
    // The two click entries keep the order in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "click1", "click2"}));
}

TEST_F(UiTest, MultiTouchSwitchReachesTheInput) {
    engine::EventSystem& events = engine::EventSystem::Current();
    events.SetMultiTouchEnabled(false);
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
    EXPECT_FALSE(events.MultiTouchEnabled());
    // The switch lives in static input state, so it is left on for the tests that follow.
    events.SetMultiTouchEnabled(true);
    EXPECT_TRUE(engine::Input::MultiTouchEnabled());
}

}  // namespace
