#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "gui/IconBubble.h"
#include "gui/Icons.h"
#include "gui/markers/Bubble.h"
#include "gui/markers/BubbleGroup.h"
#include "gui/markers/CoinsBubble.h"
#include "gui/markers/ProgressBubble.h"
#include "gui/markers/TextBubble.h"

class BubbleNode;

namespace engine {
class Button;
}

// The bubbles over map objects: the templates they are made from, the icon pictures, and the stacks of groups at
// each carrier's node. A carrier gets one child "bubble node"; of the groups under it only the first is shown, and
// hiding it shows the one below.
class Bubbles : public engine::Behaviour {
public:
    // The default spacing of a group, and the angle between neighbouring slots in radians (20 degrees).
    static constexpr float bubbleRadius = 2.0f;
    static constexpr float bubbleSpacing = 0.34906587f;
    static inline const engine::Vector3 kNodeOffset{0.0f, 2.65f, 0.0f};
    static constexpr std::string_view kNodeName = "bubble node";
    static constexpr std::string_view kUnnamed = "__unnamed";

    // A picture given either as itself or as the icon kind whose picture the table holds.
    struct Picture {
        std::shared_ptr<engine::Sprite> sprite;
        Picture(std::nullptr_t = nullptr) {}  // NOLINT: none converts as a pointer would
        Picture(std::shared_ptr<engine::Sprite> s) : sprite(std::move(s)) {}  // NOLINT
        Picture(::Icons kind) : sprite(GetSprite(kind)) {}                    // NOLINT
    };
    using Action = std::function<void()>;

    engine::Ref<engine::Object> BubbleIconPrefab;
    engine::Ref<engine::Object> BubbleProgressPrefab;
    engine::Ref<engine::Object> BubbleCustomButtonPrefab;
    engine::Ref<engine::Object> BubbleButtonIconPrefab;
    engine::Ref<engine::Object> CoinBubblePrefab;
    engine::Ref<engine::Object> GoodsBubblePrefab;
    engine::Ref<engine::Object> ZzzBubblePrefab;
    engine::Ref<engine::Object> BubbleSmile;
    engine::Ref<engine::Object> BubbleShinePrefab;
    engine::Ref<engine::Object> BubbleText;
    engine::Ref<engine::Object> BubbleDropPrefab;
    engine::Ref<engine::Object> BubbleClock;
    // The confirm and cancel pair beside the flip button of a dragged object.
    engine::Ref<engine::Object> BubbleConfirmPrefab;
    // Carried for the animals; nothing makes one yet.
    engine::Ref<engine::Object> AnimalBubble;
    // The picture of each icon kind at its number.
    std::vector<std::shared_ptr<const engine::Asset>> Icons;

    static Bubbles* Instance() { return instance_.Get(); }

    // ---- nodes and lookup ----
    static engine::Object* GetBubbleNode(engine::Object* root) { return GetBubbleNode(root, kNodeOffset); }
    // The carrier's node, made when missing; a root that is itself a node is its own.
    static engine::Object* GetBubbleNode(engine::Object* root, engine::Vector3 offset);
    static BubbleNode* GetBubbleNodeMono(engine::Object* root);
    static void StopNodeRoutines(engine::Object* root);
    // The first group of that name directly under the carrier's node (the newest of that name).
    static BubbleGroup* Get(engine::Object* root, std::string_view name);
    // The shown group: the first active one under the node.
    static BubbleGroup* ShownGroup(engine::Object* node);
    template <class T>
    static std::vector<T*> GetBubbles(engine::Object* root, bool onlyVisible);
    static engine::Button* GetConfirmBubble(engine::Object* root) { return ConfirmOrCancel(root, 0); }
    static engine::Button* GetCancelBubble(engine::Object* root) { return ConfirmOrCancel(root, 1); }
    // The picture of the kind in the table of the one bubbles object; none without that object or that entry.
    static std::shared_ptr<engine::Sprite> GetSprite(::Icons kind);
    static engine::Object* GetShine();

