#include "core/records/save_failure.h"

namespace template_ {

namespace {
std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void SetSaveFailureListener(std::function<void()> listener) {
    Listener() = std::move(listener);
}

void ReportSaveFailure() {
    // A copy: the listener may replace itself.
    if (const std::function<void()> listener = Listener()) listener();
}

}  // namespace template_
