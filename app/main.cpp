#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/io/ResourceLoader.h"

int main(int argc, char** argv) {
    engine::App::Options options;
    std::string error;
    if (!engine::App::ParseArguments({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), engine::App::Usage());
        return 2;
    }
    // The build knows where its content is; the environment may point elsewhere.
    if (!std::getenv("TOWN_CONTENT_DIR")) engine::ResourceLoader::Current().SetRoot(TOWN_CONTENT_DIR);

    engine::App app;
    const engine::App::Result result = app.Run(options);
    std::printf("%s\n", engine::App::Summary(result).c_str());
    return result.exitCode;
}
