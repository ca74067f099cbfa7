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
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "gui/Icons.h"

// The bubbles over map objects: the icon table, and the named groups of bubbles each carrier's node shows. Until
// the bubble templates come the groups are records kept per node, newest first as the node stacks them, which
// tests read; showing a group over another keeps the older one below it, and hiding a group shows the one below.
class Bubbles : public engine::Behaviour {
public:
    // One bubble of a group: its picture and what a tap on it does.
    class Bubble {
    public:
        enum class Kind { Icon, Drop };
        Kind kind = Kind::Icon;
        std::shared_ptr<engine::Sprite> picture;
        std::function<void()> onClick;
    };
    using BubblePtr = std::shared_ptr<Bubble>;

    // A group shown at a node.
    struct Group {
        std::string name;
        std::vector<BubblePtr> bubbles;
    };

    // A hide asked of a node: a group's (with its delay) or, with an empty name, all of them.
    struct HideRequest {
        std::string name;
        float delay = 0.0f;
        bool all = false;
        bool useDelay = false;
    };

    std::vector<std::shared_ptr<const engine::Asset>> Icons;

    // The picture of the kind in the table of the one bubbles object; none without that object or that entry.
    static std::shared_ptr<engine::Sprite> GetSprite(::Icons kind);
    static Bubbles* Instance() { return instance_.Get(); }

    // Shows the group at the node, on top of the others, replacing a group of that name; none for no node.
    static const Group* ShowCustom(engine::Object* node, std::string name, std::vector<BubblePtr> bubbles);
    // The newest group of that name goes, and the one below it shows again.
    static void Hide(engine::Object* node, std::string_view name, float delay);
    static void HideAll(engine::Object* node, bool useDelay);
    static BubblePtr BIcon(std::shared_ptr<engine::Sprite> icon, std::function<void()> onClick = {});
    static BubblePtr BIcon(::Icons kind, std::function<void()> onClick = {}) {
        return BIcon(GetSprite(kind), std::move(onClick));
    }
    static BubblePtr BDrop(std::shared_ptr<engine::Sprite> icon, std::function<void()> onClick = {});

    // The groups at the node, newest (the shown one) first; empty for none.
    static std::vector<Group> Groups(const engine::Object* node);
    // The newest group of that name at the node, or none.
    static const Group* Get(const engine::Object* node, std::string_view name);
    // The hides asked of the node, oldest first.
    static std::vector<HideRequest> Hides(const engine::Object* node);
    // Forgets every node's groups and hides.
    static void ClearRecords() { nodes_.clear(); }

    static void Describe(engine::ClassBuilder<Bubbles>& c) { c.Field("Icons", &Bubbles::Icons); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Node {
        engine::Ref<engine::Object> node;
        std::vector<Group> groups;
        std::vector<HideRequest> hides;
    };
    // The live node's record; made when asked to.
    static Node* Find(const engine::Object* node, bool make);

    static inline engine::Ref<Bubbles> instance_;
    static inline std::vector<Node> nodes_;
};
