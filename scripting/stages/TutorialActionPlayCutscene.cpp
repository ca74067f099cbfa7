/*
 * Runs a timeline from Begin to End and swaps entity views in and out around it. Begin picks the
 * director, binds it, plays it and listens for its stop; the stopped notice completes the stage,
 * and End stops the director and undoes the binding. Tracks are remembered as paths of names,
 * recorded before the swap and looked up again after it, so a view that takes over a placeholder's
 * name and parent takes over its tracks as well. realTarget marks a run that End has to wind up,
 * and run_ tells this run's notices from older ones.
 */
#include "scripting/stages/TutorialActionPlayCutscene.h"

#include <memory>
#include <typeinfo>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SortingGroup.h"
#include "entities/EntityBase.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(TutorialActionPlayCutscene, TutorialAction)

namespace {

// Each character of separators splits on its own, and empty parts are kept: "a//b" split at "/"
// gives "a", "" and "b". Empty text gives no parts at all, which FindPath takes to mean the root
// itself.
std::vector<std::string> Split(const std::string& text, std::string_view separators) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find_first_of(separators, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

// Members are initialised in the order they are declared, and Path is declared before PathSplit.
// PathSplit is therefore cut from the stored Path, not from the parameter, which has been moved
// from by then. Keep that order in the struct.
TutorialActionPlayCutscene::BindInfo::BindInfo(std::string path, const engine::TimelineAsset::Track* source,
                                               std::string sourceName, engine::Object* sourceTarget,
                                               std::type_index sourceTargetType)
    : SourceObject(source),
      SourceName(std::move(sourceName)),
      SourceTarget(sourceTarget),
      SourceTargetType(sourceTargetType),
      Path(std::move(path)),
      PathSplit(Split(Path, "/")) {}

void TutorialActionPlayCutscene::Describe(engine::ClassBuilder<TutorialActionPlayCutscene>& c) {
    c.Constant("Name", "Cutscene/Play")
        .Field("Target", &TutorialActionPlayCutscene::Target)
        .Field("WaitForComplete", &TutorialActionPlayCutscene::WaitForComplete)
        .Field("isAsset", &TutorialActionPlayCutscene::isAsset)
        .Field("EndTargetPositions", &TutorialActionPlayCutscene::EndTargetPositions);
}

// realTarget, the bindings and the subscription start out empty in the copy, so ending the copy
// returns early and cannot stop or unbind the original's cutscene.
TutorialActionPlayCutscene::TutorialActionPlayCutscene(const TutorialActionPlayCutscene& other)
    : TutorialAction(other),
      Target(other.Target),
      WaitForComplete(other.WaitForComplete),
      isAsset(other.isAsset),
      EndTargetPositions(other.EndTargetPositions) {}

void TutorialActionPlayCutscene::Begin() {
    // Numbers the run. The callback below carries the number it was made with, so a notice from
    // run 1 that arrives when run_ is 2 does not complete run 2.
    ++run_;
    // A cutscene an earlier run left playing on by itself is not this run's to stop.
    Unsubscribe();
    realTarget = nullptr;
    engine::TimelineDirector* director = Director();
    if (!director) {
        engine::Log::Error("No cutscene to play for " + name(), this);
        Complete();
        return;
    }
    // Bound before Play, so that the timeline starts on the entities' views and not on the
    // placeholders.
    Bind(*director);
    director->Play();
    // The stage ends here, before the cutscene is its run's: End leaves it playing, with the entities in it.
    if (!WaitForComplete) Complete();
    realTarget = director;
    listened_ = director;
    const uint32_t run = run_;
    engine::Ref<TutorialActionPlayCutscene> self(this);
    // The callback needs its own handle to remove itself, but the handle is known only once
    // AddStopped has returned. The shared int is captured first and filled in by that assignment.
    auto handle = std::make_shared<int>(0);
    *handle = director->AddStopped([self, run, handle](engine::TimelineDirector& stopped) {
        // Heard once: a scene director plays again for later runs, each listening afresh.
        stopped.RemoveStopped(*handle);
        if (TutorialActionPlayCutscene* stage = self.Get()) stage->OnDirectorStopped(stopped, run);
    });
    stoppedHandle_ = *handle;
}

// Gives none when nothing is authored, or when the copy's object has no director on it. With
// isAsset the result is a different director from Target, and by that difference End knows it has
// a copy to destroy.
engine::TimelineDirector* TutorialActionPlayCutscene::Director() {
    engine::TimelineDirector* authored = Target.Get();
    if (!authored || !isAsset) return authored;
    engine::Object* copy = engine::Object::Instantiate(authored->Owner());
    copy->SetActive(true);
    return copy->GetComponent<engine::TimelineDirector>();
}

// The callback has already removed itself, so the stored handle is spent and is only forgotten
// here. It is kept if listened_ has moved on to another director. A notice from an older run stops
// at the number check.
void TutorialActionPlayCutscene::OnDirectorStopped(engine::TimelineDirector& director, uint32_t run) {
    if (listened_.Get() == &director) {
        listened_ = nullptr;
        stoppedHandle_ = 0;
    }
    if (run != run_) return;
    // End does nothing without realTarget, so it is filled in before completing; otherwise the
    // views would not be given back.
    if (!realTarget) realTarget = &director;
    Complete();
}

// Can be called repeatedly: with no director listened to, it just clears the two fields.
void TutorialActionPlayCutscene::Unsubscribe() {
    if (engine::TimelineDirector* director = listened_.Get()) director->RemoveStopped(stoppedHandle_);
    listened_ = nullptr;
    stoppedHandle_ = 0;
}

// The order matters. Unsubscribing before Stop keeps the stop from coming back to this stage as a
// notice, and unbinding before Destroy lets the views return to their old parents before the copy
// that holds them goes.
void TutorialActionPlayCutscene::End() {
    engine::TimelineDirector* director = realTarget.Get();
    if (!director) return;
    Unsubscribe();
    director->Stop();
    Unbind();
    // Deferred: the stage may end inside the copy's own stopped notice.
    if (director != Target.Get()) engine::Destroy(&director->Owner());
    realTarget = nullptr;
}

// Drops the notice and nothing more: the director is not stopped and the views are not moved here.
void TutorialActionPlayCutscene::OnStageDestroy() {
    Unsubscribe();
}

// The three steps depend on their order. Paths are recorded while the placeholders still stand in
// the tree, then the views take over their names and parents, and only then do the same paths lead
// to the views.
void TutorialActionPlayCutscene::Bind(engine::TimelineDirector& director) {
    RecordBindings(director);
    PutEntitiesIn(director.Owner());
    Rebind(director);
}

void TutorialActionPlayCutscene::RecordBindings(engine::TimelineDirector& director) {
    bindings.emplace();
    const engine::Object* root = &director.Owner();
    for (const engine::TimelineDirector::Output& output : director.Outputs()) {
        engine::Trackable* bound = director.GetBinding(output.source);
        if (!bound) continue;
        // A track may be bound to an object or to a component on one. For a component the path is
        // that of its owner, and its class is kept so that Rebind can find the counterpart;
        // anything else is skipped.
        engine::Object* object = dynamic_cast<engine::Object*>(bound);
        auto* component = object ? nullptr : dynamic_cast<engine::Behaviour*>(bound);
        if (component) object = &component->Owner();
        if (!object) continue;
        std::string path;
        engine::Object* top = object;
        // The director's own object keeps an empty path, which FindPath resolves back to the root.
        if (object != root) {
            path = object->Name();
            // Climbs until the parent is the root, putting each name in front: Hand below Guard
            // below the root gives "Guard/Hand", with top left at Guard. An object outside the
            // director's tree climbs to its topmost ancestor, and its path starts there.
            while (top->Parent() && top->Parent() != root) {
                top = top->Parent();
                path = top->Name() + "/" + path;
            }
        }
        const std::type_index type = component ? std::type_index(typeid(*component)) : typeid(engine::Object);
        bindings->emplace_back(std::move(path), output.source, object->Name(), top, type);
    }
}

// Pairs entry i with target i. With the entries "A", "" and "C", target 0 replaces A, target 1
// stays where it is and target 2 replaces C.
void TutorialActionPlayCutscene::PutEntitiesIn(engine::Object& root) {
    entititesUsed.clear();
    const EntityList* targets = Targets();
    for (size_t i = 0; i < EndTargetPositions.size(); ++i) {
        const std::string& path = EndTargetPositions[i];
        EntityBase* entity = targets ? Extensions::Get(*targets, static_cast<int>(i)).Get() : nullptr;
        if (path.empty() || !entity) continue;
        engine::Object* placeholder = FindPath(root, Split(path, "/\\"));
        if (!placeholder) {
            engine::Log::Error("Unable to find object at path " + path, this);
            continue;
        }
        // This reference into the vector holds only until the next emplace_back, so it must not be
        // kept beyond this turn of the loop.
        EntityInfo& info = entititesUsed.emplace_back();
        info.Path = path;
        info.Entity = entity;
        entity->ViewObjectCreate();
        if (!entity->ViewGameObject()) {
            engine::Log::Error("Can't create view object for " + entity->ToString(), this);
            // The record stays in the list, but Unbind passes over one without an entity.
            info.Entity = nullptr;
            continue;
        }
        PutEntityIn(*placeholder, info);
    }
}

void TutorialActionPlayCutscene::PutEntityIn(engine::Object& placeholder, EntityInfo& info) {
    engine::Object& view = *info.Entity->ViewGameObject();
    // Saved first, because the view changes parents twice below and Unbind needs the one it had
    // before.
    info.OriginalParent = view.Parent();
    // It takes the placeholder's place, name included, so that the tracks bound to the placeholder find it.
    view.SetParent(&placeholder, true);
    // While the view hangs under the placeholder, a local position of zero is the placeholder's
    // own spot.
    view.GetTransform().SetLocalPosition(engine::Vector3::Zero());
    view.SetParent(placeholder.Parent(), true);
    view.SetName(placeholder.Name());
    // SortingOrder is filled only when there is a group, so an empty one tells Unbind to leave the
    // order alone.
    if (auto* group = view.GetComponentInChildren<engine::SortingGroup>(true)) {
        info.SortingOrder = group->SortingOrder();
        group->SetSortingOrder(0);
    }
    if (auto* animator = view.GetComponentInChildren<engine::Animator>(true)) {
        info.Animator = animator;
        info.Controller = animator->Controller();
        // The timeline drives the figure alone.
        animator->SetController(nullptr);
    }
    // Destroy is deferred, so the placeholder is taken out of the tree at once. Left there, it
    // would share its name and parent with the view, and FindPath, which takes the first match,
    // could still return it.
    placeholder.SetParent(nullptr, true);
    engine::Destroy(&placeholder);
}

// A track whose path no longer leads anywhere is logged and keeps the binding it had.
void TutorialActionPlayCutscene::Rebind(engine::TimelineDirector& director) {
    for (const BindInfo& info : *bindings) {
        engine::Object* object = FindPath(director.Owner(), info.PathSplit);
        if (!object) {
            engine::Log::Error("Unable to find object for binding at path " + info.Path, this);
            continue;
        }
        if (info.SourceTargetType == std::type_index(typeid(engine::Object))) {
            director.SetBinding(info.SourceObject, object);
            continue;
        }
        engine::Behaviour* component = nullptr;
        for (engine::Behaviour* candidate : object->Components()) {
            // The classes must be equal; a derived class does not match. Of several components of
            // the same class, the first is taken.
            if (std::type_index(typeid(*candidate)) != info.SourceTargetType) continue;
            component = candidate;
            break;
        }
        // When the object has no component of that class this is null, and the track is left bound
        // to nothing.
        director.SetBinding(info.SourceObject, component);
    }
}

void TutorialActionPlayCutscene::Unbind() {
    // bindings holds a value from RecordBindings until the reset at the end, so a second call
    // changes nothing.
    if (!bindings) return;
    for (const EntityInfo& info : entititesUsed) {
        EntityBase* entity = info.Entity.Get();
        engine::Object* view = entity ? entity->ViewGameObject() : nullptr;
        if (!view) continue;
        // The view has carried the placeholder's name since PutEntityIn.
        view->SetName(entity->name());
        if (engine::Object* parent = info.OriginalParent.Get()) {
            view->SetParent(parent, true);
        } else {
            // Hanging it nowhere would lose it from the town as surely; where it stands it is at least seen.
            engine::Log::Warning(
                "The view of " + entity->ToString() + " stays in the cutscene: the object it hung under is gone", this);
        }
        if (engine::Animator* animator = info.Animator.Get()) animator->SetController(info.Controller.Get());
        if (info.SortingOrder) {
            if (auto* group = view->GetComponentInChildren<engine::SortingGroup>(true))
                group->SetSortingOrder(*info.SortingOrder);
        }
    }
    bindings.reset();
}

// Goes down one level for each part. Among children of the same name the first wins, and an empty
// list of parts gives the root.
engine::Object* TutorialActionPlayCutscene::FindPath(engine::Object& root, const std::vector<std::string>& parts) {
    engine::Object* at = &root;
    for (const std::string& part : parts) {
        engine::Object* next = nullptr;
        for (engine::Object* child : at->Children()) {
            if (child->Name() != part) continue;
            next = child;
            break;
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}
