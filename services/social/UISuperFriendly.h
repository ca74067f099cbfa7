#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "services/BannerRouterWindow.h"

// The social quest window: a banner window for now, so that the game can already ask for it; its quest comes
// with the social windows.
class UISuperFriendly : public BannerRouterWindow {
public:
    static void Describe(engine::ClassBuilder<UISuperFriendly>&) {}
};
