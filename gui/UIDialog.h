#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "player/Item.h"

// The data-built dialog. Until the window manager and its windows arrive the dialog is a record of what would be
// on screen, which tests read and whose buttons they press.
class UIDialog {
public:
    enum class ButtonKind { Default, Blue, Red };

    struct Button {
        ButtonKind kind = ButtonKind::Default;
        std::string label;
        std::function<void()> action;
        // Also runs the action when the dialog is closed without a choice.
        bool callOnClose = false;
        // Shown on the button: what pressing it costs.
        std::optional<Item> price;
    };
    static Button ButtonDefault(std::string label, std::function<void()> action = {}, bool callOnClose = false,
                                std::optional<Item> price = std::nullopt);
    static Button ButtonBlue(std::string label, std::function<void()> action = {}, bool callOnClose = false,
                             std::optional<Item> price = std::nullopt);
    static Button ButtonRed(std::string label, std::function<void()> action = {}, bool callOnClose = false,
                            std::optional<Item> price = std::nullopt);

    // A paragraph of text.
    struct Label {
        std::string text;
    };
    // A row of item cells.
    struct ItemList {
        std::vector<Item> items;
        std::optional<std::string> message;
    };
    // A row of item cells that can be bought.
    struct ItemListBuy {
        std::vector<Item> items;
        std::string message;
    };
    // Offers the item for watching a rewarded video of the placement.
    struct VideoButton {
        Item item;
        std::string placement;
        std::function<void()> watched;
    };
    using Element = std::variant<Label, ItemList, ItemListBuy, VideoButton, Button>;

    struct Content {
        std::string title;
        std::string text;
        // Every button, in the order shown; Press counts in this list.
        std::vector<Button> buttons;
        // The element form: everything shown, buttons included, in order.
        std::vector<Element> elements;
        // Runs when the dialog is closed without a button.
        std::function<void()> cancel;
    };

    // Opens the dialog at once, replacing what it showed.
    static void Show(std::string title, std::string text, std::vector<Button> buttons);
    // Opens the dialog at once with the elements in order; `cancel` runs when it is closed without a choice.
    static void Show(std::string title, std::function<void()> cancel, std::vector<Element> elements);
    // The same dialog, opened when the window manager's queue reaches it (GUIManager::CallInQueue).
    static void ShowQueued(std::string title, std::string text, std::vector<Button> buttons);

    // What the open dialog shows; none while it is closed.
    static const Content* Open();
    // Closes the dialog and runs the button's action.
    static void Press(size_t button);
    // Closes the dialog without a choice: the actions of buttons flagged to run on close run, in order, then the
    // cancel action.
    static void Close();

private:
    static std::optional<Content> open_;
};
