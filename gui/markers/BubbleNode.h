#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

// The node under a carrier that holds its stack of bubble groups, the newest first and the only one shown. It
// hides with the main interface.
class BubbleNode : public engine::Behaviour {
public:
    // Run once, and then cleared, when the node hides: the pending delayed hides, so they do not outlive it.
    Callback<void()> OnHidden;

    void HideStuff(bool isVisible);
    void HideStuff();

    static void Describe(engine::ClassBuilder<BubbleNode>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Callback<void(bool)>::Token visibility_;
};
