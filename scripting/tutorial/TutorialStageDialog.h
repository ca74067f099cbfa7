#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "gui/StringLocale.h"
#include "scripting/tutorial/TutorialAction.h"
#include "scripting/tutorial/UITutorialInterface.h"

// A character speaks: in a speech bubble over the speaker (OverHead), or in the tutorial window at a corner or
// edge. The line stays on screen after the stage ends, until a later line replaces it or a close stage takes it.
class TutorialStageDialog : public TutorialAction {
public:
    using TutorialPosition = UITutorialInterface::TutorialPosition;

    StringLocale Text;
    // Put into the text's placeholders.
    std::vector<std::string> data;
    // No next button; the stage completes at once.
    bool HideNextButton = false;
    // An OverHead stage that met an open window speaks at the top left from then on.
    TutorialPosition Position = TutorialPosition::OverHead;
    // Completes at once, without waiting for the player.
    bool DoNotWait = false;
    // A tap anywhere on the map closes the line.
    bool CloseOnAnyClick = false;
    // The template the speaking character is built from.
    engine::Ref<engine::Object> SpeakerObject;

    static void Describe(engine::ClassBuilder<TutorialStageDialog>& c);

    int32_t GetCost() override { return HideNextButton || DoNotWait ? 0 : 1; }
    std::string Autoname() override;
    // The continuation handed to the bubble or the window.
    void OnNext() { Complete(); }

    // The continuation as the bubble or the window keep it: it holds the stage weakly, since a line may
    // outlive its stage (a branch's added dialog at the branch's end, a quest torn down).
    static std::function<void()> NextOf(TutorialStageDialog* stage);

protected:
    void Begin() override;
    void End() override;

private:
    void SpeakOverHead(EntityBase* speaker, const std::string& line);
    void SpeakInWindow(EntityBase* speaker, const std::string& line);

    // Counts the runs, so a line of an earlier run cannot complete a later one.
    uint32_t run_ = 0;
};
