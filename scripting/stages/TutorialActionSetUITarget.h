#pragma once

#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "scripting/tutorial/TutorialAction.h"

namespace engine {
class Object;
}

// Makes the objects at the authored paths the script's interface targets. A path names objects from a root
// object of a loaded scene down, joined by "/". The paths are resolved at each run; nothing is cached yet.
class TutorialActionSetUITarget : public TutorialAction {
public:
    std::vector<std::string> objectPath{""};

    // The first match, searching the roots from the last loaded to the first; inactive objects count. None for
    // an empty path or one that matches nothing.
    static engine::Object* FindObjectAtPath(const std::string& path);

    static void Describe(engine::ClassBuilder<TutorialActionSetUITarget>& c);

protected:
    void Begin() override;
};
