/*
 * Runs the callbacks whose kind matches the event, in list order, including matching entries
 * appended during the run.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

size_t EventTrigger::AddEntry(EventTriggerType type,
                              std::function<void(PointerEventData&)> callback) {
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
    triggers.push_back(std::move(entry));
    return triggers.size() - 1;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& eventData) {
    // By index: a callback may add entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        // Copied because adding entries can reallocate the vector and destroy the callback while
        // it runs.
        const UIEvent<PointerEventData&> callback = triggers[i].callback;
        callback.Invoke(eventData);
    }
}

}  // namespace engine
