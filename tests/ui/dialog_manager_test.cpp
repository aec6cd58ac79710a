#include "ui/dialog_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/game_setting.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "sound/sound_manager.h"
#include "ui/custom_dialog.h"
#include "ui/screen_fixture.h"
#include "ui/screen_templates.h"

namespace {

using Kinds = std::vector<ButtonType>;

class DialogManagerTest : public ScreenFixture {
  protected:
    std::vector<ButtonType> clicks;
    DialogManager::ButtonListener Record() {
        return [this](ButtonType t) { clicks.push_back(t); };
    }
    GeneralDialog* ShowGeneral(Kinds kinds) {
        return dialogs->Show<GeneralDialog>("Caption", "Message", Record(), std::move(kinds));
    }
    std::vector<GeneralDialog*> LiveDialogs() {
        std::vector<GeneralDialog*> out;
        for (GeneralDialog* d :
             dialogs->DialogCanvas()->gameObject().GetComponentsInChildren<GeneralDialog>())
            if (!d->gameObject().IsDestroying()) out.push_back(d);
        return out;
    }
};

TEST_F(DialogManagerTest, ShowsOnTheDialogCanvasWithCaptionMessageAndLabelledButtons) {
    GeneralDialog* dialog = dialogs->Show<GeneralDialog>("Hello", "World", {}, {ButtonType::YES});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject().GetParent(), &dialogs->DialogCanvas()->gameObject());
    EXPECT_EQ(dialog->captionText->GetText(), "Hello");
    EXPECT_EQ(dialog->messageText->GetText(), "World");
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), dialog);
    EXPECT_TRUE(ButtonOf(dialog, ButtonType::YES)->gameObject().ActiveSelf());
    EXPECT_FALSE(ButtonOf(dialog, ButtonType::NO)->gameObject().ActiveSelf());
    EXPECT_FALSE(ButtonOf(dialog, ButtonType::NA)->gameObject().ActiveSelf());
    EXPECT_EQ(TextOf(ButtonOf(dialog, ButtonType::YES)), "Yes");
    // The resident canvas survives scene loads and so does the dialog.
    world.LoadScene("Game");
    Step(3);
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), dialog);
}

TEST_F(DialogManagerTest, OneDialogPerClassUntilAnExitClickStartsItsClosing) {
    GeneralDialog* first = ShowGeneral({ButtonType::YES, ButtonType::NO});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ShowGeneral({ButtonType::YES}), nullptr);
    EXPECT_EQ(LiveDialogs().size(), 1u);
    WaitForAnimation();
    engine::Ref<engine::GameObject> firstRoot = &first->gameObject();

    TapOn(ButtonOf(first, ButtonType::NO)->gameObject());
    // Free at once, while the first one is still closing.
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
    EXPECT_TRUE(clicks.empty()) << "the caller hears after the closing";
    GeneralDialog* second = ShowGeneral({ButtonType::YES});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LiveDialogs().size(), 2u);

    WaitForAnimation();
    EXPECT_EQ(clicks, Kinds{ButtonType::NO});
    EXPECT_FALSE(firstRoot) << "removed after its closing";
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), second);
}

TEST_F(DialogManagerTest, DismissingAnOlderClosingDialogKeepsTheNewerOneOfItsClass) {
    GeneralDialog* older = ShowGeneral({ButtonType::YES, ButtonType::NO});
    ASSERT_NE(older, nullptr);
    WaitForAnimation();
    engine::Ref<engine::GameObject> olderRoot = &older->gameObject();
    TapOn(ButtonOf(older, ButtonType::NO)->gameObject());  // its closing starts
    GeneralDialog* newer = ShowGeneral({ButtonType::YES});
    ASSERT_NE(newer, nullptr);
    int dismissed = 0;
    dialogs->Dismiss(older, [&] { ++dismissed; });
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), newer);
    WaitForAnimation();
    EXPECT_FALSE(olderRoot);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), newer);
    EXPECT_EQ(ShowGeneral({ButtonType::YES}), nullptr) << "the class is still taken";
    EXPECT_EQ(LiveDialogs(), std::vector<GeneralDialog*>{newer});
}

TEST_F(DialogManagerTest, ShowMakesTheDialogCanvasOpaqueAgain) {
    auto* group = dialogs->DialogCanvas()->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    group->alpha = 0.0f;  // left faded out by whoever used the canvas last
    ASSERT_NE(ShowGeneral({ButtonType::YES}), nullptr);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(DialogManagerTest, TapsWhileADialogAnimatesReachNeitherItNorTheGameBelow) {
    GeneralDialog* dialog = ShowGeneral({ButtonType::YES});
    ASSERT_NE(dialog, nullptr);
    const glm::vec2 start = CentreOf(*world.GetActiveScene()->Find("Canvas/StartButton"));
    Step();
    Tap(start);
    Tap(CentreOf(ButtonOf(dialog, ButtonType::YES)->gameObject()));
    EXPECT_FALSE(dialog->IsOpened());
    WaitForAnimation();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ActiveScene(), "Title");
    // Open: the shade still keeps the game below out of reach.
    Tap(start);
    Step(3);
    EXPECT_EQ(ActiveScene(), "Title");
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), dialog);
}

