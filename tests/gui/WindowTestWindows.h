#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "gui/GUIManager.h"
#include "gui/windows/WindowBase.h"

namespace windowtest {

// Writes down its hooks, with whether its object shows at that moment, into the shared journal.
class RecordingWindow : public WindowBase {
public:
    static inline std::vector<std::string>* journal = nullptr;
    bool refuseOpen = false;
    bool refuseClose = false;

    void Note(const std::string& what) {
        if (journal) journal->push_back(Owner().Name() + " " + what);
    }

protected:
    bool TryOpen() override {
        Note("TryOpen");
        return !refuseOpen;
    }
    void OnOpen() override { Note(Owner().ActiveSelf() ? "OnOpen shown" : "OnOpen hidden"); }
    bool TryClose() override {
        Note("TryClose");
        return !refuseClose;
    }
    void OnClose() override { Note(Owner().ActiveSelf() ? "OnClose shown" : "OnClose hidden"); }
    void OnAfterClose() override { Note("OnAfterClose"); }
    void OnAnimatorFinish() override { Note("OnAnimatorFinish"); }
};

// Windows of distinct classes, one of each may register.
template <int N>
class Win : public RecordingWindow {};
using WinA = Win<0>;
using WinB = Win<1>;
using WinC = Win<2>;
using WinD = Win<3>;

// "Show" and "Hide" of one second each; "Hide" ends with the event AnimatorFinish.
inline void GiveClips(WindowBase& window) {
    auto* player = window.Owner().AddComponent<engine::ClipPlayer>();
    player->SetPlayAutomatically(false);
    for (const char* name : {"Show", "Hide"}) {
        auto* clip = engine::DataObject::Create<engine::AnimationClip>(name);
        clip->length = 1.0f;
        clip->wrapMode = engine::AnimationClip::WrapMode::Once;
        if (std::string(name) == "Hide") clip->events.push_back({1.0f, "AnimatorFinish", ""});
        clip->Prepare();
        player->AddClip(*clip);
    }
    window.Initialize();
}

}  // namespace windowtest
