#pragma once

#include <cstdio>
#include <string>
#include <vector>

// `town_game save-map`: prints the save map of a profile, each key and its text on a line, to look into a save
// without the game. The map comes from a save slot of the game's preference store (slot 0 unless --slot says
// otherwise) or from a Base64 text (--base64 TEXT, or - to read it from standard input). --owner names the owner
// key of a friend's profile; the own profile's is taken from the content settings. The password and the keys it
// is built from are never printed.
class SaveMapTool {
public:
    static constexpr const char* kCommand = "save-map";
    static const char* Usage();
    // The arguments after the command; the exit code.
    static int Run(const std::vector<std::string>& arguments, std::FILE* out = stdout, std::FILE* err = stderr);
};
