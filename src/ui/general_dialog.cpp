#include "ui/general_dialog.h"

#include <algorithm>

#include "app_system/wait_for_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "ui/graphic_cast.h"
#include "ui/unsafe_area_anchor.h"

const int GeneralDialog::ANIM_HASH_OPEN = engine::Animator::StringToHash("Open");
const int GeneralDialog::ANIM_HASH_CLOSE = engine::Animator::StringToHash("Close");

namespace {

// Stops pointer events under a canvas group while an animation plays. If the
// animation's sequence is stopped halfway, its frame goes and this lets the
// events through again: a dialog removed while opening never leaves the
// screen dead to touch.
class InputBlock {
  public:
    explicit InputBlock(engine::CanvasGroup* group) : group_(group) {
        if (group) group->blocksRaycasts = false;
    }
    ~InputBlock() { Release(); }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;
    void Release() {
        if (engine::CanvasGroup* g = group_.Get()) g->blocksRaycasts = true;
        group_.Reset();
    }

  private:
    engine::Ref<engine::CanvasGroup> group_;
};

GeneralDialog* Alive(const engine::Ref<GeneralDialog>& ref) {
    GeneralDialog* d = ref.Get();
    return d && !d->gameObject().IsDestroying() ? d : nullptr;
}

}  // namespace

void GeneralDialog::Awake() {
    gameObject().AddComponent<GraphicCast>();
    if (!gameObject().GetComponent<UnsafeAreaAnchor>())
        gameObject().AddComponent<UnsafeAreaAnchor>()->IsSelfOnly = true;
}

GeneralDialog* GeneralDialog::SetCaption(const std::string& caption) {
    if (engine::Label* l = captionText.Get()) l->SetText(caption);
    if (engine::RichLabel* l = captionRichLabel.Get()) l->SetText(caption);
    return this;
}

GeneralDialog* GeneralDialog::SetMessage(const std::string& message) {
    if (engine::Label* l = messageText.Get()) l->SetText(message);
    if (engine::RichLabel* l = messageRichLabel.Get()) l->SetText(message);
    return this;
}

GeneralDialog* GeneralDialog::SetExitButtonTypes(std::vector<ButtonType> exitButtonTypes) {
    exitButtonTypes_ = std::move(exitButtonTypes);
    return this;
}

GeneralDialog* GeneralDialog::SetEnabledButton(const std::vector<ButtonType>& buttonTypes) {
    for (const ButtonContent& content : buttonContents) {
        if (std::find(buttonTypes.begin(), buttonTypes.end(), content.type) != buttonTypes.end())
            continue;
        if (engine::Button* b = content.button.Get()) b->gameObject().SetActive(false);
    }
    return this;
}

GeneralDialog* GeneralDialog::SetOnClickListener(std::function<void(ButtonType)> onClickListener) {
    engine::Ref<GeneralDialog> self(this);
    for (const ButtonContent& content : buttonContents) {
        engine::Button* b = content.button.Get();
        if (!b) continue;
        b->onClick.RemoveAllListeners();
        const ButtonType type = content.type;
        b->onClick.AddListener([self, type, onClickListener] {
            if (GeneralDialog* d = self.Get()) d->OnButtonClicked(type, onClickListener);
        });
    }
    return this;
}

void GeneralDialog::OnButtonClicked(ButtonType type,
                                    const std::function<void(ButtonType)>& listener) {
    engine::Ref<GeneralDialog> self(this);
    if (listener) listener(type);
    // The listener may have closed the dialog; the sound request still stands.
    GeneralDialog* d = self.Get();
    if (!d) return;
    auto it = d->buttnonSounds.find(type);
    if (it != d->buttnonSounds.end() && d->onPlaySoundListener) d->onPlaySoundListener(it->second);
}

GeneralDialog* GeneralDialog::SetButtonText(ButtonType buttonType, const std::string& text) {
    for (const ButtonContent& content : buttonContents) {
        if (content.type != buttonType) continue;
        if (engine::Button* b = content.button.Get()) {
            if (auto* label = b->gameObject().GetComponentInChildren<engine::Label>())
                label->SetText(text);
            else if (auto* rich = b->gameObject().GetComponentInChildren<engine::RichLabel>())
                rich->SetText(text);
        }
        break;  // the first entry of the kind only
    }
    return this;
}

GeneralDialog* GeneralDialog::SetButtonSound(ButtonType buttonType, const std::string& soundName) {
    buttnonSounds[buttonType] = soundName;
    return this;
}

void GeneralDialog::SetOnPlaySoundListener(
    std::function<void(const std::string&)> onPlaySoundListener) {
    this->onPlaySoundListener = std::move(onPlaySoundListener);
}

void GeneralDialog::Dismiss() {
    engine::Destroy(&gameObject());
}

ButtonContent GeneralDialog::GetButtonContent(ButtonType buttonType) const {
    for (const ButtonContent& content : buttonContents)
        if (content.type == buttonType) return content;
    return ButtonContent{};
}

engine::Sequence GeneralDialog::EnterAnimation() {
    return Enter(engine::Ref<GeneralDialog>(this));
}

engine::Sequence GeneralDialog::ExitAnimation(std::function<void()> onCompleteListener) {
    return Exit(engine::Ref<GeneralDialog>(this), std::move(onCompleteListener));
}

engine::Sequence GeneralDialog::Enter(engine::Ref<GeneralDialog> self) {
    GeneralDialog* d = Alive(self);
    if (!d) co_return;
    d->isOpened_ = false;
    const engine::Ref<engine::Animator> stateMachine = d->dialogStateMachine;
    if (engine::Animator* a = stateMachine.Get()) a->Play(ANIM_HASH_OPEN, 0, 0.0f);
    InputBlock block(engine::CanvasGroup::FindNearest(d->gameObject()));
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    {
        app_system::WaitForAnimation wait(stateMachine.Get(), 0);
        co_await wait;
    }
    d = Alive(self);
    if (d && d->enterAnimationCompleteEvent) d->enterAnimationCompleteEvent();
    block.Release();
    if ((d = Alive(self))) d->isOpened_ = true;
}

engine::Sequence GeneralDialog::Exit(engine::Ref<GeneralDialog> self,
                                     std::function<void()> onCompleteListener) {
    GeneralDialog* d = Alive(self);
    if (!d) co_return;
    const engine::Ref<engine::Animator> stateMachine = d->dialogStateMachine;
    if (engine::Animator* a = stateMachine.Get()) a->Play(ANIM_HASH_CLOSE, 0, 0.0f);
    InputBlock block(engine::CanvasGroup::FindNearest(d->gameObject()));
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    {
        app_system::WaitForAnimation wait(stateMachine.Get(), 0);
        co_await wait;
    }
    block.Release();
    if ((d = Alive(self))) d->isOpened_ = false;
    if (onCompleteListener) onCompleteListener();
}
