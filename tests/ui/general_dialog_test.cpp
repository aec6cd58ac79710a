/*
 * Tests the dialog component by itself, on a canvas built by hand and without the dialog manager.
 * The fixture wires up a dialog with two buttons and an animator, and a separate `Runner` plays
 * the sequences that `EnterAnimation` and `ExitAnimation` return. During both, the dialog switches
 * off `blocksRaycasts` on the canvas group, and the tests tap a button inside the dialog and one
 * beside it to see whether input gets through. One fixture template serves the general and the
 * custom dialog, whose tests look at animations that run on the dialog itself.
 */
#include "ui/general_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_test_util.h"
#include "ui/custom_dialog.h"
#include "ui/graphic_cast.h"
#include "ui/unsafe_area_anchor.h"

namespace {

std::shared_ptr<engine::AnimatorController> DialogController() {
    auto clip = [](const char* name, float from, float to) {
        auto c = std::make_shared<engine::AnimationClip>(name, 0.5f, false);
        c->AddCurve("", engine::CurveProperty::LocalScale,
                    {{0.0f, glm::vec3(from)}, {0.5f, glm::vec3(to)}},
                    engine::Interpolation::Linear);
        return c;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Open", clip("Open", 0.8f, 1.0f));
    controller->AddState("Close", clip("Close", 1.0f, 0.8f));
    return controller;
}

// Stands in for the dialog service: runs the dialogs' animations.
struct Runner : engine::Component {};

// A dialog template: a centred 600 x 600 panel with a caption, a message and
// YES / NO buttons, on a canvas whose object carries a canvas group.
template <class DialogClass>
class DialogTestBase : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("DialogCanvas");
        group = canvas->gameObject().AddComponent<engine::CanvasGroup>();
        // Lies on the same canvas but outside the dialog, so its clicks show whether the whole
        // group takes input and not just the dialog.
        other = ButtonBox(canvas, "Other", 0, 0, 100, 100, &otherClicks);
        runner = engine::CreateGameObject("Service")->AddComponent<Runner>();
        // The animator, labels and buttons are all assigned before `EndConstruction`, so the
        // dialog is fully wired when construction ends. `messageText` stays unset, which the
        // caption test relies on.
        world.BeginConstruction();
        engine::GameObject* root = engine::CreateUIObject("Dialog", &canvas->transform());
        root->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {600, 600});
        dialog = root->AddComponent<DialogClass>();
        animator = root->AddComponent<engine::Animator>();
        animator->SetController(DialogController());
        dialog->dialogStateMachine = animator;
        dialog->captionText = Box(dialog, "Caption", 0, 500, 600, 100)
                                  ->gameObject()
                                  .template AddComponent<engine::Label>();
        dialog->captionRichLabel = Box(dialog, "CaptionRich", 0, 400, 600, 100)
                                       ->gameObject()
                                       .template AddComponent<engine::RichLabel>();
        dialog->messageRichLabel = Box(dialog, "Message", 0, 200, 600, 200)
                                       ->gameObject()
                                       .template AddComponent<engine::RichLabel>();
        yes = AddButton(ButtonType::YES, 0);
        no = AddButton(ButtonType::NO, 300);
        world.EndConstruction();
    }
    // Entries are appended, and lookups by kind take the first match, so a second button of the
    // same kind is never the one that gets labelled. The "?" lets a test see that a label was not
    // touched.
    engine::Button* AddButton(ButtonType type, float x) {
        engine::Button* b =
            ButtonBox(dialog, type == ButtonType::YES ? "Yes" : "No", x, 0, 300, 100, nullptr);
        engine::RectTransform* text = Box(b, "Text", 0, 0, 300, 100);
        text->gameObject().AddComponent<engine::Label>()->text = "?";
        dialog->buttonContents.push_back({type, b});
        return b;
    }
    // Needs a basic label under the button, as the result is used without a check.
    std::string ButtonText(engine::Button* b) {
        return b->gameObject().GetComponentInChildren<engine::Label>()->text;
    }
    // The dialog spans 240..840 x 660..1260; these points stay on the buttons
    // while the dialog is scaled down to 0.8 by its animations.
    static constexpr glm::vec2 YES_AT{430, 750};
    // At full size NO covers 540..840 x 660..760; at 0.8 around the dialog's centre (540, 960) it
    // covers 540..780 x 720..800. A point that hits in both must have its y between 720 and 760,
    // hence 750.
    static constexpr glm::vec2 NO_AT{650, 750};
    static constexpr glm::vec2 OTHER_AT{50, 50};

    engine::Canvas* canvas = nullptr;
    // Sits on the canvas object, not on the dialog, so it outlives a removed dialog and a block
    // left on it would deaden the other button too.
    engine::CanvasGroup* group = nullptr;
    engine::Button* other = nullptr;
    int otherClicks = 0;
    // Owns the sequences the tests start. It is outside the canvas, so removing or deactivating
    // the dialog does not take the runner with it.
    Runner* runner = nullptr;
    DialogClass* dialog = nullptr;
    engine::Animator* animator = nullptr;
    engine::Button* yes = nullptr;
    engine::Button* no = nullptr;
};

