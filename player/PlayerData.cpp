/*
 * Keeps loose key/value state in two JSON objects, one held by a player's part and one for the
 * whole device. On save, Serialize lets the registered writers refresh their members; on load,
 * ReadPass runs twice and hands the members to the readers chosen for that pass. The device-wide
 * object is read lazily by currentGlobalData and written back by SerializeGlobal.
 */
#include "player/PlayerData.h"

#include <exception>

#include "engine/io/PreferenceStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "player/Player.h"

REGISTER_CLASS(PlayerData, PlayerStored)

void PlayerData::SerializationUnsubscribe(std::string_view key) {
    // Only the registration goes; the stored member stays, and later saves carry its last value.
    Erase(CustomSerializers, key);
}

PlayerData* PlayerData::Get(::Player* player) {
    if (!player) player = ::Player::Current();
    return player ? player->GetComponent<PlayerData>() : nullptr;
}

void PlayerData::Set(const std::string& key, AnyValue value, ::Player* player) {
    PlayerData* data = Get(player);
    if (!data) return;
    if (!data->currentData) data->currentData = std::make_shared<JsonObject>();
    // For a key with a writer, this value lasts only until the next Serialize replaces it.
    data->currentData->Set(key, std::move(value));
}

void PlayerData::ClearData(std::optional<std::string_view> key, ::Player* player) {
    PlayerData* data = Get(player);
    if (!data || !data->currentData) return;
    if (key)
        data->currentData->Remove(*key);
    else
        data->currentData->Clear();
}

JsonObjectPtr PlayerData::Serialize() {
    // A registration may go away while the writers run; walk the list as it was.
    const Registrations<Serializator> registered = CustomSerializers;
    for (const auto& [key, entry] : registered)
        if (entry.Serialize) currentData->Set(key, entry.Serialize(Player.Get()));
    return currentData;
}

void PlayerData::ReadPass(const JsonObjectPtr& data, bool firstPass) {
    currentData = data;
    std::string errors;
    const Registrations<Serializator> registered = CustomSerializers;
    for (const auto& [key, entry] : registered) {
        if (entry.CallBeforeDeserialize != firstPass || !entry.Deserialize) continue;
        const AnyValue* value = data ? data->Find(key) : nullptr;
        try {
            // A missing member is not skipped: its reader gets an empty value, even when there is
            // no data at all.
            entry.Deserialize(Player.Get(), value ? *value : AnyValue());
        } catch (const std::exception& e) {
            // C++ keeps no stack trace to append; the message says what failed.
            errors += "Error deserializing " + key + ": " + e.what() + "\n";
        } catch (...) {
            errors += "Error deserializing " + key + ": unknown exception\n";
        }
    }
    // Null data leaves currentData null, and Serialize dereferences it unchecked, so the object is
    // made before the throw below can leave the method.
    if (!currentData) currentData = std::make_shared<JsonObject>();
    // Thrown after the loop, so one failing reader does not keep the later ones from running.
    if (!errors.empty()) throw std::runtime_error(errors);
}

const JsonObjectPtr& PlayerData::currentGlobalData() {
    if (_currentGlobalData) return *_currentGlobalData;
    _currentGlobalData = std::make_shared<JsonObject>();
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (store.HasKey(GlobalKey)) {
        // On failure the empty object stays, and the failure reaches the caller of this first use.
        JsonObjectPtr read = JsonObject::FromJson(store.GetString(GlobalKey));
        if (read) _currentGlobalData = std::move(read);
    }
    return *_currentGlobalData;
}

void PlayerData::GlobalSerializationUnsubscribe(std::string_view key) {
    Erase(CustomGlobalSerializers, key);
}

void PlayerData::SetGlobal(const std::string& key, AnyValue value) {
    // Going through currentGlobalData loads the stored members first; otherwise SerializeGlobal
    // would write a text without them.
    currentGlobalData()->Set(key, std::move(value));
}

void PlayerData::ClearGlobalData(std::optional<std::string_view> key) {
    if (!_currentGlobalData) return;
    if (key)
        (*_currentGlobalData)->Remove(*key);
    else
        (*_currentGlobalData)->Clear();
}

void PlayerData::SerializeGlobal() {
    if (!_currentGlobalData) return;
    const JsonObjectPtr& data = *_currentGlobalData;
    // Members without a writer keep the value read or set earlier and are written again.
    for (const auto& [key, writer] : CustomGlobalSerializers)
        if (writer) data->Set(key, writer());
    engine::PreferenceStore::Current().SetString(GlobalKey, data->ToJson());
}
