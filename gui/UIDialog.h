#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    };
    static Button ButtonDefault(std::string label, std::function<void()> action = {}, bool callOnClose = false);
    static Button ButtonBlue(std::string label, std::function<void()> action = {}, bool callOnClose = false);
    static Button ButtonRed(std::string label, std::function<void()> action = {}, bool callOnClose = false);

    struct Content {
        std::string title;
        std::string text;
        std::vector<Button> buttons;
    };

    // Opens the dialog at once, replacing what it showed.
    static void Show(std::string title, std::string text, std::vector<Button> buttons);
    // The same dialog, opened when the window manager's queue reaches it (GUIManager::CallInQueue).
    static void ShowQueued(std::string title, std::string text, std::vector<Button> buttons);

    // What the open dialog shows; none while it is closed.
    static const Content* Open();
    // Closes the dialog and runs the button's action.
    static void Press(size_t button);
    // Closes the dialog without a choice: the actions of buttons flagged to run on close run, in order.
    static void Close();

private:
    static std::optional<Content> open_;
};
