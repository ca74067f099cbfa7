/*
 * Makes the bubble shine: the shine object is created once and, while it lives, only switched on
 * again.
 */
#include "gui/markers/CoinsBubble.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/Bubbles.h"

REGISTER_CLASS(CoinsBubble, BubbleButton)

void CoinsBubble::ShowShine() {
    if (engine::Object* shine = _shine.Get()) {
        shine->SetActive(true);
        return;
    }
    engine::Object* prefab = Bubbles::GetShine();
    if (!prefab) return;
    engine::Object* shine = engine::Object::Instantiate(*prefab);
    Bubbles::BubbleSetParent(shine, &Owner());
    // Set after parenting, so the parent's rotation does not tilt it.
    shine->GetTransform().SetRotation(engine::Quaternion::Identity());
    shine->SetActive(true);
    _shine = shine;
}
