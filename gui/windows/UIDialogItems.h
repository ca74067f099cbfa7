#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/UIDialogPart.h"

// A message over a row of item cells: plain cells, or cells that buy what is missing.
class UIDialogItems : public UIDialogPart {
public:
    engine::Ref<engine::Text> Message;
    engine::Ref<GUIList> Items;

    void Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) override;
    bool Serves(const UIDialogData& record) const override;

    static void Describe(engine::ClassBuilder<UIDialogItems>& c);
};
