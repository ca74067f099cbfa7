#include "foundation/ItemDescription.h"

// Built once, on the first call, from the enum's registered names; the returned reference stays
// valid because the list is a function-local static.
const std::vector<std::string>& ItemDescription::Defaults() {
    static const std::vector<std::string> defaults = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kTypeCount; ++i)
            made.push_back("{0}_" + TypeName(static_cast<Type>(i)));
        return made;
    }();
    return defaults;
}

std::string ItemDescription::TypeName(Type type) {
    return EnumInfo::Of<Type>().Format(static_cast<int64_t>(type));
}
