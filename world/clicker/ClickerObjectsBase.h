#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"

namespace engine {
class BoxCollider;
class SpawnPool;
}  // namespace engine

// What every clicker collectible shares: it lives on the clicker layer, takes taps only while clickable (its
// collider follows), pops in when it appears and squashes out when it goes, with a puff, back to the pool
// "clickers" it came from.
class ClickerObjectsBase : public engine::Behaviour {
public:
    static constexpr float PopInDuration = 0.3f;
    static constexpr float SquashDuration = 0.5f;
    // After the squash starts: the puff, and the return to the pool.
    static constexpr float PuffDelay = 0.5f;
    static constexpr float ReturnDelay = 1.0f;
    static constexpr const char* PuffEffect = "Puff";

    engine::Ref<engine::BoxCollider> cldr;
    // The local scale the template was made with; the pop-in ends there.
    engine::Vector3 initialScale = engine::Vector3::One();
    bool isClickable = true;

    bool IsClickable() const { return isClickable; }
    void IsClickable(bool value);

    // The pop-in; a tap is ignored until it ends.
    void Init() { OnInit(); }
    virtual void OnInit();
    // The kind's exit animation; the base squashes out with the puff.
    virtual void OnCollected();
    virtual void OnCollected(bool playPuff);
    // The puff at the collectible.
    virtual void PlayPuff();

    // Back to "clickers" when it was taken from there; otherwise made inactive.
    void Despawn();
    // "clickers" when it handed this collectible out; none otherwise.
    engine::SpawnPool* SourcePool() const;

    // The pop-in's and the squash's stages, before they are multiplied by a scale.
    static const std::vector<engine::Vector3>& PopInStages();
    // `sign` is that of the local x scale.
    static std::vector<engine::Vector3> SquashStages(float sign);

    static void Describe(engine::ClassBuilder<ClickerObjectsBase>& c);

protected:
    void Awake() override;
    // The squash-out; with a puff at PuffDelay when asked.
    void SquashOut(bool playPuff);
    // The squash-out with its puff after the seconds, while the collectible stays active.
    void SquashOutLater(float seconds);
    // The puff (when asked) and the return to the pool, after their delays from now; without a pool it is made
    // inactive at once.
    void PuffAndReturn(float puffAt, float returnAt, bool playPuff);

private:
    engine::Routine PuffLater(float seconds);
    engine::Routine SquashLater(float seconds);
};
