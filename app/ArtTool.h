#pragma once

#include <cstdio>
#include <string>
#include <vector>

// `town_game art`: draws every picture listed in art/placeholders.json and makes every sound listed in
// audio/tones.json, writing each over its file in the content folder. The same lists give the same bytes on every
// run, so the files in content/ are what the lists say, and a new picture is a new line in a list.
class ArtTool {
public:
    static constexpr const char* kCommand = "art";
    static constexpr const char* kPictureList = "art/placeholders.json";
    static constexpr const char* kToneList = "audio/tones.json";
    static const char* Usage();
    // The arguments after the command; the exit code: 0, 1 when a list or an entry is wrong or a file cannot be
    // written (the rest is still written), 2 for arguments.
    static int Run(const std::vector<std::string>& arguments, std::FILE* out = stdout, std::FILE* err = stderr);
};
