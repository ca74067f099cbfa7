#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

class EntityBase;
namespace engine {
class Animator;
class AnimatorController;
class Object;
class TimelineDirector;
}  // namespace engine

// Plays a cutscene in which townsfolk take part: the views of the target entities take the places of placeholder
// objects inside the cutscene, the timeline's tracks are bound again so that they drive those views, and when the
// stage ends the cutscene stops and the views go back to the town. With isAsset each run plays a copy of an
// authored cutscene, which goes again at the end.
class TutorialActionPlayCutscene : public TutorialAction {
public:
    // One track bound when the cutscene began, and where its object sat below the director.
    struct BindInfo {
        const engine::TimelineAsset::Track* SourceObject = nullptr;
        std::string SourceName;
        engine::Ref<engine::Object> SourceTarget;
        // engine::Object for a track bound to a scene object, else the component's own class.
        std::type_index SourceTargetType;
        // Child names from the director's object down, joined by "/"; empty for the director's own object.
        std::string Path;
        std::vector<std::string> PathSplit;

        BindInfo(std::string path, const engine::TimelineAsset::Track* source, std::string sourceName,
                 engine::Object* sourceTarget, std::type_index sourceTargetType);
    };

    // One entity put into the cutscene, and what is given back to its view at the end.
    struct EntityInfo {
        std::string Path;
        // None when no view could be made for it.
        engine::Ref<EntityBase> Entity;
        engine::Ref<engine::Object> OriginalParent;
        std::optional<int32_t> SortingOrder;
        engine::Ref<engine::Animator> Animator;
        engine::Ref<engine::AnimatorController> Controller;
    };

    engine::Ref<engine::TimelineDirector> Target;
    bool WaitForComplete = true;
    bool isAsset = false;
    // Entry i: the path below the director's object of the placeholder that target entity i replaces; an empty
    // entry leaves that entity out. Parts are separated by "/" or "\".
    std::vector<std::string> EndTargetPositions;

    // ---- the run ----
    engine::Ref<engine::TimelineDirector> realTarget;
    std::optional<std::vector<BindInfo>> bindings;
    std::vector<EntityInfo> entititesUsed;

    TutorialActionPlayCutscene() = default;
    // A copy takes what is authored; it plays nothing.
    TutorialActionPlayCutscene(const TutorialActionPlayCutscene& other);

    static void Describe(engine::ClassBuilder<TutorialActionPlayCutscene>& c);

protected:
    void Begin() override;
    void End() override;
    void OnStageDestroy() override;

private:
    // The director this run plays: Target, or that of a new, active copy of Target's object.
    engine::TimelineDirector* Director();
    void Bind(engine::TimelineDirector& director);
    void RecordBindings(engine::TimelineDirector& director);
    void PutEntitiesIn(engine::Object& root);
    void PutEntityIn(engine::Object& placeholder, EntityInfo& info);
    void Rebind(engine::TimelineDirector& director);
    void Unbind();
    void OnDirectorStopped(engine::TimelineDirector& director, uint32_t run);
    void Unsubscribe();

    // The object at the path of child names below the root, inactive ones included; none when a part is missing.
    static engine::Object* FindPath(engine::Object& root, const std::vector<std::string>& parts);

    uint32_t run_ = 0;
    engine::Ref<engine::TimelineDirector> listened_;
    int stoppedHandle_ = 0;
};
