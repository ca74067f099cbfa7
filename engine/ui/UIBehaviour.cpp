/*
 * Looks up the RectTransform among the components afresh on each call.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UIBehaviour::Rect() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine
