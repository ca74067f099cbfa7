#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/windows/UIDialogPart.h"

// Offers an item for watching a rewarded video; the offer shows only while a video is ready.
class UIDialogVideo : public UIDialogPart {
public:
    engine::Ref<engine::UIImage> Icon;
    engine::Ref<engine::Text> CountText;
    engine::Ref<engine::Button> WatchButton;
    engine::Ref<engine::Object> Panel;

    void Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) override;
    bool Serves(const UIDialogData& record) const override;

    static void Describe(engine::ClassBuilder<UIDialogVideo>& c);
};
