#include "player/zipLoader.h"

#include <exception>

#include "engine/archive/ZipReader.h"
#include "engine/archive/ZipWriter.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "foundation/Base64.h"
#include "player/SaveSettings.h"

namespace {

constexpr const char* kFixEntry = "_fix";
constexpr const char* kFixText = "fix";

std::string WithoutTxt(std::string name) {
    for (size_t at = name.find(".txt"); at != std::string::npos; at = name.find(".txt", at))
        name.erase(at, 4);
    return name;
}

}  // namespace

std::vector<uint8_t> zipLoader::getZip(const std::string& ownerKey, const SaveMap& map) {
    engine::ZipWriter writer(SaveSettings::Password(ownerKey));
    for (const auto& [key, text] : map)
        if (!writer.Add(key, text)) break;
    if (!writer.Failed()) writer.Add(kFixEntry, kFixText);
    std::vector<uint8_t> bytes = writer.Finish();
    if (writer.Failed()) {
        engine::Log::Error("Save archive not written: " + writer.Error());
        return {};
    }
    return bytes;
}

bool zipLoader::saveToPref(const std::string& ownerKey, const SaveMap& map, const std::string& prefKey) {
    const std::vector<uint8_t> bytes = getZip(ownerKey, map);
    if (bytes.empty()) return false;
    const std::string text = Base64::Encode(bytes);
    try {
        if (engine::PreferenceStore::Current().TrySetString(prefKey, text)) return true;
        engine::Log::Error("Save not stored under " + prefKey + ": the preference store refused the write");
    } catch (const std::exception& e) {
        engine::Log::Error("Save not stored under " + prefKey + ": " + e.what());
    }
    return false;
}

bool zipLoader::LoadZip(std::span<const uint8_t> bytes, const std::string& ownerKey) {
    engine::ZipReader reader(bytes, SaveSettings::Password(ownerKey));
    std::string text;
    while (reader.Next()) {
        if (reader.Read(text)) loaded.Set(WithoutTxt(reader.Name()), std::move(text));
    }
    return true;
}

const SaveMap& zipLoader::loadFromPref(const std::string& ownerKey, const std::string& prefKey) {
    working = false;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(prefKey)) {
        loaded.Clear();
        doneNorm = false;
        return loaded;
    }
    const std::string text = store.GetString(prefKey);
    std::vector<uint8_t> bytes;
    try {
        bytes = Base64::Decode(text);
    } catch (const Base64::FormatError&) {
        bytes = Base64::DecodeLenient(text);
    }
    LoadZip(bytes, ownerKey);
    doneNorm = true;
    return loaded;
}

const SaveMap& zipLoader::Decode(const std::string& base64, const std::string& ownerKey) {
    LoadZip(Base64::Decode(base64), ownerKey);
    doneNorm = true;
    working = false;
    return loaded;
}
