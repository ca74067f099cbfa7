#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "gui/controls/GUIList.h"

class ItemData;

// One section of the seed collection in the lootbox list: each filter picks items by their tags and shows them as
// cards in its list, one card every 0.05 s, the card index running on across the filters.
class UILootboxCardCategories : public engine::Behaviour {
public:
    static constexpr float kCardDelay = 0.05f;

    struct Filter {
        // "All tags" is INT_MAX, not -1.
        int32_t ItemFilter = INT_MAX;
        int32_t ItemTagInclude = INT_MAX;
        int32_t ItemTagExclude = 0;
        bool IncludeUntagged = false;
        engine::Ref<GUIList> List;

        // Whether an item of that tag mask is shown by this filter.
        bool Shows(int32_t tagMask) const;
        static void Describe(engine::ClassBuilder<Filter>& c);
    };

    std::vector<Filter> Filters{Filter{}};

    engine::Routine AddItems(std::vector<engine::Ref<ItemData>> items);
    void Clear();

    static void Describe(engine::ClassBuilder<UILootboxCardCategories>& c);

protected:
    void Awake() override;
};
