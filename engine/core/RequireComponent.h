#pragma once

#include <array>
#include <typeindex>

namespace engine {

// A class annotation naming up to three classes that must be present beside the annotated one; each user decides
// what "beside" means (the parts a view needs, the kinds an entity class needs). Attached in Describe:
//     c.Annotate(RequireComponent{typeid(MapObject)});
// Unused places hold typeid(void).
struct RequireComponent {
    std::array<std::type_index, 3> types{typeid(void), typeid(void), typeid(void)};

    explicit RequireComponent(std::type_index first, std::type_index second = typeid(void),
                              std::type_index third = typeid(void))
        : types{first, second, third} {}
};

}  // namespace engine
