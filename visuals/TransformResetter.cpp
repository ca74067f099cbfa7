/*
 * Records the object's local position, scale and rotation in Awake and writes the chosen ones back
 * in OnEnable. Awake has to run first, as it also sets the transform pointer that OnEnable writes
 * through.
 */
#include "visuals/TransformResetter.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TransformResetter, engine::Behaviour)

void TransformResetter::Describe(engine::ClassBuilder<TransformResetter>& c) {
    c.Field("ResetPosition", &TransformResetter::ResetPosition)
        .Field("ResetRotation", &TransformResetter::ResetRotation)
        .Field("ResetScale", &TransformResetter::ResetScale);
}

void TransformResetter::Awake() {
    trans = &GetTransform();
    // Local values are kept, so a reset restores the place relative to the parent even if the
    // parent has moved since.
    startPosition = trans->LocalPosition();
    startScale = trans->LocalScale();
    startRotation = trans->LocalRotation();
}

void TransformResetter::OnEnable() {
    if (ResetPosition) trans->SetLocalPosition(startPosition);
    if (ResetRotation) trans->SetLocalRotation(startRotation);
    if (ResetScale) trans->SetLocalScale(startScale);
}
