/*
 * Carries text both ways between game and page: Deliver passes a page's message to the shared
 * listeners, and Page picks who receives the game's, the installed page or else the local one. The
 * listeners belong to Hosting, so they stay when Use swaps the page.
 */
#include "engine/phone/HostPage.h"

#include "engine/display/Screen.h"

namespace engine {

void HostPage::Deliver(const std::string& message) {
    Hosting::Messages().Call(message);
}

void LocalHostPage::Send(const std::string& message, const std::string& receiver) {
    sent.emplace_back(message, receiver);
}

bool LocalHostPage::FullScreen() const {
    return Screen::FullScreen();
}

namespace {
HostPage*& Installed() {
    static HostPage* page = nullptr;
    return page;
}
}  // namespace

HostPage& Hosting::Page() {
    // Never destroyed: objects torn down at exit still reach the page and its listeners.
    static auto* local = new LocalHostPage();
    HostPage* installed = Installed();
    return installed ? *installed : *local;
}

// The pointer is kept without ownership, so the page must live until another Use replaces it.
HostPage* Hosting::Use(HostPage* page) {
    HostPage* previous = Installed();
    Installed() = page;
    return previous;
}

CallbackList<const std::string&>& Hosting::Messages() {
    static auto* listeners = new CallbackList<const std::string&>();
    return *listeners;
}

}  // namespace engine
