#include "engine/input/input.h"

#include "engine/core/world.h"

namespace engine {

void InputState::BeginFrame() {
    down = false;
    up = false;
    size_t used = 0;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    for (; used < pending.size(); ++used) {
        const PointerEvent& e = pending[used];
        if (e.type == PointerEvent::Type::Down) {
            // A press after a release in the same frame waits for the next one.
            if (releasedThisFrame) break;
            if (!held) {
                down = true;
                held = true;
                pressedThisFrame = true;
            }
        } else if (e.type == PointerEvent::Type::Up) {
            // A release right after a press shows on the next frame, so that
            // every tap is seen as held for at least one frame.
            if (pressedThisFrame) break;
            if (held) {
                up = true;
                held = false;
                releasedThisFrame = true;
            }
        }
        position = e.position;
    }
    pending.erase(pending.begin(), pending.begin() + used);
}

namespace {
InputState& I() {
    return World::Current().input;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && I().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && I().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && I().up;
}
glm::vec2 Input::MousePosition() {
    return I().position;
}
bool Input::TouchSupported() {
    return I().touchSupported;
}
bool Input::MultiTouchEnabled() {
    return I().multiTouchEnabled;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    I().multiTouchEnabled = enabled;
}

void ScriptedPointer::Press(glm::vec2 p) {
    I().pending.push_back({PointerEvent::Type::Down, p});
}
void ScriptedPointer::MoveTo(glm::vec2 p) {
    I().pending.push_back({PointerEvent::Type::Move, p});
}
void ScriptedPointer::Release() {
    auto& in = I();
    glm::vec2 p = in.pending.empty() ? in.position : in.pending.back().position;
    in.pending.push_back({PointerEvent::Type::Up, p});
}
void ScriptedPointer::Release(glm::vec2 p) {
    I().pending.push_back({PointerEvent::Type::Up, p});
}

namespace {
ScreenState& S() {
    return World::Current().screen;
}
}  // namespace

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}
float Screen::Dpi() {
    return S().dpi;
}
bool Screen::FullScreen() {
    return S().fullScreen;
}
ScreenRect Screen::SafeArea() {
    const ScreenState& s = S();
    if (s.safeArea.width <= 0 || s.safeArea.height <= 0)
        return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    return s.safeArea;
}
void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    auto& s = S();
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    (void)refreshRate;
}

}  // namespace engine
