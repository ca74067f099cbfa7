#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/StringHashed.h"

// Makes its scene object findable by name for the tutorial and for game code that needs a scene spot (the
// market hands out its reward from the "trunk"). A target is findable exactly while it is enabled.
class DynamicTarget : public engine::Behaviour {
public:
    using List = std::vector<engine::Ref<DynamicTarget>>;
    using Notice = Callback<void(DynamicTarget*)>;

    StringHashed Name{"testTarget"};
    // Raised with the target itself once it is findable, and once it no longer is.
    Notice OnThisEnabled;
    Notice OnThisDisabled;

    // The enabled targets of every name, in the order they were enabled.
    static inline List Existing;
    // The enabled targets of each name, in that order; a name keeps its list once made, empty when its targets
    // all went.
    static inline std::unordered_map<std::string, List> Links;
    // Raised for every target, before its own notice.
    static inline Notice OnEnabled;
    static inline Notice OnDisabled;

    static void Describe(engine::ClassBuilder<DynamicTarget>& c) { c.Field("Name", &DynamicTarget::Name); }

    // The enabled targets under that name; none for a name never registered.
    static const List* Find(const std::string& name);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
