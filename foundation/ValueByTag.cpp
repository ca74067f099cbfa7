/*
 * Tests an item's tag bits against a filter and builds the mask of tag bits in use: 3 tag names
 * give 7, no database gives 0.
 */
#include "foundation/ValueByTag.h"

#include <algorithm>

bool ValueByTag::Filter::CheckFilter(const ItemData* item) const {
    if (!item) return false;
    const int32_t mask = item->TagMask;
    if (mask == 0 && IncludeUntagged) return true;
    return (mask & TagInclude) > 0 && (mask & TagExclude) == 0;
}

int32_t ValueByTag::TagBits() {
    const ItemDatabase* items = ItemDatabase::instance();
    const size_t n = items ? std::min(items->Tags.size(), static_cast<size_t>(ItemDatabase::kMaxTags)) : 0;
    return static_cast<int32_t>((uint32_t{1} << n) - 1);
}
