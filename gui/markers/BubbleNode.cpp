/*
 * Ties the node's active state to the visibility of the main interface, and runs the pending hides
 * when it goes dark.
 */
#include "gui/markers/BubbleNode.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"

REGISTER_CLASS(BubbleNode, engine::Behaviour)

void BubbleNode::Awake() {
    engine::Ref<BubbleNode> self(this);
    // The callback goes through a Ref, so a call that finds the node gone does nothing.
    visibility_ = GUIManager::OnUIVisibilityChanged.Subscribe([self](bool visible) {
        if (BubbleNode* node = self.Get()) node->HideStuff(visible);
    });
    // A node that wakes under an already hidden interface cannot wait for the next change.
    if (GUIManager::IsUIHidden()) HideStuff(false);
}

void BubbleNode::OnDestroy() {
    GUIManager::OnUIVisibilityChanged.Unsubscribe(visibility_);
}

void BubbleNode::HideStuff(bool isVisible) {
    if (!isVisible) {
        // Cleared before it runs, so a hide that shows a group again starts a clean list.
        Callback<void()> hidden = std::move(OnHidden);
        OnHidden.Clear();
        Extensions::Execute(hidden);
    }
    Owner().SetActive(isVisible);
}

void BubbleNode::HideStuff() {
    HideStuff(!GUIManager::IsUIHidden());
}
