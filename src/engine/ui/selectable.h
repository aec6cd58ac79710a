#pragma once
// Base of the controls (buttons, toggles): the interactable flag, the pressed
// state, and the colour look of the target graphic (normal, pressed, disabled).
// A control reacts only when it is enabled on an active object, interactable
// itself, and every canvas group above it allows interaction.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/color.h"
#include "engine/ui/event_data.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // found on the same object at creation when not set

    bool IsInteractable() const;
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed_ && inside_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  protected:
    void UpdateLook();

  private:
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace engine
