#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/Item.h"

// The window that shows one prize with its picture and text and runs its drop action when it closes. Until the
// window itself arrives it records what it was asked to show, and closing it runs the action.
class ItemDropInterface {
public:
    struct Shown {
        std::optional<Item> item;
        bool isNew = false;
        std::string image;
        std::string text;
        std::function<void()> onDrop;
    };

    // `item` may be none; the window keeps a copy of it.
    static void Show(const Item* item, bool isNew, std::string image, std::string text, std::function<void()> onDrop);

    // Oldest first.
    static const std::vector<Shown>& ShownWindows() { return shown_; }
    static bool IsOpen() { return open_; }
    // Closes the window, running the drop action of the last prize shown; false when it was not open.
    static bool Close();
    static void ResetForTests();

private:
    static inline std::vector<Shown> shown_;
    static inline bool open_ = false;
};
