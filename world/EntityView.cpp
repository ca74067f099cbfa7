/*
 * Makes or finds the helper nodes and parts of an entity's view on first request and hands them
 * out again afterwards. They are held through Refs that read as null once the target is destroyed,
 * so a lost node is made anew, while a lost part is just left out.
 */
#include "world/EntityView.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "entities/components/ComponentMapObjectSettings.h"
#include "gui/Bubbles.h"
#include "world/IEntityView.h"

REGISTER_CLASS(EntityView, engine::Behaviour)

void EntityView::Awake() {
    Transform = &GetTransform();
}

engine::Object* EntityView::ChildNode() {
    if (engine::Object* node = childNode_.Get()) return node;
    engine::Object& view = Owner();
    // Looked up before the new node exists: in a view without children, Child(0) would otherwise
    // return "childs" itself.
    engine::Object* firstChild = view.Child(0);
    engine::Object* node = engine::Object::Create("childs", &view);
    if (firstChild) node->SetParent(firstChild, true);
    childNode_ = node;
    return node;
}

engine::Object* EntityView::BubbleNode() {
    if (engine::Object* node = bubbleNode_.Get()) return node;
    // The bubbles float a little over the building, or over its tent while it is being built.
    const EntityBase* entity = Entity.Get();
    const auto* map = entity ? entity->GetData<ComponentMapObjectData>() : nullptr;
    engine::Object* node = nullptr;
    if (map) {
        const ComponentMapObjectSettings* settings = map->Settings();
        // The larger value wins: a MapSize().y of 1.5 and a tent of 2.0 put the node at 2.2.
        const float height = std::max(map->MapSize().y, settings ? settings->TentHeight() : 0.0f);
        node = Bubbles::GetBubbleNode(&Owner(), {0.0f, height + 0.2f, 0.0f});
    } else {
        node = Bubbles::GetBubbleNode(&Owner());
    }
    bubbleNode_ = node;
    return node;
}

const std::vector<IEntityView*>& EntityView::ViewInterfaces() {
    if (!interfacesFound_) {
        // Set even when the search finds nothing, so it runs once and parts added later are not
        // picked up.
        interfacesFound_ = true;
        for (IEntityView* part : Owner().GetComponentsInChildren<IEntityView>(true))
            interfaces_.emplace_back(part);
    }
    // Parts destroyed since they were found drop out.
    found_.clear();
    for (const engine::Ref<IEntityView>& part : interfaces_) {
        if (IEntityView* live = part.Get()) found_.push_back(live);
    }
    // The next call refills this same buffer, so callers must not hold on to its contents.
    return found_;
}
