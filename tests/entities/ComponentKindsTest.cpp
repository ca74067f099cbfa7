/*
 * Compares what three component kinds report about themselves with a table of expected facts.
 * FactsOf creates a kind, initialises it, makes its data for a fresh entity and gathers names,
 * declared updates, needed view parts and update list sizes; the table test then checks row by
 * row. The runtime is created ahead of the rows, because filling them already creates data
 * objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/RequireComponent.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentAnimator.h"
#include "entities/components/ComponentJobQueue.h"
#include "entities/components/ComponentMapObject.h"
#include "world/EntityDefault.h"
#include "world/MapObject.h"

namespace {

// Measured and expected facts share this struct. The expected rows are written as plain brace
// lists, so a change in the member order must be carried over to them.
struct KindFacts {
    std::string nameShort;
    std::string nameFull;
    bool declared;
    UpdateEvent events;
    std::vector<std::type_index> viewParts;
    size_t perFrame;
    size_t perSecond;
};

// What one kind says of itself and what its data get: the lists after Init and the parts its data need on a view.
template <class K, class D>
KindFacts FactsOf() {
    const engine::ClassRegistry& registry = engine::ClassRegistry::Global();
    auto* kind = engine::DataObject::Create<K>("kind");
    kind->Init();
    auto* entity = engine::DataObject::Create<EntityDefault>("entity");
    // The entity's list takes ownership of the data, so the pointer read from it below stays valid
    // to the end of the function.
    entity->componentData.push_back(kind->MakeData(entity));
    const auto* data = dynamic_cast<const D*>(entity->componentData[0].get());
    // A kind without the annotation gives null here. The separate flag is needed because the
    // events alone cannot tell: the map kind has no declaration and the animator declares Noone,
    // yet both end with Noone.
    const ComponentUpdate* declaration = registry.ClassOf<K>()->template Annotation<ComponentUpdate>(true);
    KindFacts facts{std::string(kind->NameShort()),
                    std::string(kind->NameFull()),
                    declaration != nullptr,
                    declaration ? declaration->events : UpdateEvent::Noone,
                    {},
                    kind->listUpdateFrame.size(),
                    kind->listUpdateSecond.size()};
    // The kind keeps its one data object in Objects whether or not it is also in an update list.
    EXPECT_EQ(kind->Objects.size(), 1u);
    EXPECT_NE(data, nullptr);
    // EXPECT_NE records a failure but does not leave the function, so a failed cast must be kept
    // from being dereferenced.
    if (data) {
        for (const engine::ClassInfo* part : data->GetRequirements())
            facts.viewParts.push_back(part->Type());
    }
    return facts;
}

TEST(ComponentKindsTest, TheThreeKindsNameThemselvesAndDeclareTheirUpdates) {
    engine::Runtime runtime;
    struct Row {
        KindFacts facts;
        KindFacts expected;
    };
    // The job queue declares PerSecond, so its single data object is in the per-second list and
    // not in the per-frame one, hence 0 and 1.
    const Row rows[] = {
        {FactsOf<ComponentJobQueue, ComponentJobQueueData>(),
         {"JOB", "Job Queue", true, UpdateEvent::PerSecond, {}, 0, 1}},
        {FactsOf<ComponentMapObject, ComponentMapObjectData>(),
         {"MAP", "Map Object", false, UpdateEvent::Noone, {typeid(MapObject)}, 0, 0}},
        {FactsOf<ComponentAnimator, ComponentAnimatorData>(), {"ANIM", "Animator", true, UpdateEvent::Noone, {}, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected.nameShort);
        EXPECT_EQ(row.facts.nameShort, row.expected.nameShort);
        EXPECT_EQ(row.facts.nameFull, row.expected.nameFull);
        EXPECT_EQ(row.facts.declared, row.expected.declared);
        EXPECT_EQ(row.facts.events, row.expected.events);
        EXPECT_EQ(row.facts.viewParts, row.expected.viewParts);
        EXPECT_EQ(row.facts.perFrame, row.expected.perFrame);
        EXPECT_EQ(row.facts.perSecond, row.expected.perSecond);
    }
}

TEST(ComponentKindsTest, TheMapKindNamesAMapObjectAndItsCollider) {
    // This annotation sits on the kind and names two parts, while the data's own requirements in
    // the table above hold MapObject alone.
    const engine::RequireComponent* parts =
        engine::ClassRegistry::Global().ClassOf<ComponentMapObject>()->Annotation<engine::RequireComponent>();
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->types[0], std::type_index(typeid(MapObject)));
    EXPECT_EQ(parts->types[1], std::type_index(typeid(engine::BoxCollider)));
}

}  // namespace
