#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/EnumInfo.h"

// One description of an item: the text key pattern and icon shown for it. An empty Tag or Icon falls back to the
// item's category default; the resolved key and icon are cached here on first use.
class ItemDescription {
public:
    enum class Type : uint8_t { info = 0 };
    static constexpr int kTypeCount = 1;

    Type TagType = Type::info;
    // "{0}" stands for the item's asset name, "{1}" for its producer's.
    std::string Tag;
    // A resource name; empty for none.
    std::string Icon;

    std::string cachedIcon;
    std::string cachedTag;

    ItemDescription() = default;
    ItemDescription(Type type, std::string tag) : TagType(type), Tag(std::move(tag)) {}

    // Per description type, "{0}_" and the type's member name.
    static const std::vector<std::string>& Defaults();
    // The member name of a type ("info").
    static std::string TypeName(Type type);

    static void Describe(engine::ClassBuilder<ItemDescription>& c) {
        c.Field("TagType", &ItemDescription::TagType)
            .Field("Tag", &ItemDescription::Tag)
            .Field("Icon", &ItemDescription::Icon);
    }
};

ENUM_NAMES(ItemDescription::Type, info)
