#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/windows/UIDialogPart.h"
#include "player/Item.h"

// A button of the dialog. Its four records differ only by class, and each class is linked to its own template:
// that is what makes a button default, blue, red or a plain confirmation.
class UIDialogButton : public UIDialogPart {
public:
    class Data : public UIDialogData {
    public:
        std::string Text;
        Action OnPressed;
        // Also runs when the dialog closes without a button, after the cancel action.
        bool CallOnClose = false;
        // Shown on the button, such as what pressing it costs.
        std::optional<::Item> Item;

        ~Data() override = 0;

    protected:
        Data() = default;
        Data(std::string text, Action onPressed, bool callOnClose, std::optional<::Item> itemDisplay)
            : Text(std::move(text)),
              OnPressed(std::move(onPressed)),
              CallOnClose(callOnClose),
              Item(std::move(itemDisplay)) {}
    };
    class ButtonDefault : public Data {
    public:
        ButtonDefault() = default;
        explicit ButtonDefault(std::string text, Action onPressed = {}, bool callOnClose = false,
                               std::optional<::Item> itemDisplay = std::nullopt)
            : Data(std::move(text), std::move(onPressed), callOnClose, std::move(itemDisplay)) {}
    };
    class ButtonBlue : public Data {
    public:
        ButtonBlue() = default;
        explicit ButtonBlue(std::string text, Action onPressed = {}, bool callOnClose = false,
                            std::optional<::Item> itemDisplay = std::nullopt)
            : Data(std::move(text), std::move(onPressed), callOnClose, std::move(itemDisplay)) {}
    };
    class ButtonRed : public Data {
    public:
        ButtonRed() = default;
        explicit ButtonRed(std::string text, Action onPressed = {}, bool callOnClose = false,
                           std::optional<::Item> itemDisplay = std::nullopt)
            : Data(std::move(text), std::move(onPressed), callOnClose, std::move(itemDisplay)) {}
    };
    // Carries no text: its template says it all.
    class ButtonConfirm : public Data {
    public:
        ButtonConfirm() = default;
        explicit ButtonConfirm(Action onPressed, bool callOnClose = false,
                               std::optional<::Item> itemDisplay = std::nullopt)
            : Data({}, std::move(onPressed), callOnClose, std::move(itemDisplay)) {}
    };

    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Object> ItemPanel;
    engine::Ref<engine::UIImage> ItemIcon;
    engine::Ref<engine::Text> ItemCount;

    void Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) override;
    bool Serves(const UIDialogData& record) const override { return dynamic_cast<const Data*>(&record); }
    // The record shown; none before the first Init.
    const Data* Shown() const { return shown_.get(); }

    static void Describe(engine::ClassBuilder<UIDialogButton>& c);

private:
    std::shared_ptr<const Data> shown_;
};

inline UIDialogButton::Data::~Data() = default;
