#pragma once
// The component at the root of every dialog: caption, message, typed
// buttons, and the "Open"/"Close" animations of its state machine.
//
// A click on any of its buttons goes to one listener (SetOnClickListener),
// then requests the sound registered for the button's kind. While an
// animation plays, the nearest canvas group above the dialog stops pointer
// events (the dialog's own buttons included); IsOpened turns true once the
// opening has played to its end.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/dialog_button_desc.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/label.h"
#include "ui/button_content.h"

class GeneralDialog : public engine::Component {
  public:
    engine::Ref<engine::Label> captionText;
    engine::Ref<engine::RichLabel> captionRichLabel;
    engine::Ref<engine::Label> messageText;
    engine::Ref<engine::RichLabel> messageRichLabel;
    std::vector<ButtonContent> buttonContents;
    engine::Ref<engine::Animator> dialogStateMachine;  // states "Open" and "Close" on layer 0
    std::function<void()> enterAnimationCompleteEvent;
    int displayOrder = 0;

    static const int ANIM_HASH_OPEN;
    static const int ANIM_HASH_CLOSE;

    // The kinds whose click closes the dialog; empty until set.
    const std::optional<std::vector<ButtonType>>& ExitButtonTypes() const {
        return exitButtonTypes_;
    }
    bool IsOpened() const { return isOpened_; }

    GeneralDialog* SetCaption(const std::string& caption);
    GeneralDialog* SetMessage(const std::string& message);
    GeneralDialog* SetExitButtonTypes(std::vector<ButtonType> exitButtonTypes);
    // Hides the buttons of kinds not listed; never shows a hidden one again.
    GeneralDialog* SetEnabledButton(const std::vector<ButtonType>& buttonTypes);
    // Replaces the click handlers added at run time on every button.
    GeneralDialog* SetOnClickListener(std::function<void(ButtonType)> onClickListener);
    GeneralDialog* SetButtonText(ButtonType buttonType, const std::string& text);
    GeneralDialog* SetButtonSound(ButtonType buttonType, const std::string& soundName);
    void SetOnPlaySoundListener(std::function<void(const std::string&)> onPlaySoundListener);
    void Dismiss();
    void SetDisplayOrder(int order) { displayOrder = order; }
    int DisplayOrder() const { return displayOrder; }
    // A copy of the first entry of that kind, or an entry of kind YES without a button.
    ButtonContent GetButtonContent(ButtonType buttonType) const;
    void UpdateTex() {}
    void ReleaseTex() {}

    // Timed sequences for the caller to run.
    virtual engine::Sequence EnterAnimation();
    virtual engine::Sequence ExitAnimation(std::function<void()> onCompleteListener);

    void Awake() override;

  private:
    static engine::Sequence Enter(engine::Ref<GeneralDialog> self);
    static engine::Sequence Exit(engine::Ref<GeneralDialog> self,
                                 std::function<void()> onCompleteListener);
    void OnButtonClicked(ButtonType type, const std::function<void(ButtonType)>& listener);

    std::optional<std::vector<ButtonType>> exitButtonTypes_;
    std::map<ButtonType, std::string> buttnonSounds;
    std::function<void(const std::string&)> onPlaySoundListener;
    bool isOpened_ = false;
};
