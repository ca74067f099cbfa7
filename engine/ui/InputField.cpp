/*
 * Keeps one line of UTF-8 text that is edited only at its end. While focused, Update takes the
 * frame's input in a fixed order: typed text, Backspace, Enter, then a press elsewhere. Edits and
 * the setters meet in Set, which cuts to the limit, refreshes the label and placeholder and
 * notifies when asked; loading cuts text_ directly. The static focusedField_ is shared by the
 * fields and changes together with focused_ and the text entry asked of Input.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER_CLASS(InputField, Selectable)

namespace {

// The length of the UTF-8 character starting at `i`, or 0 when the bytes there are no whole character.
size_t CharacterAt(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 fits no case and gives 0.
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

}  // namespace

void InputField::Describe(ClassBuilder<InputField>& c) {
    c.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_)
        .Field("onValueChanged", &InputField::onValueChanged_)
        .Field("onEndEdit", &InputField::onEndEdit_);
}

// Walks whole characters and stops at the limit or the first broken sequence, dropping what
// follows it. With limit 2, "héy" advances i to 1, then 3, and keeps the three bytes of "hé".
std::string InputField::CutToCharacters(std::string_view text, int limit) {
    size_t i = 0;
    int count = 0;
    while (i < text.size() && (limit <= 0 || count < limit)) {
        const size_t n = CharacterAt(text, i);
        if (n == 0) break;
        i += n;
        ++count;
    }
    return std::string(text.substr(0, i));
}

int InputField::CountCharacters(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharacterAt(text, i);
        if (n == 0) break;
        i += n;
        ++count;
    }
    return count;
}

// Text entry must not stay requested once the field that asked for it is gone. onEndEdit_ is not
// raised here.
InputField::~InputField() {
    if (focusedField_ == this) Input::SetTextEntryWanted(false);
}

// Loaded text has not passed through Set, so it is cut here to the limit and to whole characters,
// without an event.
void InputField::OnAfterDeserialize() {
    text_ = CutToCharacters(text_, characterLimit_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // A lower limit may shorten the text and notify; if nothing is cut, Set returns without an
    // event.
    Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

int InputField::CaretPosition() const {
    return CountCharacters(text_);
}

void InputField::Set(std::string_view text, bool notify) {
    // The view may point into text_ itself, as from Backspace, so the result is built as a
    // separate string before text_ is replaced.
    std::string cut = CutToCharacters(text, characterLimit_);
    // Compared after the cut: with limit 3 and text "abc", setting "abcd" changes nothing and
    // notifies nobody.
    if (cut == text_) return;
    text_ = std::move(cut);
    ShowText();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::ShowText() {
    // The caret bar goes to the label only and never enters text_. The placeholder hides on focus
    // even while the text is empty.
    if (Text* label = textComponent_.Get()) label->SetText(focused_ ? text_ + "|" : text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActive() || !IsInteractable()) return;
    // The other field gives up the focus first, because its deactivation turns text entry off;
    // done later, that would undo the request made below.
    if (InputField* other = focusedField_.Get(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    focusedField_ = this;
    focusedFrame_ = Owner().GetRuntime().Time().FrameCount();
    Input::SetTextEntryWanted(true);
    ShowText();
}

// The state is cleared before ShowText, so the label loses its caret bar, and before onEndEdit_,
// so listeners find the field already unfocused.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (focusedField_ == this) {
        focusedField_ = nullptr;
        Input::SetTextEntryWanted(false);
    }
    ShowText();
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

// Collects the frame's input into one string and calls Set once, so several characters raise one
// onValueChanged_. With limit 5 and four characters present, typing "ab" adds only "a".
void InputField::Type(std::string_view typed) {
    std::string text = text_;
    int count = CountCharacters(text);
    for (size_t i = 0; i < typed.size();) {
        const size_t n = CharacterAt(typed, i);
        if (n == 0) {
            ++i;  // a broken byte is dropped, the rest still counts
            continue;
        }
        // Control characters such as tab and newline are dropped, which keeps the text on one
        // line.
        const bool control = n == 1 && static_cast<unsigned char>(typed[i]) < 0x20;
        if (!control && (characterLimit_ <= 0 || count < characterLimit_)) {
            text.append(typed.substr(i, n));
            ++count;
        }
        i += n;
    }
    Set(text, true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: for "é" (C3
    // A9) end moves from 1 to 0.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    Set(std::string_view(text_).substr(0, end), true);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // Typed text is applied before Enter is checked, so onEndEdit_ carries what was typed in the
    // same frame.
    if (!Input::TypedText().empty()) Type(Input::TypedText());
    if (Input::GetKeyDown(Input::Key::Backspace)) Backspace();
    if (Input::GetKeyDown(Input::Key::Enter)) {
        DeactivateInputField();
        return;
    }
    // A press on anything but the field ends the edit.
    if (Input::GetMouseButtonDown(0) && Owner().GetRuntime().Time().FrameCount() != focusedFrame_) {
        const EventSystem* events = EventSystem::Current();
        // With touches down the first one is looked up, otherwise the mouse. No event system,
        // pointer or pressed object counts as a press elsewhere.
        const int id = Input::TouchCount() > 0 ? Input::GetTouch(0).fingerId : PointerEventData::kMouseId;
        const PointerEventData* pointer = events ? events->Pointer(id) : nullptr;
        const Object* pressed = pointer ? pointer->rawPointerPress.Get() : nullptr;
        if (!pressed || !pressed->IsChildOf(Owner())) DeactivateInputField();
    }
}

}  // namespace engine
