#pragma once

#include <string>

#include "engine/core/Object.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/Tutorials.h"
#include "scripting/tutorial/UITutorialInterface.h"

namespace testsupport {

// A scene tutorial of one pause stage, which never ends by itself, on a root object of its own: it runs from its
// Begin until something stops it. Enabled, so it starts after loads as `autoStart` says.
inline Tutorial* MakePausedTutorial(const std::string& key,
                                    Tutorial::AutoStartType autoStart = Tutorial::AutoStartType::None) {
    engine::Object* object = engine::Object::Create(key);
    object->SetActive(false);
    auto* tutorial = object->AddComponent<Tutorial>();
    tutorial->SavegameKey = key;
    tutorial->AutoStart = autoStart;
    tutorial->Stages.emplace_back(engine::Object::Create("Pause", object)->AddComponent<TutorialActionPause>());
    object->SetActive(true);
    return tutorial;
}

// A fresh profile's first tutorial speaks at once in the tutorial window, which holds back the windows queued
// after it (the daily bonus). Tests about other screens stop it and ask its window to close, which it does two
// frames later.
inline void QuietFirstSteps() {
    for (const auto& tutorial : Tutorial::Existing()) {
        if (tutorial && tutorial->SavegameKey == "first_steps" && tutorial->IsPlaying()) tutorial->Stop();
    }
    UITutorialInterface::Hide();
}

}  // namespace testsupport
