/*
 * Pointer gestures and trace text shared by the strategies. Nothing is remembered here: the frame
 * counters belong to the caller and are passed by reference, so a new visit must bring counters
 * starting at zero.
 */
#include "autoplay/auto_play_helpers.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace auto_play {

glm::vec2 ScreenCentre() {
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
}

void Tap(glm::vec2 at) {
    engine::ScriptedPointer::Press(at);
    engine::ScriptedPointer::Release(at);
}

// `c` must sit on an object that has a RectTransform.
glm::vec2 CentreOf(engine::Component* c) {
    auto* rect = c->gameObject().GetComponent<engine::RectTransform>();
    engine::Rect r = rect->GetScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

void TapStartScreen(int& waitFrames) {
    if (++waitFrames % 20 == 0) Tap(ScreenCentre());
}

bool TapResultScreen(engine::GameObject* resultRoot, int& resultFrames) {
    // The counter stands still while the root is hidden. Testing for exactly 30 gives one tap per
    // counter, since frame 31 and later no longer match.
    if (resultRoot && resultRoot->ActiveSelf() && ++resultFrames == 30) {
        Tap(ScreenCentre());
        return true;
    }
    return false;
}

std::string TraceNumbers(std::initializer_list<float> values) {
    std::string out;
    char buffer[32];
    for (float v : values) {
        std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
        if (!out.empty()) out += ' ';
        out += buffer;
    }
    return out;
}

}  // namespace auto_play
