#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/AnyValue.h"
#include "foundation/Extensions.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonObject.h"
#include "player/PlayerStored.h"

class Player;

// The custom-data part: any object keeps a small piece of state in the profile by registering a key with a writer
// and a reader; "cdt" is one object with a member per key. Members nobody writes (keys of owners that are not here
// this run) are saved again as they were read. A second, device-wide store with the same kind of registration
// lives in the preference "cdt_global".
class PlayerData : public PlayerStored {
public:
    static constexpr const char* NameShort = "cdt";
    static constexpr const char* NameFull = "Custom Data";
    static constexpr const char* GlobalKey = "cdt_global";

    template <class T>
    using SerializatorDelegate = std::function<T(::Player*)>;
    template <class T>
    using DeserializatorDelegate = std::function<void(::Player*, T)>;
    template <class T>
    using GlobalSerializatorDelegate = std::function<T()>;

    // One registration: the writer's value is kept as a loose value, and the stored value is converted for the
    // reader. A reader runs in the first load pass (before any part reads) or in the second.
    struct Serializator {
        bool CallBeforeDeserialize = false;
        std::function<AnyValue(::Player*)> Serialize;
        std::function<void(::Player*, const AnyValue&)> Deserialize;
    };
    using GlobalSerializator = std::function<AnyValue()>;

    JsonObjectPtr currentData = std::make_shared<JsonObject>();

    static void Describe(engine::ClassBuilder<PlayerData>& c) { DescribeNames(c); }

    // ---- per profile ----
    // The first registration of a key wins; a later one answers false and changes nothing.
    template <class T>
    static bool SerializationSubscribe(const std::string& key, SerializatorDelegate<T> writer,
                                       DeserializatorDelegate<T> reader, bool callBeforeDeserialize);
    static void SerializationUnsubscribe(std::string_view key);
    // The player's part; none gives the own player's.
    static PlayerData* Get(::Player* player = nullptr);
    // With refresh, the writer's fresh value for a key registered with one (currentData is left alone);
    // otherwise the stored member. T's zero value when the player has no part or the member is missing.
    template <class T>
    static T Get(std::string_view key, bool refresh = false, ::Player* player = nullptr);
    static void Set(const std::string& key, AnyValue value, ::Player* player = nullptr);
    // Without a key, every member.
    static void ClearData(std::optional<std::string_view> key = std::nullopt, ::Player* player = nullptr);

    JsonObjectPtr Serialize() override;
    void BeforeDeserialize(const JsonObjectPtr& data) override { ReadPass(data, true); }
    void Deserialize(const JsonObjectPtr& data) override { ReadPass(data, false); }

    // ---- device-wide ----
    // Read from the preference on first use and kept; a text that does not read leaves an empty object and
    // the failure goes to the caller of that first use.
    static const JsonObjectPtr& currentGlobalData();
    // Registers unless the key is registered per profile or device-wide already; answers the stored value in
    // every case.
    template <class T>
    static T GlobalSerializationSubscribe(const std::string& key, GlobalSerializatorDelegate<T> writer);
    static void GlobalSerializationUnsubscribe(std::string_view key);
    template <class T>
    static T GetGlobal(std::string_view key, bool refresh = false);
    static void SetGlobal(const std::string& key, AnyValue value);
    // Both act only once the device-wide data has been read.
    static void ClearGlobalData(std::optional<std::string_view> key = std::nullopt);
    static void SerializeGlobal();
    // Forgets the device-wide data that was read, as a new run starts without it.
    static void ResetGlobalCache() { _currentGlobalData.reset(); }

private:
    template <class Value>
    using Registrations = std::vector<std::pair<std::string, Value>>;

    template <class Value>
    static Value* Find(Registrations<Value>& list, std::string_view key) {
        for (auto& [name, value] : list)
            if (name == key) return &value;
        return nullptr;
    }
    template <class Value>
    static void Erase(Registrations<Value>& list, std::string_view key) {
        std::erase_if(list, [&](const auto& entry) { return entry.first == key; });
    }
    void ReadPass(const JsonObjectPtr& data, bool firstPass);

    // In registration order.
    static inline Registrations<Serializator> CustomSerializers;
    static inline Registrations<GlobalSerializator> CustomGlobalSerializers;
    static inline std::optional<JsonObjectPtr> _currentGlobalData;
};

template <class T>
bool PlayerData::SerializationSubscribe(const std::string& key, SerializatorDelegate<T> writer,
                                        DeserializatorDelegate<T> reader, bool callBeforeDeserialize) {
    if (Find(CustomSerializers, key)) return false;
    Serializator entry;
    entry.CallBeforeDeserialize = callBeforeDeserialize;
    if (writer) entry.Serialize = [writer = std::move(writer)](::Player* player) { return AnyValue(writer(player)); };
    if (reader) {
        entry.Deserialize = [reader = std::move(reader)](::Player* player, const AnyValue& value) {
            reader(player, Extensions::Cast<T>(value, T{}));
        };
    }
    CustomSerializers.emplace_back(key, std::move(entry));
    return true;
}

template <class T>
T PlayerData::Get(std::string_view key, bool refresh, ::Player* player) {
    PlayerData* data = Get(player);
    if (!data) return T{};
    if (refresh) {
        const Serializator* entry = Find(CustomSerializers, key);
        if (entry && entry->Serialize) return Extensions::Cast<T>(entry->Serialize(data->Player.Get()), T{});
    }
    return JSONHelper::Get<T>(data->currentData, key, T{});
}

template <class T>
T PlayerData::GlobalSerializationSubscribe(const std::string& key, GlobalSerializatorDelegate<T> writer) {
    if (!Find(CustomSerializers, key) && !Find(CustomGlobalSerializers, key)) {
        GlobalSerializator entry;
        if (writer) entry = [writer = std::move(writer)] { return AnyValue(writer()); };
        CustomGlobalSerializers.emplace_back(key, std::move(entry));
    }
    return GetGlobal<T>(key, false);
}

template <class T>
T PlayerData::GetGlobal(std::string_view key, bool refresh) {
    if (refresh) {
        const GlobalSerializator* writer = Find(CustomGlobalSerializers, key);
        if (writer && *writer) return Extensions::Cast<T>((*writer)(), T{});
    }
    return JSONHelper::Get<T>(currentGlobalData(), key, T{});
}
