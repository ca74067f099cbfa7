#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/Clocks.h"
#include "gui/UIDialog.h"
#include "gui/windows/UIDialogPart.h"

// A bar of the dialog: a plain fill, a storage's fill with what is about to be added, or a countdown with an
// offer to speed it up. The bar is two layout elements whose flexible widths share the row.
class UIDialogProgressbar : public UIDialogPart {
public:
    engine::Ref<engine::UIImage> Icon;
    engine::Ref<engine::LayoutElement> CurrentPart;
    engine::Ref<engine::LayoutElement> EmptyPart;
    engine::Ref<engine::Text> FillText;
    engine::Ref<engine::LayoutElement> AdditionPart;
    engine::Ref<engine::Text> AdditionText;
    engine::Ref<engine::Button> SpeedUpButton;
    engine::Ref<engine::Text> SpeedUpPrice;
    // The countdown shown; none for a plain bar.
    std::shared_ptr<const UIDialog::TimerProgressbar> currentTimer;

    void Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) override;
    bool Serves(const UIDialogData& record) const override;

    static void Describe(engine::ClassBuilder<UIDialogProgressbar>& c);

protected:
    void OnDisable() override;

private:
    void Tick();
    void StopTicking();

    Clocks::SharedCallback::Token tick_;
};
