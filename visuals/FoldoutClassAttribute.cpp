/*
 * Moves the three authored strings into the attribute and strips every '$' from the property name,
 * wherever it stands.
 */
#include "visuals/FoldoutClassAttribute.h"

#include <algorithm>

FoldoutClassAttribute::FoldoutClassAttribute(std::string field, std::string groupName, std::string propertyName)
    : Field(std::move(field)), GroupName(std::move(groupName)), PropertyName(std::move(propertyName)) {
    PropertyName.erase(std::remove(PropertyName.begin(), PropertyName.end(), '$'), PropertyName.end());
}
