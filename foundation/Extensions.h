#pragma once

#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ExtensionsCast.h"
#include "foundation/ExtensionsLists.h"
#include "foundation/ExtensionsObjects.h"
#include "foundation/ExtensionsProducers.h"
#include "foundation/ExtensionsRoutines.h"
#include "foundation/ExtensionsText.h"
#include "foundation/ExtensionsVectors.h"

// The project-wide static helpers. Each family lives in its own class; Extensions gathers them so callers
// write Extensions::Cast, Extensions::Get, Extensions::Execute.
class Extensions : public ExtensionsCallbacks,
                   public ExtensionsCast,
                   public ExtensionsLists,
                   public ExtensionsObjects,
                   public ExtensionsProducers,
                   public ExtensionsRoutines,
                   public ExtensionsText,
                   public ExtensionsVectors {
public:
    Extensions() = delete;
};
