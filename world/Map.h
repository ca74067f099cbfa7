#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "foundation/Callback.h"

// The map controller. Until selection and dragging come it offers the hooks a drag asks and the grid's snapping.
class Map : public engine::Behaviour {
public:
    // Asked before a drag is cancelled: whether cancelling is allowed, and whether the drop was refused.
    using CancelDelegate = void(bool& allowed, bool failedToAccept);
    // Asked at the end of a drag: whether an extra confirmation is shown.
    using DargEndDelegate = void(bool& showConfirm);

    static inline Callback<CancelDelegate> BeforeDragCancel;
    static inline Callback<DargEndDelegate> BeforeDragEnd;

    // The position for an object of that size, separately on x and z: an odd number of whole cells (the size
    // rounded up) is centred in the cell under the point, an even one sits on the nearest cell corner, halves
    // going to the even corner; y is 0.
    static engine::Vector3 SnapToNavGrid(engine::Vector3 position, engine::Vector3 size);
};
