#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

// What one of the app's command-line tools printed and answered.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// Runs Tool::Run(arguments, out, err) with both streams caught in temporary files.
template <class Tool>
ToolRun RunTool(const std::vector<std::string>& arguments) {
    auto read = [](std::FILE* file) {
        std::string text;
        std::rewind(file);
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(file);
        return text;
    };
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = Tool::Run(arguments, out, err);
    return {code, read(out), read(err)};
}

}  // namespace testsupport
