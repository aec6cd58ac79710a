#include "engine/sequence/sequence.h"

#include <exception>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    SequenceRecord* rec = p.record;
    if (p.continuation && rec && !rec->stopped) {
        rec->leaf = p.continuation;
        return p.continuation;
    }
    if (rec && !p.continuation) rec->done = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    // A throwing sequence stops as a whole, like one that was stopped.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    } catch (...) {
        Log::Exception("unknown exception in a sequence");
    }
    if (record) record->stopped = true;
}

std::coroutine_handle<> Sequence::Awaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    auto typed = std::coroutine_handle<promise_type>::from_address(parent.address());
    SequenceRecord* rec = typed.promise().record;
    child.promise().record = rec;
    child.promise().continuation = parent;
    if (rec) rec->leaf = child;
    return child;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    SequenceRecord* rec = h.promise().record;
    if (!rec) return;
    World& world = World::Current();
    rec->leaf = h;
    rec->kind = kind;
    rec->startFrame = world.time.frameCount;
    switch (kind) {
        case WaitKind::Frames:
            rec->readyFrame = world.time.frameCount + static_cast<int>(amount);
            break;
        case WaitKind::Seconds:
            rec->readyTime = world.time.time + amount;
            break;
        case WaitKind::SecondsRealtime:
            rec->readyTime = world.time.unscaledTime + amount;
            break;
        case WaitKind::Until:
            rec->condition = std::move(condition);
            break;
        case WaitKind::Custom:
            rec->custom = custom;
            break;
        default:
            break;
    }
}

}  // namespace engine
