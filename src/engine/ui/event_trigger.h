#pragma once
// Calls back on pointer events of its object: a list of entries, each an
// event kind and a callback. Like any handler it receives every pointer event
// kind it implements, so it takes all of them for its object.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds an entry with one run-time listener; returns the entry's index.
    size_t AddEntry(EventTriggerType type, std::function<void(PointerEventData&)> callback);

    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Fire(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

  private:
    void Fire(EventTriggerType type, PointerEventData& eventData);
};

}  // namespace engine
