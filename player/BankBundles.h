#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "player/VirtualGood.h"

// The bank catalogue: the packs in authored order, which the bank window shows and payments and offers look up
// by tag.
class BankBundles : public engine::Behaviour {
public:
    std::vector<VirtualGood> savedList;

    static BankBundles* instance() { return instance_.Get(); }
    // The catalogue; none without a catalogue object.
    static std::vector<VirtualGood>* list();
    // The first pack with that tag, or none.
    static VirtualGood* getByTag(std::string_view tag);

    static void Describe(engine::ClassBuilder<BankBundles>& c) { c.Field("savedList", &BankBundles::savedList); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<BankBundles> instance_;
};
