#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/StringHashed.h"

namespace engine {
class Object;
}  // namespace engine
class EntityBase;

// Shows a copy of a template (a townsperson, a quest giver, a bundle's icon) inside an interface slot. Every slot
// shares one list of hidden copies, matched by the template's name, so a window opened again reuses the copies made
// for it before instead of copying the template anew.
class MobPrefabPool : public engine::Behaviour {
public:
    // Hidden copies ready for reuse, in the order they came back; shared by every slot for the whole run. A copy is
    // destroyed with the window that last held it, so the list holds handles and passes over the dead ones.
    static std::vector<engine::Ref<engine::Object>>& prefabPool();

    // Where copies are placed; the slot's own object when empty.
    engine::Ref<engine::Object> prefabParent;
    // Shown without being asked.
    engine::Ref<engine::Object> prefabDefault;
    // The state the unit's animation loop starts with.
    StringHashed firstAnimation;
    // Returns the copy when disabled and takes it again when enabled.
    bool autoDespawn = true;
    // The template asked for last.
    engine::Ref<engine::Object> lastUsed;
    engine::RoutineHandle mobAnimatorRoutine;
    engine::RoutineHandle delayedInitRoutine;

    MobPrefabPool() = default;
    // A copied slot shows nothing yet and has nothing pending.
    MobPrefabPool(const MobPrefabPool& other);

    // The copy shown now; none once it was destroyed.
    engine::Object* CurrentPrefab() const { return currentPrefab_.Get(); }

    // Shows a copy of the template and starts its animation loop; none for no template, which only forgets the
    // template asked for last.
    engine::Object* Init(engine::Object* templ);
    // The same with the view template of the entity's definition; none for no entity.
    engine::Object* Init(const EntityBase* entity);
    // Forgets the template, stops the animation loop and returns the copy.
    void Deinit();
    // The same, then the copy that was shown moves under newParent with its local placement, so that it outlives
    // the slot while it waits in the shared list.
    void Deinit(engine::Object* newParent);
    // Restarts the shown copy's animation loop with the animation, or with firstAnimation when it names none.
    void RestartClickerAnim(const StringHashed& animation = {});

    static void Describe(engine::ClassBuilder<MobPrefabPool>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Object* Pull(engine::Object& templ);
    void Push();
    void StartClickerAnim(const StringHashed& animation);
    void EnableStep();
    void CancelDelayedInit();

    // A shared-list copy of that name, taken out of the list; dead entries met on the way are dropped.
    static engine::Object* TakeHidden(const std::string& name);
    // A new copy made ready for an interface slot; tells whether its root carries a unit look.
    static engine::Object* MakeCopy(engine::Object& templ, bool& unitLook);
    static void ApplyScale(engine::Object& copy, bool unitLook, const std::string& templateName);

    engine::Ref<engine::Object> currentPrefab_;
};
