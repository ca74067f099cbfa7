#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PlayerFixture.h"
#include "engine/core/Object.h"
#include "foundation/ContentLoader.h"
#include "foundation/DB.h"
#include "foundation/InvariantNumber.h"
#include "player/PlayerData.h"
#include "player/PlayerExperience.h"
#include "player/PlayerItems.h"
#include "tests/support/EffectSpawns.h"

// Writes down every item update event of one player's items, and the static ones, as one line each.
class ItemEvents {
public:
    explicit ItemEvents(PlayerItems& items) : items_(items) {
        globalToken_ = PlayerItems::OnGlobalItemsUpdate.Subscribe([this](int32_t id, double count, engine::Object* o) {
            lines.push_back("global " + Text(id, count) + Source(o));
        });
        items.ItemsUpdatedEvent.Subscribe(
            [this](int32_t id, double count) { lines.push_back("items " + Text(id, count)); });
        items.ItemUpdatedEventOverride.Subscribe([this](int32_t& id, double& count, engine::Object*&, DisplayType& t) {
            lines.push_back("override " + Text(id, count));
            if (hide) t = DisplayType::Hidden;
        });
        items.ItemUpdatedEventEnd.Subscribe(
            [this](int32_t id, double count, engine::Object* o, DisplayType t, bool first) {
                lines.push_back("end " + Text(id, count) + " " +
                                EnumInfo::Of<DisplayType>().Format(static_cast<int64_t>(t)) + (first ? " first" : "") +
                                Source(o));
            });
    }
    ~ItemEvents() { PlayerItems::OnGlobalItemsUpdate.Unsubscribe(globalToken_); }

    static std::string Text(int32_t id, double count) {
        return InvariantNumber::Format(id) + " " + InvariantNumber::Format(count);
    }
    static std::string Source(const engine::Object* o) { return o ? " from " + o->Name() : ""; }

    std::vector<std::string> lines;
    bool hide = false;

private:
    PlayerItems& items_;
    Callback<void(int32_t, double, engine::Object*)>::Token globalToken_;
};

// Players whose items use the shipped item database: coin 0, gem 1, candy 2 and experience 3 are weightless and
// untagged, roulette_chip 4 untagged, seed_apple 5 and seed_pear 6 seeds, plank 7 and booster 10 goods.
class ItemsFixture : public PlayerFixture {
protected:
    static constexpr int32_t kCoin = 0, kGem = 1, kExp = 3, kChip = 4, kApple = 5, kPlank = 7, kBooster = 10;
    static constexpr int32_t kGoodsTag = 8;

    // The named effects played during the test.
    testsupport::EffectSpawns effects;

    ItemsFixture() {
        ContentLoader::Game();
        ResetItemsShared();
    }
    ~ItemsFixture() override { ResetItemsShared(); }

    static void ResetItemsShared() {
        ResetItemsState();
        PlayerExperience::lastRewardStack = nullptr;
    }

    static PlayerItems::Storage MakeStorage(std::string key, int32_t mask, int32_t size) {
        PlayerItems::Storage storage;
        storage.StorageName = std::move(key);
        storage.CategoryMask = mask;
        storage.Size.valueBase = size;
        return storage;
    }
    // Goods in the first storage, everything untagged in the second.
    static std::vector<PlayerItems::Storage> GoodsAndMain(int32_t goodsSize) {
        return {MakeStorage("goods", kGoodsTag, goodsSize), MakeStorage("main", 0, 999)};
    }

    // The own player with the shipped holders, these storages and default items, loaded as a new profile.
    // beforeWake may add to the player's object before it wakes.
    Player* MakeItemsPlayer(std::vector<PlayerItems::Storage> storages, std::vector<Item> defaults = {}) {
        engine::Object* object = engine::Object::Create("Player", group);
        object->SetActive(false);
        Player* player = object->AddComponent<Player>();
        for (const auto& [name, kind] : AllHolders()) {
            engine::Object* holder = engine::Object::Create(name, object);
            PlayerStored* part = AddPart(*holder, kind);
            if (auto* items = dynamic_cast<PlayerItems*>(part)) {
                items->Storages = storages;
                items->itemsDefault = defaults;
                itemsHolder = holder;
            }
        }
        if (beforeWake) beforeWake(*object);
        object->SetActive(true);
        Frames(5);
        return player;
    }

    std::function<void(engine::Object&)> beforeWake;
    engine::Object* itemsHolder = nullptr;
};
