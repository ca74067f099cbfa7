#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/JSONHelper.h"
#include "player/Player.h"
#include "scripting/quests/Objective.h"
#include "scripting/quests/QuestActions.h"
#include "scripting/quests/QuestLogic.h"

// An objective with level-dependent variants (the objective's QuestLogic<T>): of the authored list, the variant
// that fits the player's level is chosen and generated. The chosen record is shared: a quest's template and the
// copy that plays it hold the very same one, and it lives as long as either does.
template <class T>
class QuestLogicT : public QuestLogic {
public:
    using Variant = std::shared_ptr<T>;

    // The variant fields, declared by each registered kind.
    template <class K>
    static void DescribeVariants(engine::ClassBuilder<K>& c) {
        c.Field("singleObjective", &QuestLogicT::singleObjective).Field("Objectives", &QuestLogicT::Objectives);
    }

    // The chosen variant.
    Variant obj;
    // Authored; nothing reads it.
    bool singleObjective = false;
    Variant& Obj() { return obj; }
    void SetObj(Variant value) { obj = std::move(value); }
    // The variants.
    std::vector<Variant> Objectives;

    QuestLogicT() = default;
    // The copy's variants are its own; a chosen one stays chosen in the copy.
    QuestLogicT(const QuestLogicT& other) : QuestLogic(other), singleObjective(other.singleObjective) {
        Objectives.reserve(other.Objectives.size());
        for (const Variant& variant : other.Objectives) {
            Objectives.push_back(variant ? std::make_shared<T>(*variant) : nullptr);
            if (variant && variant == other.obj) obj = Objectives.back();
        }
    }

    // Walking from the last variant, the first whose Level is at most the level: not the highest that fits.
    Variant GenerateQuest(int32_t level) {
        if (Objectives.empty()) {
            engine::Log::Error("Quests Branch/Linear does not have any objectives!", this);
            return nullptr;
        }
        for (size_t i = Objectives.size(); i-- > 0;) {
            if (Objectives[i] && Objectives[i]->Level <= level) return Objectives[i];
        }
        return nullptr;
    }
    // At the step's fixed level when it has one, else at the player's.
    void GenerateQuest() { obj = GenerateQuest(SelectionLevel()); }

    void InitObjectives(bool forced) override {
        if (obj && !forced) return;
        GenerateQuest();
        if (obj) obj->OnGenerate();
        OnGenerate();
    }
    // The same record, not a copy.
    void CopyObjectiveTo(QuestLogic* destination) override {
        if (auto* same = dynamic_cast<QuestLogicT*>(destination)) same->obj = obj;
    }

    // The base record and, once a variant is chosen, its record under "obj".
    JsonObjectPtr Serialize() override {
        JsonObjectPtr json = QuestLogic::Serialize();
        if (!obj) InitObjectives(false);
        if (obj) json->Set("obj", AnyValue(obj->Serialize()));
        return json;
    }
    // The step has read its fixed level already, so the variant read into is the one it selects.
    void Deserialize(const JsonObjectPtr& data) override {
        GenerateQuest();
        QuestLogic::Deserialize(data);
        const JsonObjectPtr record = JSONHelper::Get<JsonObjectPtr>(data, "obj", nullptr);
        if (record) {
            if (!obj) obj = std::make_shared<T>();
            obj->Deserialize(record);
        } else if (obj && !(data && data->ContainsKey("obj"))) {
            obj->Deserialize(nullptr);
        }
    }

protected:
    virtual void OnGenerate() {}

    // Counting waits at an added pause; without a fitting variant the objective waits for the next level-up.
    void OnBegin() override {
        InitObjectives(false);
        AddPause();
        if (obj) {
            if (ShouldAbandon()) {
                Abandon();
            } else {
                OnStart();
            }
            return;
        }
        Player::OnLevelUp.Unsubscribe(levelUp_);
        engine::Ref<QuestLogicT> self(this);
        levelUp_ = Player::OnLevelUp.Subscribe([self](Player* player) {
            if (self) self->OnLvlUP(player);
        });
    }

    void OnDisable() override {
        Player::OnLevelUp.Unsubscribe(levelUp_);
        levelUp_ = {};
        QuestLogic::OnDisable();
    }

    // An ended objective no longer waits for a level; the kinds replace the base's end, which clears the ready
    // flag (it reads false anyway once the objective is complete).
    void OnEnd() override {
        Player::OnLevelUp.Unsubscribe(levelUp_);
        levelUp_ = {};
        TutorialPrefab::OnEnd();
    }

    void OnLvlUP(Player* /*player*/) {
        Player::OnLevelUp.Unsubscribe(levelUp_);
        levelUp_ = {};
        obj.reset();
        OnBegin();
    }

private:
    int32_t SelectionLevel() {
        if (QuestActions* step = OwnerActions(); step && step->LevelFixed > 0) return step->LevelFixed;
        const Player* player = Player::Current();
        return player ? player->level() : 0;
    }

    Callback<void(Player*)>::Token levelUp_;
};
