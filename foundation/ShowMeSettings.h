#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/ExtensionsProducers.h"

class EntityData;
class ItemData;

// The authored hints that say, per item, which entity definitions the player should be pointed at to obtain
// it and what kind of source each is. Every hint object adds its rows to one table when it wakes.
class ShowMeSettings : public engine::Behaviour {
public:
    using ProducerType = ExtensionsProducers::ProducerType;

    class EntityMark {
    public:
        // The id of an entity definition.
        int32_t target = 0;
        ProducerType Mark = static_cast<ProducerType>(0);

        EntityMark() = default;
        EntityMark(int32_t _target, ProducerType _mark) : target(_target), Mark(_mark) {}
        // The definition, or nothing when the id names none.
        EntityData* Target() const;

        static void Describe(engine::ClassBuilder<EntityMark>& c) {
            c.Field("target", &EntityMark::target).Field("Mark", &EntityMark::Mark);
        }
    };

    class ItemSetting {
    public:
        // An item id.
        int32_t Item = 0;
        EntityMark Mark;

        ItemSetting() = default;
        ItemSetting(int32_t item, int32_t target, ProducerType kinds) : Item(item), Mark(target, kinds) {}

        static void Describe(engine::ClassBuilder<ItemSetting>& c) {
            c.Field("Item", &ItemSetting::Item).Field("Mark", &ItemSetting::Mark);
        }
    };

    std::vector<ItemSetting> settings;

    // The hints of every woken hint object by item id, kept for the whole run.
    static inline std::unordered_map<int32_t, std::vector<EntityMark>> marks;
    static inline const std::vector<EntityMark> nullList;
    static inline const std::vector<EntityData*> nullEntList;

    // The item's marks; nullList for no item or one without marks.
    static const std::vector<EntityMark>& GetMarks(const ItemData* item);
    static const std::vector<EntityMark>& GetMarks(int32_t itemId);
    // The definitions marked for the item with any of the kinds, in mark order (none where an id names no
    // definition); an empty list (nullEntList) for no item or one without marks.
    static std::vector<EntityData*> GetMarks(const ItemData* item, ProducerType kinds);
    static std::vector<EntityData*> GetMarks(int32_t itemId, ProducerType kinds);

    static void Describe(engine::ClassBuilder<ShowMeSettings>& c) { c.Field("settings", &ShowMeSettings::settings); }

protected:
    // A second wake, of this object or another, adds its rows again.
    void Awake() override;
};
