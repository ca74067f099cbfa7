/*
 * Makes placeholder pictures and sounds from two lists and writes them under the content root. Run
 * loads each list, and every entry passes the name check, the range check, the drawing or
 * rendering and the write in that order. ArtWriter does the checks on names, the writing and the
 * counting of failures. Errors logged while the run lasts go to the same counter, which decides
 * the exit code.
 */
#include "app/ArtTool.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string_view>

#include "app/PlaceholderArt.h"
#include "app/PlaceholderTones.h"
#include "engine/audio/WaveWriter.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileIo.h"
#include "engine/io/ResourceLoader.h"
#include "engine/io/SafePath.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"

namespace {

// The message in Run spells this limit out as a number, as it does the one below, so they change
// together.
constexpr float kMaxSide = 4096.0f;
constexpr float kMaxSeconds = 60.0f;

// Writes the lists' files, counting what went wrong; every problem is one line on the error stream.
class ArtWriter {
public:
    ArtWriter(std::filesystem::path root, std::FILE* err) : root_(std::move(root)), err_(err) {}

    void Fail(const std::string& text) {
        std::fprintf(err_, "error: %s\n", text.c_str());
        ++failures_;
    }
    int Failures() const { return failures_; }

    // False, with a line, for a name that is not a new file of the kind under the folder.
    bool Accept(std::string_view list, const std::string& name, std::string_view folder, std::string_view extension) {
        // The first test that fails names the problem: 'art/tree.jpg' passes the folder test and
        // stops at the extension. A name is recorded only after the first three tests. The set
        // serves both lists and keeps a name even if its entry is refused later for its size or
        // length.
        const std::string problem = !engine::SafePath::IsSafe(name) || !name.starts_with(folder)
                                        ? "is not a path under " + std::string(folder)
                                    : !name.ends_with(extension)  ? "does not end in " + std::string(extension)
                                    : !names_.insert(name).second ? "is listed twice"
                                                                  : "";
        if (problem.empty()) return true;
        // The name may have just failed IsSafe, so it is printed through Printable.
        Fail(std::string(list) + ": '" + engine::SafePath::Printable(name) + "' " + problem);
        return false;
    }

    bool Write(const std::string& name, std::string_view bytes) {
        std::string error;
        // Empty bytes mean that encoding gave nothing; stopping here keeps the existing file from
        // being replaced by an empty one.
        if (bytes.empty()) {
            Fail(name + " could not be made");
            return false;
        }
        if (!engine::FileIo::WriteAtomic(root_ / name, bytes, error)) {
            Fail(name + " could not be written (" + error + ")");
            return false;
        }
        return true;
    }

private:
    std::filesystem::path root_;
    std::FILE* err_;
    std::set<std::string> names_;
    int failures_ = 0;
};

}  // namespace

const char* ArtTool::Usage() {
    return "usage: town_game art";
}

int ArtTool::Run(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    if (!arguments.empty()) {
        std::fprintf(err, "%s\n", Usage());
        return 2;
    }
    // Declared before the log sink, which holds it by reference.
    ArtWriter writer(engine::ResourceLoader::Current().Root(), err);
    // A wrong field in a list is a line from the loader; it fails the run like any other problem.
    engine::Log::Sink previous = engine::Log::SetSink([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) {
            writer.Fail(line.text);
        } else {
            // Lines of other levels are passed on without counting as failures.
            std::fprintf(err, "%s: %s\n", std::string(engine::Log::LevelName(line.level)).c_str(), line.text.c_str());
        }
    });
    engine::Runtime runtime;
    engine::SceneLoader loader;
    size_t pictures = 0, tones = 0;

    // A null result and data of another class both end in the else branch. The tones below are
    // still made after a failure here.
    if (auto* list = dynamic_cast<PlaceholderArt*>(loader.Data(kPictureList))) {
        for (const PlaceholderArt::Picture& picture : list->pictures) {
            if (!writer.Accept(kPictureList, picture.name, "art/", ".png")) continue;
            if (picture.size.x < 1 || picture.size.y < 1 || picture.size.x > kMaxSide || picture.size.y > kMaxSide) {
                writer.Fail(std::string(kPictureList) + ": " + picture.name + ": a size is 1 to 4096 pixels a side");
                continue;
            }
            const std::vector<uint8_t> png = PlaceholderArt::Draw(picture).EncodePng();
            if (writer.Write(picture.name, {reinterpret_cast<const char*>(png.data()), png.size()})) ++pictures;
        }
    } else {
        writer.Fail(std::string(kPictureList) + " holds no PlaceholderArt list");
    }

    if (auto* list = dynamic_cast<PlaceholderTones*>(loader.Data(kToneList))) {
        for (const PlaceholderTones::Tone& tone : list->tones) {
            if (!writer.Accept(kToneList, tone.name, "audio/", ".wav")) continue;
            // Written as a negated range so that a NaN length is refused too, since its
            // comparisons are false.
            if (!(tone.seconds > 0 && tone.seconds <= kMaxSeconds)) {
                writer.Fail(std::string(kToneList) + ": " + tone.name +
                            ": a tone lasts more than 0 and up to 60 seconds");
                continue;
            }
            const std::vector<int16_t> samples = PlaceholderTones::Render(tone);
            if (writer.Write(tone.name, engine::WaveWriter::Encode(samples, PlaceholderTones::kRate))) ++tones;
        }
    } else {
        writer.Fail(std::string(kToneList) + " holds no PlaceholderTones list");
    }

    // From here on the sink no longer reaches the writer, which is about to go out of scope.
    engine::Log::SetSink(std::move(previous));
    std::fprintf(out, "wrote %zu pictures and %zu tones\n", pictures, tones);
    return writer.Failures() == 0 ? 0 : 1;
}
