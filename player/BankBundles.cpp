/*
 * Publishes the scene's catalogue from Start to OnDestroy; lookups return pointers into savedList
 * itself, which a change to that vector can invalidate.
 */
#include "player/BankBundles.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(BankBundles, engine::Behaviour)

void BankBundles::Start() {
    instance_ = this;
}

void BankBundles::OnDestroy() {
    // A newer catalogue may have taken the place already.
    if (instance_.Get() == this) instance_ = nullptr;
}

std::vector<VirtualGood>* BankBundles::list() {
    BankBundles* catalogue = instance();
    return catalogue ? &catalogue->savedList : nullptr;
}

VirtualGood* BankBundles::getByTag(std::string_view tag) {
    if (std::vector<VirtualGood>* packs = list())
        for (VirtualGood& pack : *packs)
            if (pack.Tag == tag) return &pack;
    return nullptr;
}
