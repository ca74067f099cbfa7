// The entities part of a profile reads whatever a save holds under "en": any bytes must load or fail with an
// error the profile load records, never crash, and a town that loaded must save, load and save the same again.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "entities/EntitiesController.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/JsonObject.h"
#include "fuzz/SavedPartInput.h"

namespace {

void AddDefinition(EntityDatabase& entities, const char* name, int32_t id) {
    auto* definition = engine::DataObject::Create<EntityData>(name);
    definition->id = id;
    definition->Owner(&entities);
    entities.entries.emplace_back(definition);
    entities.sortedEntries.emplace_back(definition);
}

EntitiesController* MakeTown() {
    static engine::Runtime runtime;
    auto* entities = engine::DataObject::Create<EntityDatabase>("entities");
    AddDefinition(*entities, "sawmill", 0);
    AddDefinition(*entities, "fountain", 1);
    return engine::Object::Create("Entities")->AddComponent<EntitiesController>();
}

// Empties the town and reads the text into it; false when the load fails, as a damaged save may.
bool Load(EntitiesController& town, const JsonObjectPtr& saved) {
    town.BeforeDeserialize(saved);
    try {
        town.Deserialize(saved);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static EntitiesController* town = MakeTown();
    quiet.Clear();
    const std::optional<JsonObjectPtr> read = ReadSavedPart(data, size);
    if (!read) return 0;
    const JsonObjectPtr& saved = *read;
    if (!Load(*town, saved)) return 0;
    // The first save may still differ from the text (duplicates a later version kept, numbers it raised).
    const JsonObjectPtr first = town->Serialize();
    if (!Load(*town, first)) std::abort();
    const JsonObjectPtr second = town->Serialize();
    if (!Load(*town, second)) std::abort();
    if (town->Serialize()->ToJson() != second->ToJson()) std::abort();
    return 0;
}
