#include "player/BankBundles.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(BankBundles, engine::Behaviour)

void BankBundles::Start() {
    instance_ = this;
}

void BankBundles::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

const std::vector<VirtualGood>* BankBundles::list() {
    const BankBundles* catalogue = instance();
    return catalogue ? &catalogue->savedList : nullptr;
}

const VirtualGood* BankBundles::getByTag(std::string_view tag) {
    if (const std::vector<VirtualGood>* packs = list())
        for (const VirtualGood& pack : *packs)
            if (pack.Tag == tag) return &pack;
    return nullptr;
}