using GeneralDialogTest = DialogTestBase<GeneralDialog>;

TEST_F(GeneralDialogTest, CreationAddsTouchCatcherAndSelfOnlyAnchor) {
    engine::GameObject& root = dialog->gameObject();
    EXPECT_NE(root.GetComponent<GraphicCast>(), nullptr);
    ASSERT_NE(root.GetComponent<UnsafeAreaAnchor>(), nullptr);
    EXPECT_TRUE(root.GetComponent<UnsafeAreaAnchor>()->IsSelfOnly);
    // The panel swallows taps that miss its buttons.
    EXPECT_EQ(Top({540, 1200}), &root);
    // A template that brings its own anchor keeps it as it is.
    engine::GameObject* second = engine::CreateUIObject("Second", &canvas->transform());
    world.BeginConstruction();
    // The dialog finds this anchor and adds none of its own, so `IsSelfOnly` keeps its false where
    // an anchor added by the dialog would have true.
    second->AddComponent<UnsafeAreaAnchor>();
    second->AddComponent<GeneralDialog>();
    world.EndConstruction();
    EXPECT_EQ(second->GetComponents<UnsafeAreaAnchor>().size(), 1u);
    EXPECT_FALSE(second->GetComponent<UnsafeAreaAnchor>()->IsSelfOnly);
}

// Both setters replace what was set before: "SE_old" and "first" never turn up. The listener runs
// before the sound is requested.
TEST_F(GeneralDialogTest, ClickRunsTheLatestListenerOnceThenRequestsTheSound) {
    std::vector<std::string> calls;
    dialog->SetButtonSound(ButtonType::YES, "SE_old");
    dialog->SetButtonSound(ButtonType::YES, "SE_001");
    dialog->SetOnPlaySoundListener([&](const std::string& s) { calls.push_back("sound " + s); });
    dialog->SetOnClickListener([&](ButtonType t) { calls.push_back("first"); });
    dialog->SetOnClickListener([&](ButtonType t) {
        calls.push_back(t == ButtonType::YES ? "listener YES" : "listener NO");
    });
    Tap(YES_AT);
    EXPECT_EQ(calls, (std::vector<std::string>{"listener YES", "sound SE_001"}));
    calls.clear();
    // A kind without a sound name: only the listener.
    Tap(NO_AT);
    EXPECT_EQ(calls, (std::vector<std::string>{"listener NO"}));
}

TEST_F(GeneralDialogTest, ClickListenerLeavesTheButtonsWiredHandlersAlone) {
    int wired = 0, listened = 0;
    yes->onClick.AddPersistentListener([&] { ++wired; });
    dialog->SetOnClickListener([&](ButtonType) { ++listened; });
    // Setting the listener again replaces the earlier one, so one click counts 1 and not 2, while
    // the handler wired on the button itself still runs.
    dialog->SetOnClickListener([&](ButtonType) { ++listened; });
    yes->Click();
    EXPECT_EQ(wired, 1);
    EXPECT_EQ(listened, 1);
}

TEST_F(GeneralDialogTest, CaptionAndMessageGoToEveryLabelPresent) {
    dialog->SetCaption("Title")->SetMessage("Body");
    EXPECT_EQ(dialog->captionText->text, "Title");
    EXPECT_EQ(dialog->captionRichLabel->text, "Title");
    EXPECT_EQ(dialog->messageRichLabel->text, "Body");
    EXPECT_FALSE(dialog->messageText);  // absent: skipped
}

