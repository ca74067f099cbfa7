#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/controls/IPooledScrollPanelItem.h"

// The plain cell: it keeps the data it is given and does nothing on show and hide. The screens' cells derive
// from it and draw their data in OnShow.
class PooledScrollPanelItem : public engine::Behaviour, public IPooledScrollPanelItem {
public:
    const AnyValue& Data() const override { return data; }
    void SetData(AnyValue value) override { data = std::move(value); }
    engine::Object& GameObject() const override { return Owner(); }
    engine::Transform& transform() const override { return GetTransform(); }
    void OnShow() override {}
    void OnHide() override {}

    static void Describe(engine::ClassBuilder<PooledScrollPanelItem>&) {}

protected:
    AnyValue data;
};