TEST_F(DialogManagerTest, ForcedButtonKindsReplaceTheCallersOnceAClickHasBeenRouted) {
    dialogs->ForceButtonTypes = {ButtonType::NO};
    GeneralDialog* forced = ShowGeneral({ButtonType::YES, ButtonType::NO});
    ASSERT_NE(forced, nullptr);
    EXPECT_FALSE(ButtonOf(forced, ButtonType::YES)->gameObject().ActiveSelf());
    EXPECT_TRUE(ButtonOf(forced, ButtonType::NO)->gameObject().ActiveSelf());
    EXPECT_EQ(forced->ExitButtonTypes(), Kinds{ButtonType::NO});
    WaitForAnimation();
    TapOn(ButtonOf(forced, ButtonType::NO)->gameObject());
    EXPECT_FALSE(dialogs->ForceButtonTypes.empty()) << "emptied when the click reaches the caller";
    WaitForAnimation();
    EXPECT_EQ(clicks, Kinds{ButtonType::NO});
    EXPECT_TRUE(dialogs->ForceButtonTypes.empty());

    GeneralDialog* next = ShowGeneral({ButtonType::YES, ButtonType::NO});
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(ButtonOf(next, ButtonType::YES)->gameObject().ActiveSelf());
    EXPECT_TRUE(ButtonOf(next, ButtonType::NO)->gameObject().ActiveSelf());
}

TEST_F(DialogManagerTest, AShownButtonThatNoLongerClosesReportsAndKeepsTheDialogOpen) {
    dialogs->ForceButtonTypes = {ButtonType::YES, ButtonType::NO};
    GeneralDialog* dialog = ShowGeneral({ButtonType::YES});
    ASSERT_NE(dialog, nullptr);
    dialog->SetExitButtonTypes({ButtonType::YES});
    WaitForAnimation();
    TapOn(ButtonOf(dialog, ButtonType::NO)->gameObject());
    EXPECT_EQ(clicks, Kinds{ButtonType::NO});
    EXPECT_TRUE(dialogs->ForceButtonTypes.empty());
    WaitForAnimation();
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), dialog);
    EXPECT_TRUE(dialog->IsOpened());
}

TEST_F(DialogManagerTest, WithoutButtonsOnlyDismissClosesIt) {
    GeneralDialog* dialog = ShowGeneral({});
    ASSERT_NE(dialog, nullptr);
    for (const ButtonContent& c : dialog->buttonContents)
        EXPECT_FALSE(c.button->gameObject().ActiveSelf());
    WaitForAnimation();
    engine::Ref<engine::GameObject> root = &dialog->gameObject();
    int dismissed = 0;
    dialogs->Dismiss(dialog, [&] { ++dismissed; });
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
    EXPECT_EQ(dismissed, 0);
    WaitForAnimation();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(root);
    EXPECT_TRUE(clicks.empty());
    // Dismissing nothing only runs the callback, at once.
    dialogs->Dismiss<GeneralDialog>(nullptr, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 2);
}

TEST_F(DialogManagerTest, ButtonsReadTheirKindsLabelsAndTheLaterDescriptionsSoundApplies) {
    std::vector<std::string> sounds;
    dialogs->SetDefaultOnPlaySoundListener([&](const std::string& s) { sounds.push_back(s); });
    dialogs->defaultButtonDescs.clear();
    GeneralDialog* plain = ShowGeneral({ButtonType::YES, ButtonType::NO, ButtonType::NA});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(TextOf(ButtonOf(plain, ButtonType::YES)), "Yes");
    EXPECT_EQ(TextOf(ButtonOf(plain, ButtonType::NO)), "No");
    EXPECT_EQ(TextOf(ButtonOf(plain, ButtonType::NA)), "N/A");
    WaitForAnimation();
    TapOn(ButtonOf(plain, ButtonType::YES)->gameObject());
    WaitForAnimation();
    EXPECT_TRUE(sounds.empty()) << "no sound name, no sound";

    GameSetting setting;
    setting.DefaultButtonDescList = {{ButtonType::YES, "", "", "SE_first"},
                                     {ButtonType::YES, "", "", "SE_second"},
                                     {ButtonType::NO, "", "Nope", ""}};
    dialogs->SetupGameSetting(&setting);
    GeneralDialog* described = ShowGeneral({ButtonType::YES, ButtonType::NO});
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(TextOf(ButtonOf(described, ButtonType::NO)), "Nope");
    WaitForAnimation();
    TapOn(ButtonOf(described, ButtonType::YES)->gameObject());
    EXPECT_EQ(sounds, std::vector<std::string>{"SE_second"});
}

TEST_F(DialogManagerTest, TheGamesDialogButtonsClick) {
    SoundManager* sound = SoundManager::Instance();
    GeneralDialog* dialog = ShowGeneral({ButtonType::YES});
    ASSERT_NE(dialog, nullptr);
    WaitForAnimation();
    sound->ClearPlayHistory();
    TapOn(ButtonOf(dialog, ButtonType::YES)->gameObject());
    EXPECT_TRUE(sound->WasPlayed<template_::SEContainer>("SE_001"));
}

