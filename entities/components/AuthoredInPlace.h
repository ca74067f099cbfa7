#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/DataValue.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FillContext.h"

// Data objects that authored data writes out where they are held, naming their class, instead of referring to a
// file: the settings objects of a definition ({"class": "ComponentJobQueueSettings", "RecipeList": [...]}) and
// the kind list of a database. A class opts in with `static constexpr bool kAuthoredInPlace = true;`. Each one is
// made when its field is read and, like every data object, belongs to the runtime; the field holds a handle.
template <class T>
concept AuthoredInPlace = std::derived_from<T, engine::DataObject> && requires {
    requires T::kAuthoredInPlace;
};

namespace engine {

template <class T>
requires AuthoredInPlace<T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind Kind = FieldKind::Object;
    static bool Read(Ref<T>& out, const DataValue& value, FillContext& context) {
        if (value.IsNull()) {
            out = nullptr;
            return true;
        }
        if (!value.IsObject()) {
            context.Error("expected an object, found " + detail::FoundText(value), &value);
            return false;
        }
        const ClassInfo* base = context.ClassOf(typeid(T));
        if (!base) {
            context.Error("the field's class is not registered", &value);
            return false;
        }
        T* held = out.Get();
        const ClassInfo* current = held ? context.ClassOf(typeid(*held)) : nullptr;
        const ClassInfo* info = detail::ClassForObject(value, base, current, context);
        if (!info) return false;
        if (info != current) {
            std::unique_ptr<DataObject> made = info->Create<DataObject>();
            held = dynamic_cast<T*>(made.get());
            if (!held) {
                context.Error("class " + info->Name() + " cannot be created", &value);
                return false;
            }
            DataObject::Adopt(std::move(made));
            out = held;
        }
        return info->Fill(dynamic_cast<void*>(held), value, context);
    }
};

}  // namespace engine