TEST_F(GeneralDialogTest, HiddenButtonsStayHidden) {
    dialog->SetEnabledButton({ButtonType::YES});
    EXPECT_TRUE(yes->gameObject().ActiveSelf());
    EXPECT_FALSE(no->gameObject().ActiveSelf());
    // The call can hide buttons but never shows one: NO was hidden by the first call and stays so
    // although it is listed now. Callers cannot use it to bring a button back.
    dialog->SetEnabledButton({ButtonType::YES, ButtonType::NO});
    EXPECT_FALSE(no->gameObject().ActiveSelf());
    dialog->SetEnabledButton({});
    EXPECT_FALSE(yes->gameObject().ActiveSelf());
}

TEST_F(GeneralDialogTest, ButtonTextGoesToTheFirstEntryOfTheKind) {
    // A second YES entry: only the first one is labelled.
    engine::Button* extra = AddButton(ButtonType::YES, 600);
    dialog->SetButtonText(ButtonType::YES, "Yes");
    EXPECT_EQ(ButtonText(yes), "Yes");
    EXPECT_EQ(ButtonText(extra), "?");
    // Without a basic label the rich one is used; without either nothing changes.
    engine::GameObject* text = yes->gameObject().Children()[0].get();
    // This child is the label made by `AddButton`. Switching it off leaves the rich label as the
    // only candidate.
    text->SetActive(false);  // inactive labels do not count
    engine::RectTransform* richBox = Box(yes, "Rich", 0, 0, 10, 10);
    auto* rich = richBox->gameObject().AddComponent<engine::RichLabel>();
    dialog->SetButtonText(ButtonType::YES, "OK");
    EXPECT_EQ(rich->text, "OK");
    richBox->gameObject().SetActive(false);
    dialog->SetButtonText(ButtonType::YES, "Again");
    EXPECT_EQ(rich->text, "OK");

    ButtonContent found = dialog->GetButtonContent(ButtonType::NO);
    EXPECT_EQ(found.button.Get(), no);
    // A kind without an entry gives a default value whose type happens to read YES. Callers must
    // test `button`, because the type alone looks like a real match.
    ButtonContent missing = dialog->GetButtonContent(ButtonType::NA);
    EXPECT_EQ(missing.type, ButtonType::YES);
    EXPECT_FALSE(missing.button);
}

TEST_F(GeneralDialogTest, OpeningBlocksInputUnderTheGroupUntilTheOpenStateHasPlayed) {
    int yesClicks = 0;
    dialog->SetOnClickListener([&](ButtonType) { ++yesClicks; });
    std::vector<std::string> order;
    // Records the state at the moment of the event: it fires before `IsOpened` turns true and
    // before input is released, so a handler still sees a dialog that counts as not open.
    dialog->enterAnimationCompleteEvent = [&] {
        order.push_back(std::string("complete opened=") + (dialog->IsOpened() ? "1" : "0") +
                        " blocks=" + (group->blocksRaycasts ? "1" : "0"));
    };
    // The sequence runs up to its first wait inside this call, which is why the block and the
    // "Open" state can be checked before any frame has passed.
    runner->StartSequence(dialog->EnterAnimation());
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    int frames = 0;
    // Taps both buttons throughout the opening, so a gap in the block would show up as a click.
    // The limit of 300 makes a dialog that never opens fail the test instead of hanging it.
    while (!dialog->IsOpened() && frames < 300) {
        Tap(YES_AT);
        Tap(OTHER_AT);
        // Each tap counts as two frames. The dialog is looked at once per round, so the count can
        // run up to three frames past the moment it opened.
        frames += 4;
    }
    ASSERT_TRUE(dialog->IsOpened());
    // Two frames, then the 0.5 s "Open" state.
    EXPECT_GE(frames, 28);
    EXPECT_EQ(yesClicks, 0);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"complete opened=0 blocks=0"}));
    EXPECT_TRUE(group->blocksRaycasts);
    // The same two taps now count, which shows that the points were right and that only the block
    // had stopped them.
    Tap(YES_AT);
    Tap(OTHER_AT);
    EXPECT_EQ(yesClicks, 1);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(GeneralDialogTest, ClosingUnblocksAndClearsIsOpenedBeforeTheListener) {
    runner->StartSequence(dialog->EnterAnimation());
    Step(60);
    ASSERT_TRUE(dialog->IsOpened());
    std::string seen;
    // Unlike the opening event, this callback comes last: `IsOpened` is already false and input is
    // already released when it runs.
    runner->StartSequence(dialog->ExitAnimation([&] {
        seen = std::string("opened=") + (dialog->IsOpened() ? "1" : "0") +
               " blocks=" + (group->blocksRaycasts ? "1" : "0");
    }));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Close"));
    EXPECT_FALSE(group->blocksRaycasts);
    Step(10);
    EXPECT_TRUE(seen.empty());
    Step(60);
    EXPECT_EQ(seen, "opened=0 blocks=1");
    // The exit does not remove the dialog; Dismiss does, at the end of the frame.
    EXPECT_FALSE(dialog->gameObject().IsDestroying());
    engine::Ref<engine::GameObject> root = &dialog->gameObject();
    // The dialog's own `Dismiss` plays no animation, so whoever closes it must first let
    // `ExitAnimation` finish.
    dialog->Dismiss();
    Step();
    EXPECT_FALSE(root);
}

