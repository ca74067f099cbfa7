#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/EntitiesController.h"
#include "entities/EntityState.h"
#include "entities/components/iComponentData.h"
#include "entities/components/iComponentSettings.h"
#include "foundation/Callback.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"
#include "foundation/MiniJson.h"

class EntityData;
class EntityView;
class Player;

// A thing that lives in a town, made from a definition: pure model, with one data object of every component kind
// (in kind order) and at most one view, a copy of the definition's template that exists only while the town is
// shown. The view can be taken down and built again at any time while the entity and its data stay. Entity
// classes derive from this and override its virtual operations; the component data do the per-frame work.
//
// Destroying an entity makes every handle to it read as none at once; the object itself goes at the end of the
// frame, so a second Destroy in that frame is noticed.
class EntityBase : public engine::DataObject, public ISerializable<JsonObject> {
public:
    // ---- per entity, in the order of the data model ----
    // Asked before this entity's view is built; the first false refuses.
    Callback<bool(EntityBase*)> OnThisVisibilityConfirm;
    Callback<void(bool isClearing)> OnThisEntityDestroy;
    Callback<void(EntityView*, bool visible)> OnThisEntityVisibility;
    // The packed EntityID; 0 until the registry gives one.
    uint16_t _ID = 0;
    // Never saved.
    bool IsTemporary = false;
    // The definition the entity was made from, and one shown in its place.
    engine::Ref<EntityData> _mEntityData;
    engine::Ref<EntityData> entityDataOverride;
    EntityState m_currentEntityState = EntityState::NONE;
    // One per component kind, in kind order; the entity owns them.
    std::vector<std::unique_ptr<iComponentData>> componentData;
    engine::Ref<EntityView> ViewObject;
    // The position in the frame of the registry's root object, kept while there is no view.
    engine::Vector3 viewObjectPosition;
    engine::Ref<EntitiesController> Controller;
    // The entity whose view carries this one's view.
    engine::Ref<EntityBase> parent;
    // The JSON last written by Serialize or last read on creation from JSON.
    JsonObjectPtr JSONData;
    // The level placement the entity was made from; none for entities made in play.
    std::shared_ptr<const EntitiesController::EntityDefault> Defaults;
    Callback<void(EntityBase*, EntityState)> OnStateChangedEvent;
    // True while the view is being built.
    bool IsInitializing = false;

    // ---- shared by all entities ----
    static inline Callback<void(EntityBase*)> OnEntityCreate;
    static inline Callback<void(EntityBase*, bool isClearing)> OnEntityDestroy;
    static inline Callback<void(EntityView*, bool visible)> OnEntityVisibility;
    static inline Callback<bool(EntityBase*)> OnVisibilityConfirm;
    static inline Callback<void(EntityBase*, EntityData* previous, EntityData* shown)> OnEntityDataChanged;

    EntityBase();
    ~EntityBase() override;

    // ---- creation ----
    // Made by the definition's entity class, registered (the active player's registry when none is given) and
    // queued for its start and view, which come later. `position` is in world axes; only the root's rotation and
    // scale are taken out of it. An id of none or 0 gets the registry's next number.
    static EntityBase* Create(EntityData* definition, engine::Vector3 position = {},
                              std::optional<uint16_t> id = std::nullopt, EntitiesController* registry = nullptr);
    // A saved entity: updates the level placement already made for its "eId", else makes it from its "sId"
    // (none when that names no definition); then reads the rest of it.
    static EntityBase* Create(const JsonObjectPtr& json, EntitiesController* registry);

    // ---- ids and definitions ----
    virtual uint16_t ID() const { return _ID; }
    void ID(uint16_t packed) { _ID = packed; }
    // The number, without the level-placement flag.
    uint16_t IDLocal() const;
    // Placed by the level.
    bool IsDefault() const;
    // The shown definition: the override when set, else the actual one.
    EntityData* GetEntityData() const;
    // None or the actual definition clears the override; a change is announced before it is made.
    void SetEntityData(EntityData* shown);
    EntityData* EntityDataActual() const;
    // The shown definition's name.
    std::string name() const;
    // name + " - " + the packed id.
    std::string ToString() const;
    ::Player* Player() const;
    EntityState CurrentEntityState() const { return m_currentEntityState; }
    void CurrentEntityState(EntityState state) { StateChange(state); }
    EntityBase* Parent() const { return parent.Get(); }
    // Keeps the parent and hangs the view under the parent's view.
    void Parent(EntityBase* value);
    bool IsDestroyed() const { return destroyed_; }

