#pragma once

#include "foundation/ExtensionsCast.h"

// The project-wide static helpers. Each family lives in its own class; Extensions gathers them so callers
// write Extensions::Cast, Extensions::Get, Extensions::Execute.
class Extensions : public ExtensionsCast {
public:
    Extensions() = delete;
};
