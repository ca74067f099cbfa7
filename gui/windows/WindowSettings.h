#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

// How a window takes part in the window manager's rules. A window's value is authored, or set by a subclass.
enum class WindowSettings : int32_t {
    Normal = 0,
    // Only a forced close-all closes it.
    ManualCloseOnly = 1,
    // Opening it leaves the other windows open.
    NoCloseallOnOpen = 2,
    // It wants no dim background (unless it wants the vignette).
    HideDarkBack = 4,
    // Its background catches clicks without being solid.
    UseTransparentBack = 8,
    // Any of its three bits makes a window a popup to the busy test.
    Popup = 7,
    AllowZoom = 16,
    UseVignetteBack = 32,
    // While open it hides the main interface.
    HideMainUI = 64,
    AllowDrag = 128,
    // Left out by the background choice and the busy test.
    Secondary = 256,
    // It closes when another window that is not secondary opens.
    CloseByAnyOpen = 512,
};

constexpr WindowSettings operator|(WindowSettings a, WindowSettings b) {
    return static_cast<WindowSettings>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr WindowSettings operator&(WindowSettings a, WindowSettings b) {
    return static_cast<WindowSettings>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Whether any of the bits is set.
constexpr bool HasAny(WindowSettings value, WindowSettings bits) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(bits)) != 0;
}

// Content names the bits by their names joined with "|" ("HideDarkBack|UseVignetteBack") or by number.
std::optional<int64_t> ReadEnumName(std::type_identity<WindowSettings>, std::string_view name);

// The questions the manager asks of a window's settings, each true when its bit is set.
class _WindowssHelper {
public:
    static constexpr bool IsManualCloseOnly(WindowSettings s) { return HasAny(s, WindowSettings::ManualCloseOnly); }
    static constexpr bool IsNoCloseallOnOpen(WindowSettings s) { return HasAny(s, WindowSettings::NoCloseallOnOpen); }
    static constexpr bool IsHideDarkBack(WindowSettings s) { return HasAny(s, WindowSettings::HideDarkBack); }
    static constexpr bool IsTransparentBack(WindowSettings s) { return HasAny(s, WindowSettings::UseTransparentBack); }
    static constexpr bool IsVignetteBack(WindowSettings s) { return HasAny(s, WindowSettings::UseVignetteBack); }
    static constexpr bool IsHideMainUI(WindowSettings s) { return HasAny(s, WindowSettings::HideMainUI); }
    static constexpr bool IsCloseByAnyOpen(WindowSettings s) { return HasAny(s, WindowSettings::CloseByAnyOpen); }
};