    // ---- data ----
    const std::vector<std::unique_ptr<iComponentData>>& GetData() const { return componentData; }
    // The first data object that is an instance of the class.
    iComponentData* GetData(const engine::ClassInfo& type) const;
    // The first data object that is a T.
    template <class T>
    T* GetData() const {
        for (const auto& data : componentData) {
            if (auto* typed = dynamic_cast<T*>(data.get())) return typed;
        }
        return nullptr;
    }
    // The settings of the first data object whose settings are a T.
    template <class T>
    T* GetSettings() const {
        for (const auto& data : componentData) {
            if (auto* typed = data ? dynamic_cast<T*>(data->GetSettings()) : nullptr) return typed;
        }
        return nullptr;
    }

    // ---- the view ----
    engine::Object* ViewGameObject() const;
    engine::Transform* ViewObjectTransform() const;
    engine::Object* BubbleNode() const;
    // The view's local position when there is a view, else the kept one.
    engine::Vector3 ViewObjectPosition() const;
    void ViewObjectPosition(engine::Vector3 position);
    engine::Vector3 ViewObjectWorldPosition() const;
    // Nothing without a view.
    void ViewObjectWorldPosition(engine::Vector3 position);
    // The view's part of class T, or none without a view.
    template <class T>
    T* GetViewComponent() const {
        engine::Object* view = ViewGameObject();
        return view ? view->GetComponent<T>() : nullptr;
    }
    // The same, searched below the view too, inactive ones included.
    template <class T>
    T* GetViewComponentInChildren() const {
        engine::Object* view = ViewGameObject();
        return view ? view->GetComponentInChildren<T>(true) : nullptr;
    }

    EntityView* ViewObjectCreate();
    EntityView* ViewObjectCreate(engine::Vector3 position);
    EntityView* ViewObjectCreate(EntityData* definition);
    // Completes a view made by ViewObjectCreateBase: the data, the view parts and the entity are told of it.
    EntityView* ViewObjectCreate(EntityData* definition, EntityView* view);
    // The scene object of the view, placed and parented but not yet shown to the data.
    EntityView* ViewObjectCreateBase(EntityData* definition);
    void ViewObjectDestroy();
    void ViewObjectUpdateParent();

    // ---- state ----
    // Every call runs every step, also when the state stays the same.
    void StateChange(EntityState requested);
    void StateChange(iComponentData* sender, EntityState requested);
    void StateReset(iComponentData* sender) { StateChange(sender, EntityState::NONE); }

    // Overwrites the authored fields the text names, as creation does with a definition's JSON.
    void EditorDeserialize(const std::string& text);

    // ---- the operations entity classes override, in this order ----
    // The tree of what Write writes, kept in JSONData; none when the entity writes nothing.
    JsonObjectPtr Serialize() override;
    // The entity's saved members, written into the object the caller has begun: what an entity class saves
    // goes here (after the base class's members), so the save writes every entity straight into its text.
    // False when the entity is not saved at all; the caller then takes back what was written.
    virtual bool Write(MiniJson::Writer& out);
    void Deserialize(const JsonObjectPtr& data) override;
    virtual EntityState OnStateChanged(EntityState requested) { return requested; }
    virtual void OnAfterStateChanged(EntityState /*previous*/, EntityState /*state*/) {}
    virtual void Init() {}
    virtual void Start() {}
    // Called by the construction site on what it has just built.
    virtual void OnBuild() {}
    virtual void Destroy(bool isClearing, bool removeView);
    virtual void BeforeSerialize() {}
    virtual void AfterDeserialize(const JsonObjectPtr& /*data*/) {}
    // A new, inactive copy of the definition's template; none for no view.
    virtual engine::Object* ViewObjectInstantiate(EntityData* definition);
    virtual void OnViewEnable() {}
    // Takes the view's scene object down.
    virtual void ViewObjectDestructor();
    virtual void OnViewDisable() {}

private:
    // Asks the shared veto, then this entity's: the first false refuses.
    bool ConfirmVisibility();
    void OverwriteAuthoredFields();

    bool destroyed_ = false;
};
