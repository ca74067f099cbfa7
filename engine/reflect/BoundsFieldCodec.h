#pragma once

#include "engine/core/Bounds.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

// Included by the sources that describe a box field. A box by its centre and half-extents, as {"center": [x, y, z],
// "extents": [x, y, z]}; a member left out keeps its value.
template <>
struct FieldCodec<Bounds> {
    static constexpr FieldKind Kind = FieldKind::Record;
    static bool Read(Bounds& out, const DataValue& value, FillContext& context) {
        if (!value.IsObject()) {
            context.Error("expected an object, found " + detail::FoundText(value), &value);
            return false;
        }
        bool ok = true;
        if (const DataValue* center = value.Find("center")) {
            FillContext::Step step(context, "center");
            ok = FieldCodec<Vector3>::Read(out.center, *center, context) && ok;
        }
        if (const DataValue* extents = value.Find("extents")) {
            FillContext::Step step(context, "extents");
            Vector3 half = out.Extents();
            ok = FieldCodec<Vector3>::Read(half, *extents, context) && ok;
            out.size = half * 2.0f;
        }
        return ok;
    }
    static JsonValue Write(const Bounds& value, const DataValue* authored, WriteContext& context) {
        const DataValue* object = authored && authored->IsObject() ? authored : nullptr;
        JsonValue out = JsonValue::Object();
        out.Set("center", FieldCodec<Vector3>::Write(value.center, object ? object->Find("center") : nullptr, context));
        out.Set("extents",
                FieldCodec<Vector3>::Write(value.Extents(), object ? object->Find("extents") : nullptr, context));
        return out;
    }
};

}  // namespace engine
