#pragma once
// The dialog service: builds modal dialogs from registered template
// collections on its own canvas, wires every button to the caller's callback,
// runs the dialogs' opening and closing, and keeps the stacking order of
// everything on that canvas. At most one dialog per dialog class is
// registered; a dialog stops being registered when its closing starts.
//
//   DialogManager::Instance()->Show<GeneralDialog>("Caption", "Message",
//       [](ButtonType t) { /* closed by t */ }, {ButtonType::YES, ButtonType::NO});
//
// Configured at every scene load from the settings asset: the resident dialog
// collection (listed once however often it comes) and the default button
// descriptions (caption and click sound of each button kind).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app_system/component_singleton.h"
#include "core/base/dialog_button_desc.h"
#include "core/base/i_game_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "ui/button_content.h"
#include "ui/dialog_container.h"
#include "ui/general_dialog.h"

class DialogManager : public app_system::ComponentSingleton<DialogManager>, public IGameRegistry {
  public:
    using ButtonType = ::ButtonType;
    using ButtonDesc = ::ButtonDesc;
    using ButtonContent = ::ButtonContent;
    using ButtonListener = std::function<void(ButtonType)>;

    // The canvas that hosts the dialogs; its object also carries a canvas group.
    engine::Ref<engine::Canvas> dialogCanvas;
    std::map<std::type_index, engine::Ref<GeneralDialog>> dialogObjects;
    std::function<void(const std::string&)> defaultOnPlaySoundListener;
    std::vector<std::shared_ptr<DialogContainer>> dialogContainers;
    std::map<ButtonType, ButtonDesc> defaultButtonDescs;
    // While it holds anything, every Show uses these kinds instead of the
    // caller's; emptied after each click routed to a caller.
    std::vector<ButtonType> ForceButtonTypes;
    bool IsDisplayChangeButton = false;  // read by nothing

    engine::Canvas* DialogCanvas() const { return dialogCanvas.Get(); }
    // The text id of a kind's caption where no description gives one: the
    // kind's display label ("Yes", "No", "N/A") in the player's language.
    static const char* ButtonTextId(ButtonType kind);

    void SetupGameSetting(GameSetting* gameSetting) override;
    void Shutdown() override {}

    // Moves `dialog` under the dialog canvas, keeping its local placement;
    // with isChangeLayer its tree first takes the canvas's layer. Neither
    // registers nor sorts.
    void HookDialogCanvas(engine::GameObject* dialog, bool isChangeLayer = true);
    void SetDefaultOnPlaySoundListener(std::function<void(const std::string&)> listener) {
        defaultOnPlaySoundListener = std::move(listener);
    }

    // The dialog of class T from the first registered collection that has
    // one; nothing when none has, or when a dialog of T is still registered.
    template <class T>
    T* Show(const std::string& caption, const std::string& message,
            ButtonListener onCompleteListener, std::vector<ButtonType> buttonTypes) {
        const ClassTemplate* t = template_list::Find(dialogContainers, typeid(T));
        if (!t) return nullptr;
        return Show<T>(t->build, caption, message, std::move(onCompleteListener),
                       std::move(buttonTypes));
    }
    // From a template that builds a T (exactly).
    template <class T>
    T* Show(const engine::Prefab& dialogTemplate, const std::string& caption,
            const std::string& message, ButtonListener onCompleteListener,
            std::vector<ButtonType> buttonTypes) {
        return Show<T>(dialogTemplate, caption, message, std::move(onCompleteListener), {},
                       std::move(buttonTypes));
    }
    template <class T>
    T* Show(const engine::Prefab& dialogTemplate, const std::string& caption,
            const std::string& message, ButtonListener onCompleteListener,
            std::function<void()> enterAnimationCompleteEvent,
            std::vector<ButtonType> buttonTypes) {
        return static_cast<T*>(
            ShowDialog(typeid(T), dialogTemplate, caption, message, std::move(onCompleteListener),
                       std::move(enterAnimationCompleteEvent), std::move(buttonTypes)));
    }

    // Closes `dialog` (unregistering it at once), then calls onCompleteListener
    // and removes it; without a dialog only the callback runs.
    template <class T>
    void Dismiss(T* dialog, std::function<void()> onCompleteListener = {}) {
        DismissDialog(dialog, std::move(onCompleteListener));
    }
    // The live dialog registered under T, or nothing.
    template <class T>
    T* Get() {
        return static_cast<T*>(LiveDialog(typeid(T)));
    }

    // False (and no change) when a collection of that name is registered.
    bool Add(std::shared_ptr<DialogContainer> dialogContainer) {
        return template_list::Add(dialogContainers, std::move(dialogContainer));
    }
    void Remove(const std::string& containerName) {
        template_list::Remove(dialogContainers, containerName);
    }

    // Orders the dialogs and overlays on the dialog canvas by display order.
    void SortInDisplayOrder();

  private:
    GeneralDialog* ShowDialog(std::type_index type, const engine::Prefab& dialogTemplate,
                              const std::string& caption, const std::string& message,
                              ButtonListener onCompleteListener,
                              std::function<void()> enterAnimationCompleteEvent,
                              std::vector<ButtonType> buttonTypes);
    void DismissDialog(GeneralDialog* dialog, std::function<void()> onCompleteListener);
    void OnButtonClicked(engine::Ref<GeneralDialog> dialog, ButtonType type,
                         const ButtonListener& onCompleteListener);
    GeneralDialog* LiveDialog(std::type_index type);
    void Unregister(GeneralDialog& dialog);
    void Close(GeneralDialog& dialog, std::function<void()> then);
};
