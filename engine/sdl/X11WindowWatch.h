#pragma once

struct SDL_Window;

namespace engine {

// Notices an X11 window being destroyed by another program (a window manager's kill, a script), which SDL does not
// report: Xlib's default answer to the errors that follow is to end the process at once, without the quit save.
// While the watch runs, an error about the watched window marks it lost (and every error after that is taken as
// its echo and passed over); errors about anything else go to the handler that was there before. One watch at a
// time; main thread only. On other video drivers it watches nothing.
class X11WindowWatch {
public:
    X11WindowWatch() = default;
    ~X11WindowWatch() { Stop(); }
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    void Start(SDL_Window* window);
    // Puts the previous error handler back; call after the window is destroyed.
    void Stop();
    // The watched window was destroyed from outside.
    bool Lost() const;

private:
    bool running_ = false;
};

}  // namespace engine
