// The floor for whole-process start-up times: a bare SDL2 program that starts
// SDL's event loop, pumps it once and quits. bench/boot_time.sh runs it side
// by side with the game's headless boot to its first "Title" frame.
#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Quit();
    return 0;
}
