#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "TutorialKinds.h"
#include "engine/core/Object.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"
#include "scripting/tutorial/Tutorial.h"

// The own player (with its tutorial registry) loaded, and the fixture scripts of tests/fixtures/tutorials built
// as a content scene would be: each root a scene tutorial whose stages are its children, in list order.
class TutorialFixture : public PlayerFixture {
protected:
    TutorialFixture() {
        StageJournal::Lines().clear();
        own = MakePlayer({{"Tutorials", "Tutorials"}});
        Frames(5);
    }
    ~TutorialFixture() override { StageJournal::Lines().clear(); }

    static std::vector<std::string>& Journal() { return StageJournal::Lines(); }

    void LoadScript(const std::string& name = "sequencer.json") {
        std::ifstream file(std::string(TOWN_FIXTURES_DIR) + "/tutorials/" + name);
        std::stringstream text;
        text << file.rdbuf();
        auto document = engine::SceneLoader::ParseScene("scenes/" + name, text.str());
        ASSERT_NE(document, nullptr);
        roots = loader.BuildScene("scenes/" + name, *document);
        ASSERT_FALSE(roots.empty());
    }
    Tutorial* Script(const std::string& name) {
        if (roots.empty()) LoadScript();
        for (engine::Object* root : roots) {
            if (root->Name() == name) return root->GetComponent<Tutorial>();
        }
        ADD_FAILURE() << "no script " << name;
        return nullptr;
    }
    // The stage at the path under the script's object ("Branch/A").
    template <class T = TutorialStage>
    static T* StageAt(Tutorial* script, const std::string& path) {
        engine::Object* object = script ? script->Owner().Find(path) : nullptr;
        T* stage = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(stage, nullptr) << path;
        return stage;
    }

    engine::SceneLoader loader;
    std::vector<engine::Object*> roots;
    Player* own = nullptr;
};
