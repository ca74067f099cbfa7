#pragma once

#include "gui/windows/WindowBase.h"

// Plain windows that show how each kind of window takes part in the manager's rules: the interface carries one of
// each, with its settings authored, until the game's own windows take their places. Each flavour is a class of its
// own, since the registry holds one window per class.
template <int Flavour>
class SampleWindow : public WindowBase {};

using NormalWindow = SampleWindow<0>;
using PopupWindow = SampleWindow<1>;
using SecondaryWindow = SampleWindow<2>;
using HideMainUIWindow = SampleWindow<3>;
using VignetteWindow = SampleWindow<4>;
using TransparentWindow = SampleWindow<5>;
using ManualCloseWindow = SampleWindow<6>;
using CloseByAnyOpenWindow = SampleWindow<7>;
