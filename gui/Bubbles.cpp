#include "gui/Bubbles.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"

REGISTER_CLASS(Bubbles, engine::Behaviour)

void Bubbles::Awake() {
    instance_ = this;
}

void Bubbles::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

std::shared_ptr<engine::Sprite> Bubbles::GetSprite(::Icons kind) {
    Bubbles* bubbles = instance_.Get();
    const auto index = static_cast<size_t>(kind);
    if (!bubbles || static_cast<int32_t>(kind) < 0 || index >= bubbles->Icons.size() || !bubbles->Icons[index])
        return nullptr;
    return engine::RenderAssets::SpriteFrom(*bubbles->Icons[index]);
}

Bubbles::Node* Bubbles::Find(const engine::Object* node, bool make) {
    // Nodes destroyed since drop out, so a new object at the same address starts without groups.
    std::erase_if(nodes_, [](const Node& record) { return record.node.Get() == nullptr; });
    if (!node) return nullptr;
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [node](const Node& record) { return record.node == node; });
    if (it != nodes_.end()) return &*it;
    if (!make) return nullptr;
    nodes_.push_back(Node{const_cast<engine::Object*>(node), {}, {}});
    return &nodes_.back();
}

const Bubbles::Group* Bubbles::ShowCustom(engine::Object* node, std::string name, std::vector<BubblePtr> bubbles) {
    Node* record = Find(node, true);
    if (!record) return nullptr;
    auto& groups = record->groups;
    std::erase_if(groups, [&name](const Group& group) { return group.name == name; });
    groups.insert(groups.begin(), Group{std::move(name), std::move(bubbles)});
    return &groups.front();
}

void Bubbles::Hide(engine::Object* node, std::string_view name, float delay) {
    Node* record = Find(node, false);
    if (!record) return;
    record->hides.push_back(HideRequest{std::string(name), delay, false, false});
    auto& groups = record->groups;
    auto it = std::find_if(groups.begin(), groups.end(), [name](const Group& group) { return group.name == name; });
    if (it != groups.end()) groups.erase(it);
}

void Bubbles::HideAll(engine::Object* node, bool useDelay) {
    Node* record = Find(node, false);
    if (!record) return;
    record->hides.push_back(HideRequest{{}, 0.0f, true, useDelay});
    record->groups.clear();
}

Bubbles::BubblePtr Bubbles::BIcon(std::shared_ptr<engine::Sprite> icon, std::function<void()> onClick) {
    return std::make_shared<Bubble>(Bubble{Bubble::Kind::Icon, std::move(icon), std::move(onClick)});
}

Bubbles::BubblePtr Bubbles::BDrop(std::shared_ptr<engine::Sprite> icon, std::function<void()> onClick) {
    return std::make_shared<Bubble>(Bubble{Bubble::Kind::Drop, std::move(icon), std::move(onClick)});
}

std::vector<Bubbles::Group> Bubbles::Groups(const engine::Object* node) {
    const Node* record = Find(node, false);
    return record ? record->groups : std::vector<Group>{};
}

const Bubbles::Group* Bubbles::Get(const engine::Object* node, std::string_view name) {
    const Node* record = Find(node, false);
    if (!record) return nullptr;
    for (const Group& group : record->groups) {
        if (group.name == name) return &group;
    }
    return nullptr;
}

std::vector<Bubbles::HideRequest> Bubbles::Hides(const engine::Object* node) {
    const Node* record = Find(node, false);
    return record ? record->hides : std::vector<HideRequest>{};
}
