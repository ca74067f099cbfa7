#include "player/VirtualGood.h"

#include <algorithm>

bool VirtualGood::Contains(int32_t itemId) const {
    return std::any_of(BundleContent.begin(), BundleContent.end(),
                       [itemId](const Content& content) { return content.Item.id() == itemId; });
}
