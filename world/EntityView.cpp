#include "world/EntityView.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "world/IEntityView.h"

REGISTER_CLASS(EntityView, engine::Behaviour)

void EntityView::Awake() {
    Transform = &GetTransform();
}

engine::Object* EntityView::ChildNode() {
    if (engine::Object* node = childNode_.Get()) return node;
    engine::Object& view = Owner();
    engine::Object* firstChild = view.Child(0);
    engine::Object* node = engine::Object::Create("childs", &view);
    if (firstChild) node->SetParent(firstChild, true);
    childNode_ = node;
    return node;
}

engine::Object* EntityView::BubbleNode() {
    if (engine::Object* node = bubbleNode_.Get()) return node;
    engine::Object* node = engine::Object::Create("bubbles", &Owner());
    bubbleNode_ = node;
    return node;
}

const std::vector<IEntityView*>& EntityView::ViewInterfaces() {
    if (!interfacesFound_) {
        interfacesFound_ = true;
        for (IEntityView* part : Owner().GetComponentsInChildren<IEntityView>(true))
            interfaces_.emplace_back(part);
    }
    // Parts destroyed since they were found drop out.
    found_.clear();
    for (const engine::Ref<IEntityView>& part : interfaces_) {
        if (IEntityView* live = part.Get()) found_.push_back(live);
    }
    return found_;
}
