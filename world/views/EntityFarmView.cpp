#include "world/views/EntityFarmView.h"

#include "foundation/Extensions.h"

void EntityFarmView::ForceMode(Mode mode) {
    Extensions::Execute(OnModeChanged, mode);
}
