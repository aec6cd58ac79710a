#pragma once
// The web page the browser build runs in. The SDL back-end asks it how big
// the game's canvas should be; the app asks whether its options came from the
// page's address. Outside a browser there is no page: InBrowser() is false
// and the size is 0 × 0.
namespace engine {

struct PageArea {
    int width = 0;  // CSS pixels (the canvas has devicePixelRatio times as many)
    int height = 0;
    int pageWidth = 0;  // the page's whole width, CSS pixels
};

bool InBrowser();
// The canvas's area on the page: the whole window when it is upright (a phone
// held in portrait), else the tallest portrait column that fits (a desktop
// browser or a phone turned sideways), 9 : 16.
PageArea GameArea();

// The device's safe-area insets (env(safe-area-inset-*): notches, rounded
// corners, the home bar) in CSS pixels, as the page last read them; all 0
// outside a browser or on a screen without them.
struct PageInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};
PageInsets SafeInsets();

// True while the page shows its "turn your phone upright" screen (a phone
// held sideways): the game pauses under it.
bool HeldSideways();

// Tells the page, once, that a frame of the game (one a camera drew) is on
// its canvas: the page shows the canvas and then takes its loading picture
// away, so the one gives way to the other without a flash. Nothing outside
// a browser.
void TellPageFrameShown();

}  // namespace engine
