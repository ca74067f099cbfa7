#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/DataValue.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"

namespace engine {

// Filling an object that already exists from authored data: by its real class when that is registered (so a
// base reference still reaches the fields of what the object really is), by T's own fields otherwise.
class AuthoredFields {
public:
    // Overwrites the fields `value` names; every other field keeps its value. Work that waits for the end of
    // the load (references, after-load hooks) stays queued on `context`.
    template <class T>
    static bool Fill(T& object, const DataValue& value, FillContext& context) {
        if (const ClassInfo* info = context.ClassOf(typeid(object)))
            return info->Fill(MostDerived(object), value, context);
        if constexpr (Describable<T>) {
            return TableOf<T>().Fill(&object, value, context);
        } else {
            context.Error("the class declares no authored fields", &value);
            return false;
        }
    }

    // The same from a JSON text, finished at once. Members that name no field are passed over silently: the
    // text may carry more than this class reads. Errors are logged naming `source`; false when there were any.
    template <class T>
    static bool Overwrite(T& object, std::string_view json, std::string_view source = "text") {
        FillContext context{std::string(source)};
        context.SetWarnUnknown(false);
        JsonDocument::Error error;
        auto document = JsonDocument::Parse(json, &error);
        if (!document) {
            context.Error(error.Text());
            return false;
        }
        Fill(object, document->Root(), context);
        context.Finish();
        return context.ErrorCount() == 0;
    }

private:
    template <class T>
    static void* MostDerived(T& object) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<void*>(&object);
        else
            return &object;
    }
};

}  // namespace engine
