#include "ui/dialog_manager.h"

#include <algorithm>

#include "app_system/scene_object_helper.h"
#include "core/base/game_setting.h"
#include "engine/assets/string_table.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "ui/display_order.h"
#include "ui/overlay_object.h"

namespace {

bool IsLive(const GeneralDialog* dialog) {
    return dialog && !dialog->IsDestroying() && !dialog->gameObject().IsDestroying();
}

}  // namespace

const char* DialogManager::ButtonTextId(ButtonType kind) {
    switch (kind) {
        case ButtonType::YES:
            return "dialog.button.yes";
        case ButtonType::NO:
            return "dialog.button.no";
        case ButtonType::NA:
            break;
    }
    return "dialog.button.na";
}

void DialogManager::SetupGameSetting(GameSetting* gameSetting) {
    if (!gameSetting) return;
    // Every scene load passes the resident collection again: it is listed once.
    template_list::AddOnce(dialogContainers, gameSetting->ResidentialDialogAsset);
    for (const ButtonDesc& desc : gameSetting->DefaultButtonDescList)
        defaultButtonDescs[desc.ButtonType] = desc;
}

void DialogManager::HookDialogCanvas(engine::GameObject* dialog, bool isChangeLayer) {
    engine::Canvas* canvas = dialogCanvas.Get();
    if (!dialog || !canvas) return;
    if (isChangeLayer)
        app_system::SceneObjectHelper::SetLayerRecursively(dialog, canvas->gameObject().GetLayer());
    dialog->transform.SetParent(&canvas->transform(), false);
}

GeneralDialog* DialogManager::LiveDialog(std::type_index type) {
    auto it = dialogObjects.find(type);
    if (it == dialogObjects.end()) return nullptr;
    GeneralDialog* dialog = it->second.Get();
    // A dialog removed by someone else (its own Dismiss, a destroyed canvas)
    // no longer holds its class.
    if (!IsLive(dialog)) {
        dialogObjects.erase(it);
        return nullptr;
    }
    return dialog;
}

void DialogManager::Unregister(GeneralDialog& dialog) {
    // Only the entry of this very dialog: an older one of the class that is
    // still closing must not unregister the one shown after it.
    auto it = dialogObjects.find(typeid(dialog));
    if (it != dialogObjects.end() && (it->second.Get() == &dialog || !IsLive(it->second.Get())))
        dialogObjects.erase(it);
}

GeneralDialog* DialogManager::ShowDialog(std::type_index type, const engine::Prefab& dialogTemplate,
                                         const std::string& caption, const std::string& message,
                                         ButtonListener onCompleteListener,
                                         std::function<void()> enterAnimationCompleteEvent,
                                         std::vector<ButtonType> buttonTypes) {
    if (LiveDialog(type)) return nullptr;
    engine::Canvas* canvas = dialogCanvas.Get();
    if (!canvas || !dialogTemplate) return nullptr;
    if (auto* group = canvas->gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;

    engine::GameObject* root = engine::Instantiate(dialogTemplate, &canvas->transform());
    GeneralDialog* dialog = root ? root->GetComponent<GeneralDialog>() : nullptr;
    if (!dialog || std::type_index(typeid(*dialog)) != type) {
        engine::Log::Error("Dialog template does not build the dialog class asked for");
        if (root) engine::Destroy(root);
        return nullptr;
    }
    SortInDisplayOrder();
    dialog->SetCaption(caption);
    dialog->SetMessage(message);
    if (!ForceButtonTypes.empty()) buttonTypes = ForceButtonTypes;
    dialog->SetEnabledButton(buttonTypes);
    dialog->SetExitButtonTypes(buttonTypes);
    const engine::Ref<GeneralDialog> ref(dialog);
    const engine::Ref<DialogManager> self(this);
    dialog->SetOnClickListener([self, ref, onCompleteListener](ButtonType t) {
        if (DialogManager* service = self.Get())
            service->OnButtonClicked(ref, t, onCompleteListener);
    });
    for (ButtonType kind : buttonTypes) {
        std::string label, sound;
        if (auto it = defaultButtonDescs.find(kind); it != defaultButtonDescs.end()) {
            label = it->second.LocalTexLabel;
            sound = it->second.SoundName;
        }
        if (label.empty()) label = engine::Tr(ButtonTextId(kind));
        dialog->SetButtonText(kind, label);
        if (!sound.empty()) dialog->SetButtonSound(kind, sound);
    }
    if (defaultOnPlaySoundListener) dialog->SetOnPlaySoundListener(defaultOnPlaySoundListener);
    dialogObjects[type] = ref;
    dialog->enterAnimationCompleteEvent = std::move(enterAnimationCompleteEvent);
    StartSequence(dialog->EnterAnimation());
    return dialog;
}

void DialogManager::OnButtonClicked(engine::Ref<GeneralDialog> ref, ButtonType type,
                                    const ButtonListener& onCompleteListener) {
    GeneralDialog* dialog = ref.Get();
    if (!IsLive(dialog)) return;
    const auto& exits = dialog->ExitButtonTypes();
    const bool closes = exits && std::find(exits->begin(), exits->end(), type) != exits->end();
    if (!closes) {
        // A shown kind that no longer closes (the caller changed the exit
        // kinds): report it, keep the dialog open.
        if (onCompleteListener) onCompleteListener(type);
        ForceButtonTypes.clear();
        return;
    }
    Unregister(*dialog);
    const engine::Ref<DialogManager> self(this);
    Close(*dialog, [self, type, onCompleteListener] {
        if (onCompleteListener) onCompleteListener(type);
        if (DialogManager* service = self.Get()) service->ForceButtonTypes.clear();
    });
}

void DialogManager::DismissDialog(GeneralDialog* dialog, std::function<void()> onCompleteListener) {
    if (!IsLive(dialog)) {
        if (onCompleteListener) onCompleteListener();
        return;
    }
    Unregister(*dialog);
    Close(*dialog, std::move(onCompleteListener));
}

void DialogManager::Close(GeneralDialog& dialog, std::function<void()> then) {
    const engine::Ref<engine::GameObject> root(&dialog.gameObject());
    StartSequence(dialog.ExitAnimation([root, then = std::move(then)] {
        if (then) then();
        if (engine::GameObject* o = root.Get()) engine::Destroy(o);
    }));
}

void DialogManager::SortInDisplayOrder() {
    engine::Canvas* canvas = dialogCanvas.Get();
    if (!canvas) return;
    engine::GameObject& root = canvas->gameObject();
    // Dialogs first, then overlays; an object with both takes the overlay's
    // order but keeps its place in the list.
    std::vector<std::pair<engine::GameObject*, int>> entries;
    auto put = [&](engine::GameObject* object, int order) {
        for (auto& e : entries)
            if (e.first == object) {
                e.second = order;
                return;
            }
        entries.emplace_back(object, order);
    };
    for (GeneralDialog* d : root.GetComponentsInChildren<GeneralDialog>())
        if (&d->gameObject() != &root) put(&d->gameObject(), d->displayOrder);
    for (OverlayObject* o : root.GetComponentsInChildren<OverlayObject>())
        if (&o->gameObject() != &root) put(&o->gameObject(), o->DisplayOrder);
    display_order::Stack(canvas->transform(), std::move(entries));
}
