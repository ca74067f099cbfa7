#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/StringHashed.h"

// Makes its scene object findable by name for the tutorial and for game code that needs a scene spot (the
// market hands out its reward from the "trunk"). A target is findable exactly while it is enabled.
class DynamicTarget : public engine::Behaviour {
public:
    StringHashed Name{"testTarget"};

    static void Describe(engine::ClassBuilder<DynamicTarget>& c) { c.Field("Name", &DynamicTarget::Name); }

    // The enabled targets under that name, in the order they were enabled; none for a name never registered
    // (a name whose targets all went keeps its empty list).
    static const std::vector<engine::Ref<DynamicTarget>>* Find(const std::string& name);
    // The enabled targets of every name, in the order they were enabled.
    static const std::vector<engine::Ref<DynamicTarget>>& Existing() { return existing_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<engine::Ref<DynamicTarget>> existing_;
    static inline std::unordered_map<std::string, std::vector<engine::Ref<DynamicTarget>>> links_;
};
