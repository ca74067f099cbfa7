#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "player/ItemDynamic.h"

// One pack of the bank catalogue. So far only its tag and contents, which payments ask about.
class VirtualGood {
public:
    struct Content {
        ItemDynamic Item;
        std::vector<int32_t> QuestsRequired;

        static void Describe(engine::ClassBuilder<Content>& c) {
            c.Field("Item", &Content::Item).Field("QuestsRequired", &Content::QuestsRequired);
        }
    };

    std::string Tag;
    std::vector<Content> BundleContent;

    // Whether a content entry is of that item.
    bool Contains(int32_t itemId) const;

    static void Describe(engine::ClassBuilder<VirtualGood>& c) {
        c.Field("Tag", &VirtualGood::Tag).Field("BundleContent", &VirtualGood::BundleContent);
    }
};
