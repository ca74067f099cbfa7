/*
 * Each shown prize is appended to a class-wide list and marks the window open; closing runs the
 * action of the newest one. Records stay in the list after closing, so it is a history, not a
 * queue.
 */
#include "screens/ItemDropInterface.h"

#include <utility>

void ItemDropInterface::Show(const Item* item, bool isNew, std::string image, std::string text,
                             std::function<void()> onDrop) {
    Shown window;
    if (item) window.item = *item;
    window.isNew = isNew;
    window.image = std::move(image);
    window.text = std::move(text);
    window.onDrop = std::move(onDrop);
    shown_.push_back(std::move(window));
    open_ = true;
}

bool ItemDropInterface::Close() {
    if (!open_) return false;
    // Cleared before the action runs, so that a prize shown by the action stays open after this
    // call returns.
    open_ = false;
    // The action may show another prize, which would move the list under a reference.
    std::function<void()> action = shown_.back().onDrop;
    if (action) action();
    return true;
}

void ItemDropInterface::ResetForTests() {
    shown_.clear();
    open_ = false;
}