TEST_F(GeneralDialogTest, WithoutACanvasGroupNothingIsBlocked) {
    engine::Destroy(group);
    // Destruction takes effect at the end of the frame, so the group must be gone before the
    // opening looks for it.
    Step();
    int yesClicks = 0;
    dialog->SetOnClickListener([&](ButtonType) { ++yesClicks; });
    runner->StartSequence(dialog->EnterAnimation());
    Tap(YES_AT);
    EXPECT_EQ(yesClicks, 1);
    // Shows that the click above arrived during the opening and not after it.
    EXPECT_FALSE(dialog->IsOpened());
    Step(60);
    EXPECT_TRUE(dialog->IsOpened());
}

// Removal cuts the opening short, so its last steps never run. The block must be undone all the
// same, as the group is shared with everything on the canvas, while the complete event must not
// fire for a dialog that never opened.
TEST_F(GeneralDialogTest, DialogRemovedWhileOpeningDoesNotLeaveInputBlocked) {
    bool completed = false;
    dialog->enterAnimationCompleteEvent = [&] { completed = true; };
    runner->StartSequence(dialog->EnterAnimation());
    Step(5);
    dialog->Dismiss();
    Step(5);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FALSE(completed);
    Tap(OTHER_AT);
    EXPECT_EQ(otherClicks, 1);
}

using CustomDialogTest = DialogTestBase<template_::CustomDialog>;

TEST_F(CustomDialogTest, AnimationsRunOnTheDialogAndWrapTheBaseSteps) {
    bool closed = false;
    engine::SequenceHandle outer = runner->StartSequence(dialog->EnterAnimation());
    EXPECT_FALSE(group->blocksRaycasts);
    Step(60);
    EXPECT_TRUE(dialog->IsOpened());
    // The caller's sequence waits for the one on the dialog and ends with it.
    EXPECT_FALSE(world.IsRunning(outer));
    outer = runner->StartSequence(dialog->ExitAnimation([&] { closed = true; }));
    Step(60);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(dialog->IsOpened());
}

// The opening runs on the dialog, so deactivating it stops the opening while the runner stays
// active. The runner's sequence must then end too, or it would wait forever for something that can
// no longer finish.
TEST_F(CustomDialogTest, DeactivatingTheDialogStopsItsAnimationAndTheWaitingCaller) {
    bool completed = false;
    dialog->enterAnimationCompleteEvent = [&] { completed = true; };
    engine::SequenceHandle outer = runner->StartSequence(dialog->EnterAnimation());
    Step(5);
    dialog->gameObject().SetActive(false);
    // Gives the waiting sequence a chance to notice that the inner one has stopped.
    Step(2);
    EXPECT_FALSE(world.IsRunning(outer));  // the caller's sequence ended too
    // Longer than the opening needs, so a completion that was merely late would be caught.
    Step(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(dialog->IsOpened());
    // Input under the group is not left dead.
    EXPECT_TRUE(group->blocksRaycasts);
    Tap(OTHER_AT);
    EXPECT_EQ(otherClicks, 1);
}

}  // namespace
