#pragma once

#include <string>

// Authoring note on a list field: shown as a fold-out group, each entry titled by one of its properties. No effect
// in the game.
struct FoldoutClassAttribute {
    // The property name may be written as a "$" reference; the marks are dropped.
    FoldoutClassAttribute(std::string field, std::string groupName, std::string propertyName);

    // The authored name of the field it marks.
    std::string Field;
    std::string GroupName;
    std::string PropertyName;
};
