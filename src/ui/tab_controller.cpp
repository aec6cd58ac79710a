/*
 * Start puts a click listener on each tab's button and sets the first look from the pages that are
 * already active. A click then goes through Select, which switches pages and tab looks together.
 * No selected index is stored: the pages' own active flags are the record of the choice.
 */
#include "ui/tab_controller.h"

#include "engine/core/game_object.h"

namespace app_system {

// isEnabled means the tab can be picked, so false gives the selected look. Without a selectedTab
// the button stays visible and only stops taking clicks.
void TabController::TabContent::SetTabInteractable(bool isEnabled) const {
    engine::Button* button = tabButton.Get();
    if (button) button->interactable = isEnabled;
    if (engine::RectTransform* selected = selectedTab.Get()) {
        selected->gameObject().SetActive(!isEnabled);
        if (button) button->gameObject().SetActive(isEnabled);
    }
}

void TabController::Start() {
    if (!tabContents) return;
    engine::Ref<TabController> self(this);
    for (size_t i = 0; i < tabContents->size(); ++i) {
        const TabContent& tab = (*tabContents)[i];
        engine::RectTransform* page = tab.targetContent.Get();
        // A page shown from the start marks its tab as the selected one.
        tab.SetTabInteractable(!(page && page->gameObject().ActiveSelf()));
        if (engine::Button* button = tab.tabButton.Get())
            button->onClick.AddListener([self, i] {
                if (TabController* c = self.Get()) c->Select(i);
            });
    }
}

void TabController::Select(size_t index) {
    if (!tabContents || index >= tabContents->size()) return;
    for (const TabContent& tab : *tabContents)
        if (engine::RectTransform* page = tab.targetContent.Get())
            page->gameObject().SetActive(false);
    // Shown after the hiding loop, so a page shared by two tabs still ends up visible.
    if (engine::RectTransform* page = (*tabContents)[index].targetContent.Get())
        page->gameObject().SetActive(true);
    for (const TabContent& tab : *tabContents) tab.SetTabInteractable(true);
    (*tabContents)[index].SetTabInteractable(false);
}

}  // namespace app_system
