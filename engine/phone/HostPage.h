#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/util/CallbackList.h"
#include "engine/util/ScopedUse.h"

namespace engine {

// The web page that hosts the game, when it runs in a browser: it sends the game text messages ("pause",
// "unpause") and receives the game's, and it knows whether the game fills the screen.
class HostPage {
public:
    virtual ~HostPage() = default;

    // A message from the game to the page's script `receiver`.
    virtual void Send(const std::string& message, const std::string& receiver) = 0;
    virtual bool FullScreen() const = 0;

    // A message from the page to the game: every listener of the game hears it, in the order they listened.
    void Deliver(const std::string& message);
};

// This machine has no hosting page: the game's messages are recorded, and the page fills the screen when the
// game's window does (never headless).
class LocalHostPage final : public HostPage {
public:
    void Send(const std::string& message, const std::string& receiver) override;
    bool FullScreen() const override;

    // Message and receiver of every Send, oldest first.
    std::vector<std::pair<std::string, std::string>> sent;
};

// A page a test sets as it likes.
class FakeHostPage final : public HostPage {
public:
    void Send(const std::string& message, const std::string& receiver) override {
        sent.emplace_back(message, receiver);
    }
    bool FullScreen() const override { return fullScreen; }

    std::vector<std::pair<std::string, std::string>> sent;
    bool fullScreen = false;
};

// The page the game sees and the game's listeners to it.
class Hosting {
public:
    static HostPage& Page();
    // Installs a page; nullptr restores the local one. Returns the previous.
    static HostPage* Use(HostPage* page);
    // The game's listeners to the page's messages; a listener removes itself by its handle.
    static CallbackList<const std::string&>& Messages();
};

using HostPageScope = ScopedUse<HostPage, &Hosting::Use>;

}  // namespace engine
