#pragma once

#include <string>

#include "engine/util/ScopedUse.h"

namespace engine {

// What the desktop around a windowed run does for the phone stand-in: open a link in the user's own program for
// it, and minimise the game's window. Headless runs and tests have none.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // False when the desktop could not open it (an error line says why).
    virtual bool OpenLink(const std::string& link) = 0;
    virtual void Minimise() = 0;
};

class Desktop {
public:
    // The shell in use; none headless.
    static DesktopShell* Shell() { return shell_; }
    // Installs a shell; nullptr for none. Returns the previous.
    static DesktopShell* Use(DesktopShell* shell) {
        DesktopShell* previous = shell_;
        shell_ = shell;
        return previous;
    }

private:
    static inline DesktopShell* shell_ = nullptr;
};

using DesktopScope = ScopedUse<DesktopShell, &Desktop::Use>;

}  // namespace engine
