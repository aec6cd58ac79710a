#pragma once
// The primary pointer: mouse button 0 on the desktop, the first touch on a
// phone, or the scripted pointer of tests and the built-in player. Positions
// are screen pixels with the origin at the bottom-left corner (y grows up).
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    glm::vec2 position;  // bottom-left origin, pixels
};

struct InputState {
    // Filled by the platform (or the scripted pointer) between frames.
    std::vector<PointerEvent> pending;
    // Snapshot of the frame being run.
    bool down = false;  // went down this frame
    bool held = false;
    bool up = false;  // went up this frame
    glm::vec2 position{0.0f};
    bool touchSupported = false;
    bool multiTouchEnabled = true;

    // Applies the pending events: one frame sees at most one press and one release.
    void BeginFrame();
};

class Input {
  public:
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static glm::vec2 MousePosition();
    static bool TouchSupported();
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

// Drives the primary pointer from code: tests and the built-in player use it
// exactly as a finger would.
class ScriptedPointer {
  public:
    static void Press(glm::vec2 position);
    static void MoveTo(glm::vec2 position);
    static void Release();
    static void Release(glm::vec2 position);
};

// A rectangle of the screen in pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    bool fullScreen = false;
    bool focused = true;
    // The part of the screen clear of notches and rounded corners, as the
    // device reports it; empty (the default) means the whole screen.
    ScreenRect safeArea;
};

class Screen {
  public:
    static int Width();
    static int Height();
    static float Dpi();
    static bool FullScreen();
    // The safe area in pixels; the whole screen when the device reports none.
    static ScreenRect SafeArea();
    // Asks the platform for a new size; headless it takes effect at once.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate);
};

}  // namespace engine
