/*
 * Resolves the authored paths to objects and makes them the script's interface targets. Begin
 * empties the target list and refills it through FindObjectAtPath in the order of the paths,
 * leaving out those that match nothing. The camera restrictions are updated after the targets are
 * set, and the stage completes in the same call.
 */
#include "scripting/stages/TutorialActionSetUITarget.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "world/GameCamera.h"

REGISTER_CLASS(TutorialActionSetUITarget, TutorialAction)

void TutorialActionSetUITarget::Describe(engine::ClassBuilder<TutorialActionSetUITarget>& c) {
    c.Constant("Name", "Targets/UISelect").Field("objectPath", &TutorialActionSetUITarget::objectPath);
}

engine::Object* TutorialActionSetUITarget::FindObjectAtPath(const std::string& path) {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::vector<engine::Object*>& roots = engine::Runtime::Current().Roots();
    // For "HUD/Shop/Buy" the root must be named "HUD" and is asked for "Shop/Buy"; a root that
    // lacks the rest does not end the search.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if ((*root)->Name() != first) continue;
        if (slash == std::string::npos) return *root;
        // Each level takes the first child of the name and does not look further.
        if (engine::Object* found = (*root)->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void TutorialActionSetUITarget::Begin() {
    if (ObjectList* targets = UITargets()) {
        targets->clear();
        for (const std::string& path : objectPath) {
            if (engine::Object* object = FindObjectAtPath(path)) targets->emplace_back(object);
        }
    }
    GameCamera::UpdateRestrictions();
    Complete();
}
