#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// A plain cover over the whole interface, shown on request (a tutorial step that needs the screen hidden) and
// hidden again by the end event of its own hide clip.
class UILoading : public engine::Behaviour {
public:
    // The scene's cover; none before one woke.
    static UILoading* instance() { return instance_.Get(); }

    // Shows the cover; nothing without one.
    static void Show();
    // Bound to the end of the cover's hide clip.
    void OnHidden();

    static void Describe(engine::ClassBuilder<UILoading>& c);

protected:
    void Awake() override;

private:
    static inline engine::Ref<UILoading> instance_;
};
