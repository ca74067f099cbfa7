/*
 * Turns Xlib errors about one window into a flag the game can poll. An Xlib error handler takes no
 * user pointer, so the watched window, its connection and the earlier handler live in file-level
 * variables shared by every instance. Stop takes in late errors before it restores the earlier
 * handler.
 */
#include "engine/sdl/X11WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace engine {

namespace {

XErrorHandler previous = nullptr;
Display* connection = nullptr;
Window watched = 0;
std::atomic<bool> lost{false};

int OnXError(Display* display, XErrorEvent* error) {
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (lost.load() || (gone && error->resourceid == watched)) {
        lost.store(true);
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

}  // namespace

void X11WindowWatch::Start(SDL_Window* window) {
    // Starting again restores the earlier handler first; otherwise OnXError would be saved as
    // previous and call itself without end.
    Stop();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    connection = info.info.x11.display;
    watched = info.info.x11.window;
    lost.store(false);
    previous = XSetErrorHandler(OnXError);
    running_ = true;
}

void X11WindowWatch::Stop() {
    if (!running_) return;
    // Errors arrive after the request that caused them: those of destroying a lost window are taken in here.
    XSync(connection, False);
    XSetErrorHandler(previous);
    previous = nullptr;
    connection = nullptr;
    watched = 0;
    running_ = false;
}

bool X11WindowWatch::Lost() const {
    return running_ && lost.load();
}

}  // namespace engine
