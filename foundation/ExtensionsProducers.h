#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "foundation/EntityDatabase.h"
#include "foundation/EnumInfo.h"
#include "gui/Icons.h"

namespace engine {
class Sprite;
}
class EntityData;
class Item;
class ItemData;
class Player;

// Where in the own town an item can be had, for Extensions: the kinds of source (the hint table marks each
// pointer with them), the lookup, and the shortcuts the screens and quest texts use.
class ExtensionsProducers {
public:
    enum class ProducerType : int32_t {
        Entity = 1,
        Clicker = 2,
        SpawnZone = 4,
        NPC = 8,
        CristmasTree = 16,
        Achievement = 32,
        Clearable = 64,
        // Every kind but Clearable.
        Everything = 63,
        // The sources that appear by chance.
        RandomSources = 20,
    };

    // One source in the town: the view object of an entity (none while its view is not built) and its kinds.
    struct Producer {
        engine::Ref<engine::Object> Object;
        ProducerType Type;
        Producer(engine::Object* object, ProducerType type) : Object(object), Type(type) {}
    };

    // The definitions that produce the item, as a list of one's own; empty when none does.
    static std::vector<engine::Ref<EntityData>> GetProducerTypes(const ItemData* item);
    static std::vector<engine::Ref<EntityData>> GetProducerTypes(const Item& item);
    // The sources of the item in the own town: the hinted entities of every mark sharing a kind with `kinds`,
    // then, when the kinds hold Entity, the shown producing entities. An entity both find is listed twice.
    // An item definition leaves spawn zones out by default; an item takes every kind.
    static std::vector<Producer> GetProducers(const ItemData* item, ProducerType kinds = ProducerType{59});
    static std::vector<Producer> GetProducers(const Item& item, ProducerType kinds = ProducerType::Everything);

    // The bubble icon of the kind.
    static std::shared_ptr<engine::Sprite> GetSprite(Icons kind);
    // What reaching the player's current level brings, as the level-up window lists it.
    static EntityDatabase::NewsReport GetLevelupNews(const Player* player);
};

ENUM_FLAG_NAMES(ExtensionsProducers::ProducerType, Entity, Clicker, SpawnZone, NPC, CristmasTree, Achievement,
                Clearable, Everything, RandomSources)

constexpr ExtensionsProducers::ProducerType operator|(ExtensionsProducers::ProducerType a,
                                                      ExtensionsProducers::ProducerType b) {
    return static_cast<ExtensionsProducers::ProducerType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr ExtensionsProducers::ProducerType operator&(ExtensionsProducers::ProducerType a,
                                                      ExtensionsProducers::ProducerType b) {
    return static_cast<ExtensionsProducers::ProducerType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
