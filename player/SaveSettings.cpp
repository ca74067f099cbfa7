/*
 * Hands out the archive password's fixed parts and the save key, and builds the password for an
 * owner key. Get looks the authored object up at each call and falls back to one shared set of
 * empty values when there is none.
 */
#include "player/SaveSettings.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"

REGISTER_CLASS(SaveSettings, engine::DataObject)

void SaveSettings::Describe(engine::ClassBuilder<SaveSettings>& c) {
    c.Field("passwordPrefix", &SaveSettings::passwordPrefix)
        .Field("passwordSeparator", &SaveSettings::passwordSeparator)
        .Field("saveKey", &SaveSettings::saveKey);
}

const SaveSettings& SaveSettings::Get() {
    if (auto* authored = dynamic_cast<SaveSettings*>(engine::SceneLoader::Current().Data(kPath))) {
        // The values are secrets: a wrong length is reported without them.
        static bool checked = false;
        // The check only reports, once per run: values of a wrong length are still returned and
        // used.
        if (!checked) {
            checked = true;
            if (authored->passwordPrefix.size() != kPrefixLength || authored->passwordSeparator.size() != 1 ||
                authored->saveKey.empty())
                engine::Log::Error(std::string(kPath) +
                                   ": the password prefix needs 10 characters, the separator 1 and the save key one "
                                   "or more");
        }
        return *authored;
    }
    static const SaveSettings kMissing;
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::Log::Error(std::string(kPath) + " is missing or unreadable: profiles are packed without its secrets");
    }
    return kMissing;
}

std::string SaveSettings::Password(const std::string& ownerKey) {
    const SaveSettings& s = Get();
    // With prefix "abcdefghij", owner key "42" and separator "-" this gives "abcdefghij42-".
    return s.passwordPrefix + ownerKey + s.passwordSeparator;
}
