#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "foundation/GameVersion.h"

// One change that a release brought to saved towns, tied to the version that brought it.
class VCPackBase {
public:
    // The version that introduced the change; authored as {"Major": 1, "Minor": 3}.
    GameVersion UpdateTo;

    // Packs are plain authored records: each pack class declares the base's field with its own.
    template <class T>
    static void DescribeBase(engine::ClassBuilder<T>& c) {
        c.Field("UpdateTo", &VCPackBase::UpdateTo);
    }
    static void Describe(engine::ClassBuilder<VCPackBase>& c) { DescribeBase(c); }
};
