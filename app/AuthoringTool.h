#pragma once

#include <cstdio>
#include <string>
#include <vector>

// `town_game tool`: the authoring steps that a scene editor would run, headless. Each command names a scene of
// content/scenes, an object by its path there and a behaviour class; it loads the scene, runs the behaviour's
// step on the object, writes the scene back (and any mesh it made, under content/meshes/<scene>/), and prints one
// line per change. Anything unknown is one error line, exit code 2 and no file written.
//
//     tool reset  SCENE OBJECT CLASS            the step run when the behaviour is added (it is, when missing) or reset
//     tool press  SCENE OBJECT CLASS BUTTON     a button of the behaviour
//     tool edited SCENE OBJECT CLASS [FIELD JSON]  the step run after a value was edited (set here first)
//     tool trim   PNG                           the box of a picture's visible pixels
class AuthoringTool {
public:
    static constexpr const char* kCommand = "tool";
    static const char* Usage();
    // The arguments after the command; the exit code.
    static int Run(const std::vector<std::string>& arguments, std::FILE* out = stdout, std::FILE* err = stderr);
};
