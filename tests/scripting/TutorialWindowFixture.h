#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/TownFixture.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/Extensions.h"
#include "gui/StringLocale.h"
#include "gui/markers/BubbleDialog.h"
#include "player/Player.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/TutorialStageDialog.h"
#include "scripting/tutorial/TutorialStageDialogClose.h"
#include "scripting/tutorial/Tutorials.h"
#include "scripting/tutorial/UITutorialInterface.h"
#include "tests/support/DailyReward.h"
#include "tests/support/TutorialRun.h"
#include "world/GameCamera.h"

// The shipped main scene with a fresh profile: its tutorial window, its town (the mayor, built from the
// character template, among it) and its camera. The first tutorial, which speaks at once, is stopped and its line
// closed, so each test starts from a closed window.
class TutorialWindowFixture : public TownFixture {
protected:
    using Position = UITutorialInterface::TutorialPosition;

    // quiet: the first tutorial is stopped and its line closed.
    explicit TutorialWindowFixture(bool quiet = true) {
        quietFirstSteps = quiet;
        own = LoadMainScene();
        window = UITutorialInterface::instance.Get();
        if (quiet) Frames(4);
        opens = UITutorialInterface::onTutorialOpen.Subscribe([this](UITutorialInterface*) { ++opened; });
        closes = UITutorialInterface::onTutorialClose.Subscribe([this](UITutorialInterface*) { ++closed; });
    }
    ~TutorialWindowFixture() override {
        UITutorialInterface::onTutorialOpen.Unsubscribe(opens);
        UITutorialInterface::onTutorialClose.Unsubscribe(closes);
    }

    static Tutorial* FirstSteps() {
        for (const auto& tutorial : Tutorial::Existing()) {
            if (tutorial && tutorial->SavegameKey == "first_steps") return tutorial.Get();
        }
        return nullptr;
    }
    static std::string Said() {
        const UITutorialInterface* w = UITutorialInterface::instance.Get();
        return w && w->text ? w->text->GetText() : std::string();
    }
    static bool NextShown() {
        const engine::Button* button = UITutorialInterface::NextButton();
        return button && button->Owner().ActiveSelf();
    }
    static void TapMap() { Extensions::Execute(GameCamera::OnClick, nullptr, true); }
    static BubbleDialog* OnlyBubble() {
        const auto& opened = BubbleDialog::Opened();
        return opened.size() == 1 ? opened.front().Get() : nullptr;
    }
    static EntityBase* Mayor() { return Own().GetEntity("mayor"); }

    // A scene tutorial made in code, inactive until Run.
    Tutorial* NewScript(const std::string& key = "probe") {
        engine::Object* object = engine::Object::Create(key);
        object->SetActive(false);
        auto* script = object->AddComponent<Tutorial>();
        script->SavegameKey = key;
        return script;
    }
    template <class S>
    static S* Add(Tutorial* script, const std::string& name) {
        S* stage = engine::Object::Create(name, &script->Owner())->template AddComponent<S>();
        script->Stages.emplace_back(stage);
        return stage;
    }
    static TutorialStageDialog* Dialog(Tutorial* script, const std::string& name, const std::string& key,
                                       Position where) {
        auto* dialog = Add<TutorialStageDialog>(script, name);
        dialog->Text = StringLocale(key);
        dialog->Position = where;
        return dialog;
    }
    static void Run(Tutorial* script) {
        script->Owner().SetActive(true);
        script->Begin();
    }

    // The daily window that greets a fresh profile would count as an open window for the speeches.
    testsupport::DailyTakenOnOpen daily;
    Player* own = nullptr;
    UITutorialInterface* window = nullptr;
    int opened = 0;
    int closed = 0;
    Callback<void(UITutorialInterface*)>::Token opens;
    Callback<void(UITutorialInterface*)>::Token closes;
};
