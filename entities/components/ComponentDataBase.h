#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/RequireComponent.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentCastError.h"
#include "entities/components/iComponent.h"
#include "entities/components/iComponentData.h"
#include "entities/components/iComponentSettings.h"
#include "foundation/EntityData.h"
#include "world/EntityView.h"

// The data of one component kind for one entity. TComponent is the kind class, TSettings its settings class. The
// kind makes it (MakeData), and it joins the kind's lists during its Init, before the entity has finished being
// made and before any saved state is read into it.
template <class TComponent, class TSettings>
class ComponentDataBase : public iComponentData {
public:
    ComponentDataBase() = default;
    ComponentDataBase(const ComponentDataBase&) = delete;
    ComponentDataBase& operator=(const ComponentDataBase&) = delete;
    ~ComponentDataBase() override {
        if (kindLists_ != 0 && leaveKind_) {
            if (engine::Trackable* kind = owner.Target()) leaveKind_(kind, listedAs_);
        }
    }

    EntityBase* Entity() const final { return entity.Get(); }
    TComponent* Owner() const { return owner.Get(); }
    iComponent* GetOwner() const final { return owner.Get(); }
    TSettings* Settings() const { return settings.Get(); }
    iComponentSettings* GetSettings() const final { return settings.Get(); }
    EntityView* GetView() const { return View.Get(); }

    void Init(EntityBase* entity_, iComponent* kind) final {
        auto* typedKind = dynamic_cast<TComponent*>(kind);
        if (!typedKind) throw ComponentCastError("Component data was made for a kind of another class");
        entity = entity_;
        owner = typedKind;
        settings = FindSettings(entity_, kind);
        typedKind->Subscribe(this);
        OnInit();
    }

    void Destroy() final {
        OnDestroy();
        if (TComponent* kind = owner.Get()) kind->Unsubscribe(this);
    }

    void UpdateSecond(float /*delta*/) override {}
    void UpdateFrame() override {}
    // Keeps the view, then adds the view parts this data class requires where the view has none. A data class
    // that overrides this calls it.
    void OnViewEnable(EntityView* view) override {
        View = view;
        ApplyComponents();
    }
    void OnViewDisable() override { View = nullptr; }
    void OnEditorGUI() override {}
    void OnStateChanged(uint8_t /*state*/) override {}
    std::string_view NameShort() const final {
        TComponent* kind = owner.Get();
        return kind ? kind->NameShort() : std::string_view();
    }

    // Nothing is saved unless a data class says so.
    JsonObjectPtr Serialize() override { return nullptr; }
    void Deserialize(const JsonObjectPtr& /*data*/) override {}

    // The first part of class T on the view's object or below it, inactive ones included; none without a view.
    template <class T>
    T* GetComponent() const {
        EntityView* view = View.Get();
        return view ? view->Owner().template GetComponentInChildren<T>(true) : nullptr;
    }

    // The view parts the data's class requires: every RequireComponent declaration on it and on the classes
    // above it, the nearest first, each of its set classes in order.
    std::vector<const engine::ClassInfo*> GetRequirements() const {
        std::vector<const engine::ClassInfo*> required;
        const engine::ClassRegistry& registry = engine::ClassRegistry::Global();
        const engine::ClassInfo* info = registry.ClassOfObject(*this);
        if (!info) return required;
        for (const engine::RequireComponent* declaration : info->Annotations<engine::RequireComponent>(true)) {
            for (std::type_index type : declaration->types) {
                if (type == typeid(void)) continue;
                if (const engine::ClassInfo* part = registry.ClassOf(type)) {
                    required.push_back(part);
                } else {
                    engine::Log::Error("The view part " + std::string(type.name()) + " required by " + info->Name() +
                                       " is not a registered class");
                }
            }
        }
        return required;
    }

    // Adds each required part that the view lacks to the view's own object. Parts below the view's child node
    // belong to child entities and do not count.
    void ApplyComponents() {
        EntityView* view = View.Get();
        const std::vector<const engine::ClassInfo*>& required = RequiredComponents();
        if (!view || required.empty()) return;
        engine::Object& node = view->Owner();
        const engine::Object* excluded = view->ChildNode();
        for (const engine::ClassInfo* part : required) {
            if (GetComponentInChildren(*part, &node, excluded)) continue;
            std::unique_ptr<engine::Behaviour> made = part->Create<engine::Behaviour>();
            if (made) {
                node.AddComponent(std::move(made), part->BehaviourCopier());
            } else {
                engine::Log::Error("The view part " + part->Name() + " cannot be added to " + node.Name());
            }
        }
    }

    // The node's part of that class, else the first found below it, children from the last to the first, depth
    // first; nothing at or below `excluded`.
    static engine::Behaviour* GetComponentInChildren(const engine::ClassInfo& type, engine::Object* node,
                                                     const engine::Object* excluded) {
        if (!node || node == excluded) return nullptr;
        const engine::ClassRegistry& registry = engine::ClassRegistry::Global();
        for (engine::Behaviour* part : node->Components()) {
            const engine::ClassInfo* info = registry.ClassOfObject(*part);
            if (info && info->DerivesFrom(type)) return part;
        }
        const std::vector<engine::Object*>& children = node->Children();
        for (size_t i = children.size(); i > 0; --i) {
            if (engine::Behaviour* found = GetComponentInChildren(type, children[i - 1], excluded)) return found;
        }
        return nullptr;
    }

protected:
    virtual void OnInit() {}
    virtual void OnDestroy() {}

    engine::Ref<EntityBase> entity;
    engine::Ref<TComponent> owner;
    engine::Ref<TSettings> settings;
    engine::Ref<EntityView> View;

private:
    template <class, class>
    friend class ComponentBase;

    // The settings the entity's shown definition holds for this very kind object.
    static TSettings* FindSettings(EntityBase* entity_, iComponent* kind) {
        EntityData* definition = entity_ ? entity_->GetEntityData() : nullptr;
        iComponentSettings* found = definition ? definition->GetSettings(kind) : nullptr;
        if (!found) return nullptr;
        auto* typed = dynamic_cast<TSettings*>(found);
        if (!typed)
            throw ComponentCastError("The settings of kind " + std::string(kind->NameShort()) + " in " +
                                     definition->Name() + " are of another class");
        return typed;
    }

    // Computed once per data class.
    const std::vector<const engine::ClassInfo*>& RequiredComponents() const {
        static std::unordered_map<std::type_index, std::vector<const engine::ClassInfo*>> perClass;
        auto [it, added] = perClass.try_emplace(typeid(*this));
        if (added) it->second = GetRequirements();
        return it->second;
    }

    // Which of the kind's lists hold this data object, and how to take it out of them should it be deleted
    // without leaving: kept by the kind's registration steps.
    uint8_t kindLists_ = 0;
    const void* listedAs_ = nullptr;
    void (*leaveKind_)(engine::Trackable* kind, const void* data) = nullptr;
};
