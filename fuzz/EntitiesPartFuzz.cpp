// The entities part of a profile reads whatever a save holds under "en", over the shipped entity definitions:
// any bytes must load or fail with an error the profile load records, never crash, and a town that loaded must
// save a text that a fresh registry loads and saves byte for byte the same.
// Replay: 5000 mutations
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzTown.h"
#include "fuzz/SavedPartInput.h"

namespace {

// A registry of its own with no player, as a run starts it.
EntitiesController* FreshTown() {
    return engine::Object::Create("Entities")->AddComponent<EntitiesController>();
}

void Drop(EntitiesController* town) {
    engine::DestroyNow(&town->Owner());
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
    static FuzzTown& world = *new FuzzTown;
    world.ClearLog();
    const std::optional<JsonObjectPtr> read = ReadSavedPart(data, size);
    if (!read) return 0;
    EntitiesController* town = FreshTown();
    // The first save may still differ from the text (duplicates a later version kept, numbers it raised).
    std::string first;
    const bool loaded = Load(*town, *read);
    if (loaded) first = town->Serialize()->ToJson();
    Drop(town);
    if (!loaded) return 0;
    town = FreshTown();
    if (!Load(*town, JsonObject::FromJson(first))) std::abort();
    RequireSameText(first, town->Serialize()->ToJson());
    Drop(town);
    return 0;
}
