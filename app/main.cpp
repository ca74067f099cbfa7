#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ArtTool.h"
#include "app/AuthoringTool.h"
#include "app/SaveMapTool.h"
#include "engine/app/App.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "engine/sdl/SdlRunBackend.h"

int main(int argc, char** argv) {
    // The build knows where its content is; the environment may point elsewhere.
    if (!std::getenv("TOWN_CONTENT_DIR")) engine::ResourceLoader::Current().SetRoot(TOWN_CONTENT_DIR);
    // The art tool writes content, not a profile: it opens no preference store.
    if (argc > 1 && std::string(argv[1]) == ArtTool::kCommand) return ArtTool::Run({argv + 2, argv + argc});
    // So does the authoring tool; what the scenes it loads keep in preferences stays in memory.
    if (argc > 1 && std::string(argv[1]) == AuthoringTool::kCommand) {
        engine::MemoryPreferenceStore scratch;
        engine::PreferenceScope scratchScope(scratch);
        return AuthoringTool::Run({argv + 2, argv + argc});
    }
    // The player's preferences (the save slots among them) outlive the run in the data folder.
    const auto preferences = engine::SqlitePreferenceStore::OpenDefault();
    engine::PreferenceScope preferenceScope(*preferences);
    if (argc > 1 && std::string(argv[1]) == SaveMapTool::kCommand) return SaveMapTool::Run({argv + 2, argv + argc});

    engine::App::Options options;
    // The game starts on its loading screen, which loads the town behind it; --scene starts a scene directly.
    options.scene = "scenes/boot.json";
    std::string error;
    if (!engine::App::ParseArguments({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), engine::App::Usage());
        return 2;
    }
    engine::SdlRunBackend::Settings settings;
    settings.window.width = options.windowWidth;
    settings.window.height = options.windowHeight;
    // The software renderer gives the same pixels everywhere, for screenshots that are compared.
    settings.window.software = std::getenv("TOWN_SOFTWARE_RENDERER") != nullptr;
    settings.screenshot = options.screenshot;
    settings.offscreenWithoutDisplay = true;
    // The game under test never starts the desktop's browser or mail program.
    settings.openLinks = std::getenv("TOWN_TESTING") == nullptr;
    // A headless run opens no window, but a screenshot it asks for is still drawn, offscreen.
    if (options.headless && !options.screenshot.empty()) {
        settings.offscreenOnly = true;
        options.headless = false;
    }
    engine::SdlRunBackend windowed(settings);

    engine::App app;
    const engine::App::Result result = app.Run(options, &windowed);
    std::printf("%s\n", engine::App::Summary(result).c_str());
    return result.exitCode;
}
