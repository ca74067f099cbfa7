/*
 * Registers the window class under its banner base, adding no behaviour.
 */
#include "services/social/UISuperFriendly.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UISuperFriendly, BannerRouterWindow)
