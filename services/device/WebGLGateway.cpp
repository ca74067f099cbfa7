/*
 * Turns messages from the hosting page into game actions. Awake registers a listener and OnDestroy
 * removes it; both the listener and the operation named in Describe lead to ExtMessage. In a
 * window, a text other than the two it knows is only logged. SendMsg goes the other way and needs
 * no instance.
 */
#include "services/device/WebGLGateway.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/phone/HostPage.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"
#include "player/Player.h"
#include "services/social/UISuperFriendly.h"

REGISTER_CLASS(WebGLGateway, engine::Behaviour)

void WebGLGateway::Describe(engine::ClassBuilder<WebGLGateway>& c) {
    c.Operation("ExtMessage", &WebGLGateway::ExtMessage);
}

void WebGLGateway::Awake() {
    Owner().SetKeepAcrossScenes(true);
    // The listener holds a Ref instead of `this`, so a message that finds the gateway gone is
    // dropped.
    engine::Ref<WebGLGateway> self(this);
    listener_ = engine::Hosting::Messages().Add([self](const std::string& message) {
        if (WebGLGateway* gateway = self.Get()) gateway->ExtMessage(message);
    });
}

void WebGLGateway::OnDestroy() {
    if (listener_) engine::Hosting::Messages().Remove(listener_);
    listener_ = 0;
}

void WebGLGateway::ExtMessage(const std::string& message) {
    engine::Log::Info("message recieved " + message);
    if (engine::Hosting::Page().FullScreen()) {
        engine::FrameTime::Current().SetTimeScale(1.0f);
        return;
    }
    if (message == "pause") {
        if (Player* own = Player::Current()) own->Save(false, false);
        UISuperFriendly* social = WindowBase::GetElement<UISuperFriendly>();
        // A window that is already open is not opened a second time.
        const bool open = social && social->IsOpened();
        if (!open && Player::FBAvailible()) WindowBase::Open<UISuperFriendly>();
    } else if (message == "unpause") {
        engine::FrameTime::Current().SetTimeScale(1.0f);
    }
}

void WebGLGateway::SendMsg(const std::string& message, const std::string& receiver) {
    engine::Hosting::Page().Send(message, receiver);
}
