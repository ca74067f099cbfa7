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
    static LocalHostPage local;
    HostPage* installed = Installed();
    return installed ? *installed : local;
}

HostPage* Hosting::Use(HostPage* page) {
    HostPage* previous = Installed();
    Installed() = page;
    return previous;
}

CallbackList<const std::string&>& Hosting::Messages() {
    static CallbackList<const std::string&> listeners;
    return listeners;
}

}  // namespace engine
