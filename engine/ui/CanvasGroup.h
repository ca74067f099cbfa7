#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Object;

// Alpha and interaction for a whole subtree. Nested groups multiply their alphas and combine their flags (each
// must allow), up to and including a group that ignores the groups above it.
class CanvasGroup : public UIBehaviour {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on);
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // What the enabled groups on the object and above it say together.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Of(const Object& object);

    static void Describe(ClassBuilder<CanvasGroup>& c);

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