TEST_F(DialogManagerTest, LookupByClassTakesTheExactClassFromTheFirstCollectionThatHasIt) {
    struct NoticeDialog : GeneralDialog {};
    EXPECT_EQ(dialogs->Show<NoticeDialog>("", "", {}, {}), nullptr) << "no template of the class";

    auto customOnly = std::make_shared<DialogContainer>();
    customOnly->ContainerName = "CustomOnly";
    for (const ClassTemplate& t : MakeResidentDialogContainer()->Templates)
        if (t.type == typeid(template_::CustomDialog)) customOnly->Templates.push_back(t);
    dialogs->dialogContainers = {customOnly};
    EXPECT_EQ(dialogs->Show<GeneralDialog>("", "", {}, {}), nullptr) << "a subclass does not match";
    auto* custom = dialogs->Show<template_::CustomDialog>("", "", {}, {});
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(dialogs->Get<template_::CustomDialog>(), custom);
    EXPECT_EQ(dialogs->Get<GeneralDialog>(), nullptr);
}

TEST_F(DialogManagerTest, ShowByTemplateCallsTheEnterCompleteEventOnceOpen) {
    const ClassTemplate* t = MakeResidentDialogContainer()->Find(typeid(GeneralDialog));
    ASSERT_NE(t, nullptr);
    int entered = 0;
    GeneralDialog* dialog = dialogs->Show<GeneralDialog>(
        t->build, "", "", {}, [&] { ++entered; }, Kinds{ButtonType::YES});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(entered, 0);
    WaitForAnimation();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(dialog->IsOpened());
}

TEST_F(DialogManagerTest, AddRefusesATakenNameAndRemoveTakesTheFirstOfIt) {
    auto a = std::make_shared<DialogContainer>();
    a->ContainerName = "Extra";
    auto b = std::make_shared<DialogContainer>();
    b->ContainerName = "Extra";
    dialogs->dialogContainers.clear();
    EXPECT_TRUE(dialogs->Add(a));
    EXPECT_FALSE(dialogs->Add(b));
    EXPECT_EQ(dialogs->dialogContainers.size(), 1u);
    dialogs->dialogContainers.push_back(b);  // listed twice by hand
    dialogs->Remove("Extra");
    ASSERT_EQ(dialogs->dialogContainers.size(), 1u);
    EXPECT_EQ(dialogs->dialogContainers[0], b);
    dialogs->Remove("Missing");
    EXPECT_EQ(dialogs->dialogContainers.size(), 1u);
}

TEST_F(DialogManagerTest, SortPutsHigherOrdersAboveAndUnkeyedChildrenAboveAll) {
    engine::Transform& canvas = dialogs->DialogCanvas()->transform();
    auto child = [&](const char* name) {
        engine::GameObject* o = engine::CreateGameObject(name, &canvas);
        o->AddComponent<engine::RectTransform>();
        return o;
    };
    engine::GameObject* plain = child("Plain");
    engine::GameObject* five = child("Five");
    five->AddComponent<GeneralDialog>()->displayOrder = 5;
    engine::GameObject* zero = child("Zero");
    zero->AddComponent<GeneralDialog>()->displayOrder = 0;
    engine::GameObject* overlay = child("Overlay");
    overlay->AddComponent<GeneralDialog>()->displayOrder = 9;
    overlay->AddComponent<OverlayObject>()->DisplayOrder = 3;  // the overlay's order wins
    Step();
    dialogs->SortInDisplayOrder();
    // Later children are drawn over earlier ones.
    EXPECT_EQ(zero->transform.GetSiblingIndex(), 0);
    EXPECT_EQ(overlay->transform.GetSiblingIndex(), 1);
    EXPECT_EQ(five->transform.GetSiblingIndex(), 2);
    EXPECT_EQ(plain->transform.GetSiblingIndex(), 3);
}

TEST_F(DialogManagerTest, HookMovesATreeOntoTheCanvasWithItsLayer) {
    engine::GameObject* panel = engine::CreateGameObject("Panel");
    engine::GameObject* inner = engine::CreateGameObject("Inner", &panel->transform);
    panel->transform.localPosition = {5, 6, 0};
    dialogs->HookDialogCanvas(panel);
    const int layer = dialogs->DialogCanvas()->gameObject().GetLayer();
    EXPECT_NE(layer, 0);
    EXPECT_EQ(panel->GetParent(), &dialogs->DialogCanvas()->gameObject());
    EXPECT_EQ(inner->GetLayer(), layer);
    EXPECT_EQ(panel->transform.localPosition, glm::vec3(5, 6, 0)) << "local placement kept";
    engine::GameObject* other = engine::CreateGameObject("Other");
    dialogs->HookDialogCanvas(other, false);
    EXPECT_EQ(other->GetLayer(), 0);
}

}  // namespace
