#pragma once

#include <utility>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/PairBase.h"

// Two authored values; Pair<T> holds two of one kind.
template <class T1, class T2 = T1>
class Pair : public PairBase {
public:
    T1 Left{};
    T2 Right{};

    Pair() = default;
    Pair(T1 _left, T2 _right) : Left(std::move(_left)), Right(std::move(_right)) {}

    static void Describe(engine::ClassBuilder<Pair>& c) { c.Field("Left", &Pair::Left).Field("Right", &Pair::Right); }
};
