/*
 * Finds the window registered for the authored type, opens it and completes the stage. OpenWindow
 * holds the lookup and reports whether the window opened.
 */
#include "scripting/stages/TutorialActionUIOpen.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "gui/GUIManager.h"

REGISTER_CLASS(TutorialActionUIOpen, TutorialAction)

void TutorialActionUIOpen::Describe(engine::ClassBuilder<TutorialActionUIOpen>& c) {
    c.Constant("Name", "UI/Open")
        .Field("Target", &TutorialActionUIOpen::Target)
        .Field("OpenForTarget", &TutorialActionUIOpen::OpenForTarget);
}

bool TutorialActionUIOpen::OpenWindow() {
    WindowBase* window = GUIManager::GetWindow(Target.Type());
    if (!window) {
        engine::Log::Error("No window to open for " + name() + ": " + Target.typeName, this);
        return false;
    }
    if (OpenForTarget) return window->Open(GetTarget<EntityBase>());
    return window->Open();
}

void TutorialActionUIOpen::Begin() {
    // The result is not looked at, so a missing window is logged and the tutorial still moves on.
    OpenWindow();
    Complete();
}
