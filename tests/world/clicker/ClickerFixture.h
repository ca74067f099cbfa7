#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../player/ItemsFixture.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Random.h"
#include "world/ClickerSavedata.h"
#include "world/clicker/ClickerArea.h"
#include "world/clicker/ClickerManager.h"
#include "world/clicker/ClickerObject.h"

// A clicker world of its own: the own player with a goods storage of 5 (plank 7 is a good), a manager with a
// collectible template "Bug", and areas and groups made by the test. The random source is scripted; a draw
// with nothing queued takes the low end of its range.
class ClickerFixture : public ItemsFixture {
protected:
    using Group = ClickerManager::PrefabGroup;
    using Info = ClickerManager::ClickerObjectInfo;

    ClickerFixture() {
        ResetClickerShared();
        player = MakeItemsPlayer(GoodsAndMain(5));
        root = engine::Object::Create("Clicker");
        root->SetActive(false);
        manager = root->AddComponent<ClickerManager>();
        bug = engine::Object::Create("Bug");
        bug->SetActive(false);
        manager->DefaultObject = bug->AddComponent<ClickerObject>();
        logs = std::make_unique<engine::LogCapture>();
    }
    ~ClickerFixture() override {
        logs.reset();
        ResetClickerShared();
    }
    static void ResetClickerShared() {
        ClickerManager::OnClicked.Clear();
        ClickerObject::OnSpawn.Clear();
        ClickerObject::OnCollect.Clear();
    }

    // A group of the manager with one description of the default template and an item reward of 5 planks.
    Group& AddGroup(float startTime = 0.0f, int descriptions = 1) {
        auto group = std::make_shared<Group>();
        group->Owner = manager;
        group->StartTime = startTime;
        group->Clickers.resize(static_cast<size_t>(descriptions));
        ClickerReward reward;
        reward._type = ClickerRewardTypes::item;
        reward._rewardItem = kPlank;
        reward._count = 5;
        group->ClickerReward.push_back(reward);
        manager->temps.push_back(group);
        return *group;
    }
    // An area under the manager's object, its box 4 x 4 around `at`, with entries for the groups.
    ClickerArea& AddArea(const std::string& name, std::vector<Group*> groups, int maxCount = 5,
                         engine::Vector3 at = {}) {
        engine::Object* object = engine::Object::Create(name, root);
        auto* area = object->AddComponent<ClickerArea>();
        area->owner = manager;
        area->MaxCount = maxCount;
        for (Group* group : groups)
            area->Groups.emplace_back(area, group, engine::Bounds(at, {4.0f, 0.0f, 4.0f}), true, -1);
        manager->areas.emplace_back(area);
        return *area;
    }
    void Link(Group& group, std::vector<ClickerArea*> linked) {
        ClickerManager::TempLinkElem link;
        link.GroupId = group.Index();
        for (ClickerArea* area : linked)
            link.AreaId.push_back(area->Index());
        manager->_tempsLinksSaved.push_back(link);
    }
    // The manager wakes and has its first frame.
    void Start() {
        root->SetActive(true);
        Frames(1);
    }

    engine::SpawnPool& Pool() { return *manager->Pool(); }
    double Planks() const { return player->Items->ItemCount(kPlank); }
    // The timer of the group in the own player's part; none when it has none.
    double TimerOf(const ClickerManager::ClickerGroup& group) const {
        for (const auto& click : player->Clickers->clicksList)
            if (click.Group.lock().get() == &group) return click.NextDecrease;
        return -100.0f;
    }
    static std::vector<std::string> Parents(const std::vector<ClickerObject*>& objects) {
        std::vector<std::string> names;
        for (ClickerObject* object : objects)
            names.push_back(object->Owner().Parent() ? object->Owner().Parent()->Name() : "");
        return names;
    }

    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    Player* player = nullptr;
    engine::Object* root = nullptr;
    ClickerManager* manager = nullptr;
    engine::Object* bug = nullptr;
    std::unique_ptr<engine::LogCapture> logs;
};
