/*
 * Enters the eight flavours of the sample window template in the class registry, each under its
 * alias with WindowBase as its base.
 */
#include "gui/windows/SampleWindow.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(NormalWindow, WindowBase)
REGISTER_CLASS(PopupWindow, WindowBase)
REGISTER_CLASS(SecondaryWindow, WindowBase)
REGISTER_CLASS(HideMainUIWindow, WindowBase)
REGISTER_CLASS(VignetteWindow, WindowBase)
REGISTER_CLASS(TransparentWindow, WindowBase)
REGISTER_CLASS(ManualCloseWindow, WindowBase)
REGISTER_CLASS(CloseByAnyOpenWindow, WindowBase)
