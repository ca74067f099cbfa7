#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Hears the web page that hosts the game. In a window on the page, "pause" saves the profile and offers the
// social quest window, and "unpause" lets time run again; full screen, every message lets time run. Its object
// stays across scene loads.
class WebGLGateway : public engine::Behaviour {
public:
    // A message from the hosting page.
    void ExtMessage(const std::string& message);
    // A message to the page's script `receiver`; this build sends nothing, the page only records it.
    static void SendMsg(const std::string& message, const std::string& receiver);

    static void Describe(engine::ClassBuilder<WebGLGateway>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};
