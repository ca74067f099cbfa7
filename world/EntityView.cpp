#include "world/EntityView.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"

REGISTER_CLASS(EntityView, engine::Behaviour)

engine::Object* EntityView::ChildNode() {
    if (engine::Object* node = childNode_.Get()) return node;
    engine::Object& view = Owner();
    engine::Object* firstChild = view.Child(0);
    engine::Object* node = engine::Object::Create("childs", &view);
    if (firstChild) node->SetParent(firstChild, true);
    childNode_ = node;
    return node;
}
