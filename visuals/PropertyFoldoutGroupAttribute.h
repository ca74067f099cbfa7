#pragma once

#include <string>

// Authoring note: the field belongs to a fold-out group of the property panel, at a place in its order and
// optionally shown open. No effect in the game.
struct PropertyFoldoutGroupAttribute {
    PropertyFoldoutGroupAttribute(std::string field, std::string groupName, float order)
        : Field(std::move(field)), GroupName(std::move(groupName)), Order(order) {}
    PropertyFoldoutGroupAttribute(std::string field, std::string groupName, bool expanded, float order)
        : Field(std::move(field)), GroupName(std::move(groupName)), Expanded(expanded), Order(order) {}

    // The authored name of the field it marks.
    std::string Field;
    std::string GroupName;
    bool Expanded = false;
    float Order = 0.0f;
    std::string PropertyName;
};
