/*
 * Stores the sizes and priority an object asks of its layout and marks its rectangle for a rebuild
 * when one changes. The setters compare first, so writing an equal value queues nothing.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(LayoutElement, Behaviour)

void LayoutElement::Describe(ClassBuilder<LayoutElement>& c) {
    c.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_)
        .Field("layoutPriority", &LayoutElement::layoutPriority_);
}

void LayoutElement::SetIgnoreLayout(bool on) {
    if (on == ignoreLayout_) return;
    ignoreLayout_ = on;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (priority == layoutPriority_) return;
    layoutPriority_ = priority;
    SetDirty();
}

// Shared by the six size setters, which pass their own field by reference.
void LayoutElement::Set(float& field, float v) {
    if (field == v) return;
    field = v;
    SetDirty();
}

void LayoutElement::SetDirty() {
    // Without a rectangle there is nothing to mark. The rebuilder also drops the mark while a
    // rebuild runs or the object is inactive in the hierarchy.
    if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace engine
