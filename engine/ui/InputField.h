#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// A one-line text entry. A click gives it the focus (one field at a time) with the caret at the end; while it has
// the focus it takes the text typed in the window, Backspace and Enter, which ends the edit, as does a press
// elsewhere. A character limit above 0 counts whole UTF-8 characters: typing beyond it is refused and a longer
// text given in code is cut. The placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    ~InputField() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    UiEvent<std::string>& OnValueChanged() { return onValueChanged_; }
    UiEvent<std::string>& OnEndEdit() { return onEndEdit_; }

    bool IsFocused() const { return focused_; }
    // In characters from the start; the caret stays at the end of the text.
    int CaretPosition() const;
    void ActivateInputField();
    void DeactivateInputField();
    static InputField* Focused() { return focusedField_.Get(); }

    void OnPointerClick(PointerEventData& data) override;

    static void Describe(ClassBuilder<InputField>& c);
    void OnAfterDeserialize();

    // The text cut to at most `limit` whole UTF-8 characters (0: no limit); a broken sequence at the end goes.
    static std::string CutToCharacters(std::string_view text, int limit);
    static int CountCharacters(std::string_view text);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string_view text, bool notify);
    void Type(std::string_view typed);
    void Backspace();
    void ShowText();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    UiEvent<std::string> onValueChanged_;
    UiEvent<std::string> onEndEdit_;
    bool focused_ = false;
    int64_t focusedFrame_ = -1;
    static inline Ref<InputField> focusedField_;
};

}  // namespace engine
