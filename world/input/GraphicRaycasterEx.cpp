#include "world/input/GraphicRaycasterEx.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "world/GameCamera.h"

REGISTER_CLASS(GraphicRaycasterEx, engine::GraphicRaycaster)

void GraphicRaycasterEx::Raycast(const engine::PointerEventData& data, ResultList& results) {
    engine::GraphicRaycaster::Raycast(data, results);
    if (results.empty()) {
        Extensions::Execute(OnEmptyRaycast, data);
        return;
    }
    Extensions::Execute(OnRaycast, results, data);
    if (!results.empty()) return;
    // The toolkit adds no stand-in hit of its own, so this is the one place that does.
    engine::RaycastResult placeholder;
    if (GameCamera* camera = GameCamera::Instance()) placeholder.gameObject = &camera->Owner();
    placeholder.module = this;
    results.push_back(placeholder);
}
