#include "gui/UIDialog.h"

#include <memory>
#include <utility>

#include "gui/GUIManager.h"

std::optional<UIDialog::Content> UIDialog::open_;

namespace {

UIDialog::Button Make(UIDialog::ButtonKind kind, std::string label, std::function<void()> action, bool callOnClose,
                      std::optional<Item> price) {
    return {kind, std::move(label), std::move(action), callOnClose, std::move(price)};
}

}  // namespace

UIDialog::Button UIDialog::ButtonDefault(std::string label, std::function<void()> action, bool callOnClose,
                                         std::optional<Item> price) {
    return Make(ButtonKind::Default, std::move(label), std::move(action), callOnClose, std::move(price));
}

UIDialog::Button UIDialog::ButtonBlue(std::string label, std::function<void()> action, bool callOnClose,
                                      std::optional<Item> price) {
    return Make(ButtonKind::Blue, std::move(label), std::move(action), callOnClose, std::move(price));
}

UIDialog::Button UIDialog::ButtonRed(std::string label, std::function<void()> action, bool callOnClose,
                                     std::optional<Item> price) {
    return Make(ButtonKind::Red, std::move(label), std::move(action), callOnClose, std::move(price));
}

void UIDialog::Show(std::string title, std::string text, std::vector<Button> buttons) {
    open_ = Content{std::move(title), std::move(text), std::move(buttons), {}, {}};
}

void UIDialog::Show(std::string title, std::function<void()> cancel, std::vector<Element> elements) {
    Content content{std::move(title), {}, {}, std::move(elements), std::move(cancel)};
    for (const Element& element : content.elements)
        if (const Button* button = std::get_if<Button>(&element)) content.buttons.push_back(*button);
    open_ = std::move(content);
}

void UIDialog::ShowQueued(std::string title, std::string text, std::vector<Button> buttons) {
    auto content = std::make_shared<Content>(Content{std::move(title), std::move(text), std::move(buttons), {}, {}});
    GUIManager::CallInQueue([content] { Show(content->title, content->text, content->buttons); });
}

const UIDialog::Content* UIDialog::Open() {
    return open_ ? &*open_ : nullptr;
}

void UIDialog::Press(size_t button) {
    if (!open_ || button >= open_->buttons.size()) return;
    std::function<void()> action = open_->buttons[button].action;
    open_.reset();
    if (action) action();
}

void UIDialog::Close() {
    if (!open_) return;
    const Content closed = std::move(*open_);
    open_.reset();
    for (const Button& b : closed.buttons)
        if (b.callOnClose && b.action) b.action();
    if (closed.cancel) closed.cancel();
}
