#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/windows/UIDialogData.h"

class UIDialog;

// One piece of a data-built dialog, made from a template the first time a record needs it and pooled after.
class UIDialogPart : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // Shows the record. `onClose` is the dialog's pending close action: a part may extend it.
    virtual void Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action& onClose) = 0;
    // Whether this kind of part can show the record.
    virtual bool Serves(const UIDialogData& record) const = 0;

    static void Describe(engine::ClassBuilder<UIDialogPart>&) {}

protected:
    void OnDisable() override {}
};
