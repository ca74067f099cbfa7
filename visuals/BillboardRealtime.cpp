/*
 * Applies Billboard's static rotation in each LateUpdate without a flip, so a negative x scale is
 * also made positive.
 */
#include "visuals/BillboardRealtime.h"

#include "engine/reflect/ClassRegistry.h"
#include "visuals/Billboard.h"

REGISTER_CLASS(BillboardRealtime, engine::Behaviour)

void BillboardRealtime::Describe(engine::ClassBuilder<BillboardRealtime>& c) {
    c.Field("NullifyZ", &BillboardRealtime::NullifyZ);
}

void BillboardRealtime::LateUpdate() {
    Billboard::ApplyBillboardRotation(GetTransform(), nullptr, false, false, NullifyZ);
}
