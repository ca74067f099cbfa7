#pragma once

// The common base of the authored pairs, so that authoring tools and lists can take any of them.
class PairBase {
public:
    virtual ~PairBase() = default;
};
