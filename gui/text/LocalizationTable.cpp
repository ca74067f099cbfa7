/*
 * Converts one language's texts between the authored list of pairs and a map for lookup by key.
 */
#include "gui/text/LocalizationTable.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(LocalizationTable, engine::DataObject)

void LocalizationTable::Describe(engine::ClassBuilder<LocalizationTable>& c) {
    c.Field("languageCode", &LocalizationTable::languageCode).Field("tableList", &LocalizationTable::tableList);
}

std::unordered_map<std::string, std::string> LocalizationTable::Get() const {
    std::unordered_map<std::string, std::string> map(tableList.size());
    // Later writes overwrite earlier ones, so walking backwards lets the first pair of a key win.
    for (auto it = tableList.rbegin(); it != tableList.rend(); ++it)
        map[it->Key] = it->Value;
    return map;
}

void LocalizationTable::Set(const std::unordered_map<std::string, std::string>* map) {
    tableList.clear();
    if (!map) return;
    tableList.reserve(map->size());
    for (const auto& [key, value] : *map)
        tableList.emplace_back(key, value);
    // An unordered map has no fixed order; its keys are unique, so sorting gives the same list for
    // the same texts.
    std::sort(tableList.begin(), tableList.end(), Comparison);
}
