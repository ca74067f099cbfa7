#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/AnyValue.h"

// A cell of a pooled scroll panel: a behaviour on the root of the cell template that shows one data item. The
// panel binds and unbinds it as its slot enters and leaves the visible window.
class IPooledScrollPanelItem {
public:
    virtual ~IPooledScrollPanelItem() = default;

    virtual const AnyValue& Data() const = 0;
    virtual void SetData(AnyValue data) = 0;
    virtual engine::Object& GameObject() const = 0;
    virtual engine::Transform& transform() const = 0;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
};
