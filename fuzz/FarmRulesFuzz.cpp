// The farm rules keep their record "frm" in the profile's custom data: any JSON must read over the shipped rules
// or fail with an error the profile load records, and what reads must write a record that fresh rules read and
// write to the same text.
// Replay: 5000 mutations
// libFuzzer: -detect_leaks=0
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "engine/time/CalendarClock.h"
#include "fuzz/FuzzTown.h"
#include "fuzz/SavedPartInput.h"

namespace {

// Reads the record into the rules as they stand; false when the read fails.
bool Read(Player* own, const JsonObjectPtr& record) {
    try {
        EntityFarmSettings::OnDeserialize(own, AnyValue(record));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::string Written(Player* own) {
    return EntityFarmSettings::OnSerialize(own)->ToJson();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzTown& town = *new FuzzTown;
    // A new profile over the shipped scene: the rules of the main scene with their upgrade lists.
    static Player* own = town.Run();
    if (!own) std::abort();
    town.ClearLog();
    // The same game day as the last save, so no daily list drops its level between the two writes.
    own->IsDateChanged = false;
    own->LastSaveUpdated = engine::CalendarClock::Current().LocalTicks();
    const std::optional<JsonObjectPtr> read = ReadSavedPart(data, size);
    if (!read) return 0;
    ResetFarmRulesValues();
    if (!Read(own, *read)) return 0;
    const std::string first = Written(own);
    ResetFarmRulesValues();
    if (!Read(own, JsonObject::FromJson(first))) std::abort();
    RequireSameText(first, Written(own));
    return 0;
}
