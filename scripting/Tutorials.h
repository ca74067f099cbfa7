#pragma once

#include "foundation/Callback.h"
#include "player/KeepsJson.h"
#include "player/PlayerStored.h"

// The tutorial progress. While a strong tutorial runs, saving would store a half-played stage, so the part
// refuses every save that is not forced. Until the stage sequencer arrives it keeps its saved JSON as it was read,
// and the running flag is set by whoever drives the tutorial (tests, for now).
class Tutorials : public KeepsJson<PlayerStored> {
public:
    static constexpr const char* NameShort = "tut";
    static constexpr const char* NameFull = "Tutorials";
    static void Describe(engine::ClassBuilder<Tutorials>& c) { DescribeNames(c); }

    bool strongTutorialRunning = false;

    Tutorials() = default;
    Tutorials(const Tutorials& other) : KeepsJson<PlayerStored>(other) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Callback<void(bool&)>::Token veto_;
};
