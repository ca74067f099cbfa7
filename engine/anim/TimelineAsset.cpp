/*
 * Describes a timeline's fields, fills in binding classes the data left empty, and finds tracks by
 * name.
 */
#include "engine/anim/TimelineAsset.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(TimelineAsset, DataObject)

void TimelineAsset::Describe(ClassBuilder<TimelineAsset>& c) {
    c.Field("duration", &TimelineAsset::duration).Field("tracks", &TimelineAsset::tracks);
}

void TimelineAsset::OnAfterDeserialize() {
    for (Track& t : tracks)
        if (t.bindingClass.empty()) t.bindingClass = t.kind == TrackKind::Activation ? "Object" : "Animator";
}

// Of tracks with the same name, the first is returned; the pointer lasts while tracks stays
// unchanged.
const TimelineAsset::Track* TimelineAsset::TrackNamed(std::string_view name) const {
    for (const Track& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace engine
