/*
 * Searches the component trees under the runtime's root objects for a database of a given class,
 * and logs the elements that get no slot.
 */
#include "foundation/MiniDatabase.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

MiniDatabase<>* MiniDatabase<>::GetInstance(std::type_index type) {
    for (engine::Object* root : engine::Runtime::Current().Roots()) {
        for (MiniDatabase<>* found : root->GetComponentsInChildren<MiniDatabase<>>()) {
            // Dereferencing matters: typeid of the pointer itself would name the base class for
            // every database found.
            if (std::type_index(typeid(*found)) == type) return found;
        }
    }
    return nullptr;
}

void MiniDatabase<>::ReportOutside(const engine::Behaviour& owner, std::string_view name, int32_t index,
                                   int32_t maxID) {
    engine::Log::Error("the element '" + std::string(name) + "' has the Index " + std::to_string(index) +
                           ", outside 0.." + std::to_string(maxID) + "; it is left out",
                       &owner);
}
