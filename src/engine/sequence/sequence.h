#pragma once
// Timed sequences: C++20 coroutines that the world resumes once per frame.
//
//   Sequence Blink(Image* image) {
//       image->SetVisible(false);
//       co_await WaitSeconds(0.2f);
//       image->SetVisible(true);
//   }
//   component.StartSequence(Blink(image));   // first step runs now
//
// A Sequence starts suspended and runs only when started on an owner component
// or awaited by another sequence (the nested one runs at once and the outer one
// continues as soon as it ends). A stopped sequence is destroyed where it
// waits and never runs another step.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/sequence/coroutine.h"

namespace engine {

struct SequenceRecord;

// What a suspended sequence is waiting for.
enum class WaitKind { None, Frames, Seconds, SecondsRealtime, EndOfFrame, Until, Custom };

// Base of wait conditions polled once per frame (see WaitForAnimation).
class CustomWait {
  public:
    CustomWait() = default;
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;
};

class Sequence {
  public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        std::coroutine_handle<> continuation;  // the sequence awaiting this one
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            FinalAwaiter() {}
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence runs it nested in the awaiting one.
    struct Awaiter {
        explicit Awaiter(Handle h) : child(h) {}
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
        Handle child;
        SequenceRecord* record = nullptr;
    };
    Awaiter operator co_await() && { return Awaiter(handle_); }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Handle of a started sequence; empty when the sequence already finished
// inside its start call.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// The awaitable wait conditions. Each has a user-provided constructor on purpose.
struct WaitAwaiter {
    WaitAwaiter(WaitKind kind, double amount) : kind(kind), amount(amount) {}
    WaitAwaiter(std::function<bool()> cond) : kind(WaitKind::Until), condition(std::move(cond)) {}
    WaitAwaiter(CustomWait* custom) : kind(WaitKind::Custom), custom(custom) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}

    WaitKind kind;
    double amount = 0;
    std::function<bool()> condition;
    CustomWait* custom = nullptr;
};

// Resumes on the first frame at which this many seconds of scaled game time
// have passed (never in the same frame).
inline WaitAwaiter WaitSeconds(float seconds) {
    return {WaitKind::Seconds, seconds};
}
// The same in unscaled time.
inline WaitAwaiter WaitSecondsRealtime(float seconds) {
    return {WaitKind::SecondsRealtime, seconds};
}
// Resumes during frame (current + frames); NextFrame is WaitFrames(1).
inline WaitAwaiter WaitFrames(int frames) {
    return {WaitKind::Frames, double(frames)};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::Frames, 1.0};
}
// Resumes at the end of the current frame, after rendering.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0};
}
// Polls the condition once per frame from the next frame on; resumes when true.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return WaitAwaiter(std::move(condition));
}
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitAwaiter([c = std::move(condition)] { return !c(); });
}
// Polls KeepWaiting() once per frame from the next frame on. The condition
// object must outlive the wait (a temporary in the co_await expression does).
inline WaitAwaiter operator co_await(CustomWait&& wait) {
    return WaitAwaiter(&wait);
}
inline WaitAwaiter operator co_await(CustomWait& wait) {
    return WaitAwaiter(&wait);
}

}  // namespace engine