    // ---- making bubbles (none without the bubbles object or the template) ----
    static Bubble* BClock();
    static TextBubble* BText(float bonus);
    static CoinsBubble* BCoin();
    static CoinsBubble* BGood();
    static Bubble* BZzz(float period, float scale);
    static IconBubble* BIcon(Picture icon, Action onClick = {});
    static IconBubble* BDrop(Picture icon, Action onClick = {});
    static ProgressBubble* BProgress(Picture icon, float progress);
    // The progress follows the caller's callback; the handler added to it does nothing once the bubble is gone.
    static ProgressBubble* BProgress(Picture icon, Callback<void(float)>& progress);
    static IconBubble* BButton(Picture icon, Action onClick = {});
    static IconBubble* BCustom(Picture icon, Action onClick = {});
    static Bubble* BSmile();
    // A new object from the template with its bubble, a plain one added when it has none.
    static Bubble* BPrefab(engine::Object* prefab);
    template <class T>
    static T* MakeBubble(engine::Object* prefab) {
        engine::Object* copy = Copy(prefab);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    // ---- showing groups ----
    static BubbleGroup* ShowCustom(engine::Object* root, float spacing, std::vector<Bubble*> bubbles);
    static BubbleGroup* ShowCustom(engine::Object* root, std::string_view name, float spacing,
                                   std::vector<Bubble*> bubbles);
    static BubbleGroup* ShowCustom(engine::Object* root, std::string_view name, std::vector<Bubble*> bubbles) {
        return ShowCustom(root, name, bubbleRadius, std::move(bubbles));
    }
    static BubbleGroup* ShowCustom(engine::Object* root, std::vector<Bubble*> bubbles) {
        return ShowCustom(root, kUnnamed, bubbleRadius, std::move(bubbles));
    }
    static BubbleGroup* ShowIcon(engine::Object* root, Picture icon, Action onConfirm = {});
    static BubbleGroup* ShowIcon(engine::Object* root, Picture icon, float destroyIn, Action onConfirm = {});
    static void HideIcon(engine::Object* root) { Hide(root, "_icon", 0.0f); }
    static BubbleGroup* ShowCancel(engine::Object* root, Action onCancel);
    // The flip button over a dragged object and, beside it, the confirm and cancel pair bound to the two actions
    // (the slot stays empty without either action or without the pair's template).
    static BubbleGroup* ShowConfirm(engine::Object* root, Action onConfirm, Action onCancel, Action doFlip);
    static void HideConfirm(engine::Object* root) { Hide(root, "Confirm", 0.0f); }
    static engine::Object* ShowShine(engine::Object* root);

    // ---- hiding ----
    static void Hide(BubbleGroup* group, float time);
    static void Hide(engine::Object* root, std::string_view name, float time);
    // The shown group goes at once and the next one shows.
    static void Hide(engine::Object* root);
    static void HideGroup(engine::Object* group, float time);
    static void HideAll(engine::Object* root, bool useDelay);
    static void DisableGroup(engine::Object* node, int index);
    static void EnableGroup(engine::Object* node, int index);
    static int GetGroupIndex(const engine::Object* group);
    static void BubbleSetParent(engine::Object* bubble, engine::Object* target);

    static void Describe(engine::ClassBuilder<Bubbles>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // An active copy of the template, none without it.
    static engine::Object* Copy(engine::Object* prefab);
    static engine::Object* Template(engine::Ref<engine::Object> Bubbles::*field);
    static IconBubble* MakeIcon(engine::Ref<engine::Object> Bubbles::*field, Picture icon, Action onClick);
    static engine::Button* ConfirmOrCancel(engine::Object* root, size_t index);
    static engine::Routine HideLater(engine::Ref<engine::Object> group, float time);
    static engine::Routine ExitAll(engine::Ref<BubbleNode> node);
    static engine::Routine EnterDropState(engine::Ref<engine::Behaviour> host, float wait);

    static inline engine::Ref<Bubbles> instance_;
};

template <class T>
std::vector<T*> Bubbles::GetBubbles(engine::Object* root, bool onlyVisible) {
    std::vector<T*> found;
    engine::Object* node = GetBubbleNode(root);
    if (!node) return found;
    if (onlyVisible) {
        if (BubbleGroup* shown = ShownGroup(node)) found = shown->GetBubbles<T>();
        return found;
    }
    for (engine::Object* child : node->Children()) {
        if (const BubbleGroup* group = child->GetComponent<BubbleGroup>()) {
            std::vector<T*> some = group->GetBubbles<T>();
            found.insert(found.end(), some.begin(), some.end());
        }
    }
    return found;
}
