#include "engine/core/Ref.h"

namespace engine {

RefBase::Remap::Remap() : previous_(remap_) {
    remap_ = this;
}

RefBase::Remap::~Remap() {
    remap_ = previous_;
}

void RefBase::Remap::Apply() {
    // Stop noting first: rewriting goes through the same members that note copies.
    remap_ = previous_;
    for (RefBase* r : copies) {
        auto it = targets.find(r->index_);
        if (it == targets.end()) continue;
        // Only a handle that still reads its original (same generation) is turned.
        if (!r->Target()) continue;
        r->Set(it->second);
    }
    copies.clear();
    remap_ = this;
}

}  // namespace engine
