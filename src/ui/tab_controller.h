#pragma once
// A row of tab buttons, each showing its page and hiding the others. The
// selected tab's button is not interactable and, where the tab has one, its
// "selected" look is shown in place of the button.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace app_system {

class TabController : public engine::Component {
  public:
    struct TabContent {
        engine::Ref<engine::Button> tabButton;
        engine::Ref<engine::RectTransform> targetContent;
        engine::Ref<engine::RectTransform> selectedTab;  // may be absent

        void SetTabInteractable(bool isEnabled) const;
    };

    std::optional<std::vector<TabContent>> tabContents;

    void Start() override;

  private:
    void Select(size_t index);
};

}  // namespace app_system
