/*
 * Drives the authoring tool's commands on a temporary copy of fixture content and checks the exit
 * code, the printed lines and the files left behind. A typical test calls Tool, reads the scene or
 * mesh back from disk, walks to an object with At and flattens a value with Line, so that it can
 * be compared as one string. Files takes a snapshot of the whole folder for tests that must show
 * that nothing changed. Runs within one test build on each other's files, but each test starts
 * from a new copy.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AuthoringTool.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/JsonDocument.h"
#include "tests/support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a mesh the tool failed to write shows
// up later, when the text is parsed.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    // Keys are relative paths with forward slashes, so comparing two of these maps finds added,
    // removed and altered files at once.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are visited but not recorded, so a new empty folder would not count as a change.
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).generic_string()] = ReadFile(entry);
    }
    return files;
}

// A copy of the tool's fixture content in the temp folder, for the tool to write into.
class AuthoringToolTest : public ::testing::Test {
protected:
    AuthoringToolTest() {
        std::string pattern = (fs::temp_directory_path() / "town-tool-XXXXXX").string();
        // The call fills in the X characters within pattern itself, which is why root is assigned
        // after it.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        root = pattern;
        // The target already exists, so the contents of tool/ go straight into root. Without the
        // recursive option the files in subfolders such as scenes/ would be left behind.
        fs::copy(fs::path(TOWN_FIXTURES_DIR) / "tool", root, fs::copy_options::recursive);
    }
    ~AuthoringToolTest() override {
        // The error_code form keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    testsupport::ToolRun Tool(const std::vector<std::string>& arguments) {
        // The loader and its scope last for one run, so a second call in the same test starts with
        // a new loader on the files as they are then.
        engine::ResourceLoader content{root};
        engine::ResourceScope scope{content};
        return testsupport::RunTool<AuthoringTool>(arguments);
    }

    // Another fixture's content in place of the tool's.
    void UseFixture(const std::string& name) {
        // The old content goes first, or files of both fixtures would mix and a name they share
        // would make the copy fail. The path stays the same, so the destructor still removes it.
        fs::remove_all(root);
        fs::copy(fs::path(TOWN_FIXTURES_DIR) / name, root, fs::copy_options::recursive);
    }

    // The written scene, parsed; the object at a path of names.
    std::unique_ptr<engine::JsonDocument> Scene(const std::string& name = "tools") {
        // Parsing the file on disk checks what was saved, not what the tool held in memory. The
        // values reached through the document belong to it, so callers keep the returned pointer
        // in a local for as long as they use them.
        auto document = engine::JsonDocument::Parse(ReadFile(root / ("scenes/" + name + ".json")));
        EXPECT_TRUE(document);
        return document;
    }
    // Takes one name off the path per round and searches the current list of siblings for it. For
    // "Props/Hidden/Blank" it finds Props among the scene's objects, then Hidden among the
    // children of Props, then Blank among those of Hidden. A name that is not found, or an empty
    // path, gives nullptr.
    static const engine::DataValue* At(const engine::DataValue& scene, std::string_view path) {
        const engine::DataValue* list = scene.Find("objects");
        const engine::DataValue* found = nullptr;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? "" : path.substr(slash + 1);
            found = nullptr;
            // A missing "children" member leaves list null, which counts as having no children.
            // The loop does not stop at a match, so among siblings of the same name the last one
            // is returned.
            for (size_t i = 0; list && i < list->Count(); ++i) {
                if (list->At(i)->Find("name")->TextValue() == name) found = list->At(i);
            }
            if (!found) return nullptr;
            list = found->Find("children");
        }
        return found;
    }
    // Flattens a value into one line by calling itself for nested values. An absent member gives
    // "(none)" and a JSON null gives "null", so the two can be told apart. Text has no quotes, so
    // the text "true" and the boolean look alike.
    static std::string Line(const engine::DataValue* value) {
        if (!value) return "(none)";
        if (value->IsNull()) return "null";
        if (value->IsBool()) return value->BoolValue() ? "true" : "false";
        if (value->IsText()) return std::string(value->TextValue());
        if (value->IsNumber()) {
            // to_string writes six decimals, which are then shortened: 0.5 goes from "0.500000" to
            // "0.5", and 40 from "40.000000" to "40." and then "40". The point stops the
            // stripping, so zeros of the whole part survive.
            std::string text = std::to_string(value->NumberValue());
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.') text.pop_back();
            return text;
        }
        std::string out = value->IsArray() ? "[" : "{";
        // Members appear in the order the document gives them, so an expected line also fixes the
        // order of the fields.
        for (size_t i = 0; i < value->Count(); ++i) {
            if (i > 0) out += ", ";
            if (value->IsObject()) out += std::string(value->NameAt(i)) + ": ";
            out += Line(value->At(i));
        }
        return out + (value->IsArray() ? "]" : "}");
    }

    fs::path root;
};

TEST_F(AuthoringToolTest, HelpListsTheCommandsAndTheirClasses) {
    const auto run = Tool({"--help"});
    EXPECT_EQ(run.code, 0);
    // Each word is looked up by itself, which leaves the order and wording of the help text free
    // to change.
    for (const char* word : {"reset", "press", "edited", "trim", "RemoveEmptyRenderers", "ProjectObjects Execute",
                             "ShoreCreator Regenerate", "MeshCombiner", "BatchShower"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

TEST_F(AuthoringToolTest, ResetOfRemoveEmptyRenderersRemovesExactlyTheEmptyRenderersWithTheirLines) {
    const auto run = Tool({"reset", "tools", "Props", "RemoveEmptyRenderers"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The "added" line appears because Props did not have the behaviour yet. The two equal lines
    // stand for Props/Blank and Props/Hidden/Blank, so the search goes deeper than direct
    // children.
    EXPECT_EQ(run.out,
              "added RemoveEmptyRenderers to Props\n"
              "Removing empty renderer Blank (SpriteRenderer)\n"
              "Removing empty renderer Blank (SpriteRenderer)\n"
              "wrote scenes/tools.json\n");
    auto scene = Scene();
    EXPECT_EQ(Line(At(scene->Root(), "Props")->Find("behaviours")), "[{class: RemoveEmptyRenderers}]");
    EXPECT_EQ(Line(At(scene->Root(), "Props/Sign")->Find("behaviours")),
              "[{class: SpriteRenderer, sprite: {asset: art/dot.png}}]");
    // The object stays in the scene with an empty list; only its renderer goes.
    EXPECT_EQ(Line(At(scene->Root(), "Props/Blank")->Find("behaviours")), "[]");
    EXPECT_EQ(Line(At(scene->Root(), "Props/Hidden/Blank")->Find("behaviours")), "[]");
    // Nothing else of the scene moved.
    EXPECT_EQ(Line(At(scene->Root(), "Drops/Stone")->Find("position")), "[1, 5, 2]");
}

TEST_F(AuthoringToolTest, PressOfProjectObjectsDropsChildrenOntoTheGroundAndLeavesOneThatMissesInPlace) {
    const auto run = Tool({"press", "tools", "Drops", "ProjectObjects", "Execute"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote scenes/tools.json\n");
    auto scene = Scene();
    // On the box's top, under where it stood (up to the rounding of its turn).
    const engine::DataValue* dropped = At(scene->Root(), "Drops/Stone")->Find("position");
    // The stone starts at (1, 5, 2), so only its height should change, from 5 to 0.5.
    const float expected[] = {1, 0.5f, 2};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(dropped->At(i)->NumberValue(), expected[i], 1e-5) << i;
    EXPECT_EQ(Line(At(scene->Root(), "Drops/Far stone")->Find("position")), "[40, 5, 0]");
}

TEST_F(AuthoringToolTest, ResetOfBatchShowerListsItsChildrenAndASecondRunChangesNothing) {
    const auto run = Tool({"reset", "tools", "Flowers", "BatchShower"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The targets are the children in order, printed as the new value of the field. There is no
    // "added" line here, unlike in the run on Props.
    EXPECT_EQ(run.out,
              "Flowers BatchShower.Targets = [{\"path\": \"Flowers/Red\"}, {\"path\": \"Flowers/Yellow\"}, "
              "{\"path\": \"Flowers/Blue\"}]\n"
              "wrote scenes/tools.json\n");
    auto scene = Scene();
    const engine::DataValue* shower = At(scene->Root(), "Flowers")->Find("behaviours")->At(0);
    // The whole behaviour is compared, so a reset that lost Time or PausePer would fail as well.
    EXPECT_EQ(Line(shower),
              "{class: BatchShower, Targets: [{path: Flowers/Red}, {path: Flowers/Yellow}, "
              "{path: Flowers/Blue}], Time: 0.2, PausePer: 2}");
    // The snapshot is taken after the first run, so the second must find the list already right:
    // it prints nothing, not even a "wrote" line, and leaves every byte alone.
    const auto files = Files(root);
    const auto again = Tool({"reset", "tools", "Flowers", "BatchShower"});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(Files(root), files);
}

TEST_F(AuthoringToolTest, UnknownNamesFailWithTheirLineAndTouchNoFile) {
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    // Here press needs a class that the object already has, so Props without ProjectObjects is
    // refused, whereas reset adds a missing RemoveEmptyRenderers itself. The scene name is quoted
    // back as typed, even with a "../" in it.
    const Case cases[] = {
        {{"reset", "nowhere", "Props", "RemoveEmptyRenderers"}, "town tool: no scene 'nowhere' in content/scenes\n"},
        {{"reset", "../tools", "Props", "RemoveEmptyRenderers"}, "town tool: no scene '../tools' in content/scenes\n"},
        {{"reset", "tools", "Props/Nobody", "RemoveEmptyRenderers"},
         "town tool: no object 'Props/Nobody' in scene 'tools'\n"},
        {{"reset", "tools", "Props", "RemoveEverything"}, "town tool: no behaviour class 'RemoveEverything'\n"},
        {{"polish", "tools", "Props", "RemoveEmptyRenderers"}, "town tool: no command 'polish'\n"},
        {{"press", "tools", "Drops", "ProjectObjects", "Explode"},
         "town tool: no button 'Explode' on ProjectObjects\n"},
        {{"press", "tools", "Props", "ProjectObjects", "Execute"}, "town tool: object 'Props' has no ProjectObjects\n"},
        {{"reset", "tools", "Drops", "ProjectObjects"}, "town tool: class ProjectObjects has no reset step\n"},
        {{"edited", "tools", "Combined", "MeshCombiner", "Colour", "1"},
         "town tool: class MeshCombiner has no field 'Colour'\n"},
        {{"trim", "art/none.png"}, "town tool: no picture at 'art/none.png'\n"},
    };
    // One snapshot serves all the rows: the folder is compared after the last of them, so a write
    // by any row would show.
    const auto files = Files(root);
    for (const Case& c : cases) {
        const auto run = Tool(c.arguments);
        EXPECT_EQ(run.code, 2) << c.line;
        EXPECT_EQ(run.err, c.line);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Files(root), files);
}

TEST_F(AuthoringToolTest, TrimPrintsTheBoxOfThePicturesVisiblePixels) {
    const auto run = Tool({"trim", "art/dot.png"});
    ASSERT_EQ(run.code, 0) << run.err;
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with "x ".
    EXPECT_EQ(run.out.rfind("x ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(", width "), std::string::npos);
}

TEST_F(AuthoringToolTest, ResetOfMeshDividerWritesAChildAndAMeshFilePerSubmesh) {
    const auto run = Tool({"reset", "tools", "Rock", "MeshDivider"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The rock has three submeshes, so there are three mesh files, numbered from 0, and the scene
    // that refers to them is written last.
    EXPECT_EQ(run.out,
              "added MeshDivider to Rock\n"
              "Dividing Rock\n"
              "wrote meshes/tools/Rock[0].json\n"
              "wrote meshes/tools/Rock[1].json\n"
              "wrote meshes/tools/Rock[2].json\n"
              "wrote scenes/tools.json\n");
    auto scene = Scene();
    const engine::DataValue* rock = At(scene->Root(), "Rock");
    // The rock keeps its mesh and materials, and its renderer is switched off rather than removed,
    // so it is not drawn on top of its parts.
    EXPECT_EQ(Line(rock->Find("behaviours")),
              "[{class: MeshFilter, mesh: {asset: meshes/rock.json}}, {class: MeshRenderer, enabled: false, "
              "materials: [{asset: materials/red.json}, {asset: materials/blue.json}]}, {class: MeshDivider}]");
    EXPECT_EQ(Line(At(scene->Root(), "Rock/Rock[0]")->Find("behaviours")),
              "[{class: MeshFilter, mesh: {asset: meshes/tools/Rock[0].json}}, {class: MeshRenderer, materials: "
              "[{asset: materials/red.json}]}]");
    // The rock has three submeshes but two materials, so the third part gets a renderer without a
    // materials field.
    EXPECT_EQ(Line(At(scene->Root(), "Rock/Rock[2]")->Find("behaviours")),
              "[{class: MeshFilter, mesh: {asset: meshes/tools/Rock[2].json}}, {class: MeshRenderer}]");
    // Only the vertices the submesh uses, in first use, with (0, 0) for the coordinates the rock lacks.
    auto part = engine::JsonDocument::Parse(ReadFile(root / "meshes/tools/Rock[1].json"));
    ASSERT_TRUE(part);
    // The six indices below use four different vertices, renumbered from 0 as they first occur.
    // The first triangle takes 0, 1 and 2; the second reuses 2 and 0 and adds (2, 1, 0) as number
    // 3.
    EXPECT_EQ(Line(part->Root().Find("vertices")), "[[1, 1, 0], [0, 1, 0], [1, 0, 0], [2, 1, 0]]");
    EXPECT_EQ(Line(part->Root().Find("uv")), "[[0, 0], [0, 0], [0, 0], [0, 0]]");
    EXPECT_EQ(Line(part->Root().Find("submeshes")), "[[0, 1, 2, 2, 0, 3]]");
    // Normals and tangents must match the vertices one for one, so they are cut down to four as
    // well.
    EXPECT_EQ(part->Root().Find("normals")->Count(), 4u);
    EXPECT_EQ(part->Root().Find("tangents")->Count(), 4u);
}

TEST_F(AuthoringToolTest, ResetOfMeshMergerWritesOneMeshInWorldCoordinatesAndSwitchesThePartsOff) {
    const auto run = Tool({"reset", "tools", "Pieces", "MeshMerger"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote meshes/tools/Pieces (merged).json\nwrote scenes/tools.json\n");
    auto scene = Scene();
    EXPECT_EQ(Line(At(scene->Root(), "Pieces")->Find("behaviours")),
              "[{class: MeshMerger}, {class: MeshFilter, mesh: {asset: meshes/tools/Pieces (merged).json}}, "
              "{class: MeshRenderer, materials: [{asset: materials/blue.json}]}]");
    EXPECT_EQ(Line(At(scene->Root(), "Pieces/Left")->Find("active")), "false");
    auto merged = engine::JsonDocument::Parse(ReadFile(root / "meshes/tools/Pieces (merged).json"));
    ASSERT_TRUE(merged);
    // The first four vertices come from Left and the last four from Right, already moved to where
    // the parts stand in the world.
    EXPECT_EQ(Line(merged->Root().Find("vertices")),
              "[[9, 0, 0], [10, 0, 0], [9, 0, 1], [10, 0, 1], [11, 0, 0], [12, 0, 0], [11, 0, 1], [12, 0, 1]]");
    // The second part's indices are raised by the four vertices before it: 0, 2, 1, 1, 2, 3
    // becomes 4, 6, 5, 5, 6, 7. Both parts end up in one submesh, in line with the single material
    // above.
    EXPECT_EQ(Line(merged->Root().Find("submeshes")), "[[0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7]]");
}

TEST_F(AuthoringToolTest, EditedOfMeshCombinerRebuildsOnlyWhenTheSetOfMeshesChanged) {
    // Without a field name, edited changes no value and only runs the class's reaction to an edit.
    // It stores the meshes it used in prevMeshes, which the next run compares with.
    const auto first = Tool({"edited", "tools", "Combined", "MeshCombiner"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out,
              "Combined MeshCombiner.prevMeshes = [{\"path\": \"Pieces/Left\"}]\n"
              "wrote meshes/tools/Combined.json\n"
              "wrote scenes/tools.json\n");
    // Meshes still matches the stored prevMeshes, so nothing is rebuilt or written.
    const auto same = Tool({"edited", "tools", "Combined", "MeshCombiner"});
    EXPECT_EQ(same.out, "");
    // The two extra arguments are a field and its new value as JSON. The set changes from Left to
    // Right, which forces a rebuild, and the null stands for an unset entry.
    const auto added = Tool({"edited", "tools", "Combined", "MeshCombiner", "Meshes",
                             R"([{"path": "Pieces/Right", "class": "MeshFilter"}, null])"});
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_NE(added.out.find("MeshCombiner on Combined: unset entries of Meshes are left out\n"), std::string::npos)
        << added.out;
    EXPECT_NE(added.out.find("wrote meshes/tools/Combined.json\n"), std::string::npos);
    auto combined = engine::JsonDocument::Parse(ReadFile(root / "meshes/tools/Combined.json"));
    ASSERT_TRUE(combined);
    // Only Right's four vertices remain: the file is replaced, not added to, and the null entry
    // contributes nothing.
    EXPECT_EQ(Line(combined->Root().Find("vertices")), "[[11, 0, 0], [12, 0, 0], [11, 0, 1], [12, 0, 1]]");
}

TEST_F(AuthoringToolTest, PressOfRegenerateStoresTheShoreStripWithItsMeshFile) {
    // The swap must come before the run, because the tool reads its content from root.
    UseFixture("shore");
    const auto run = Tool({"press", "island", "Water", "ShoreCreator", "Regenerate"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("wrote scenes/island.json\n"), std::string::npos) << run.out;
    auto scene = Scene("island");
    const engine::DataValue* shore = At(scene->Root(), "Water/shore");
    ASSERT_NE(shore, nullptr);
    const engine::DataValue* mesh = shore->Find("behaviours")->At(0)->Find("mesh");
    ASSERT_NE(mesh, nullptr);
    // The mesh's name is taken from the saved scene instead of being fixed here. The checks then
    // follow it: it lies in the scene's own mesh folder, the tool reported writing it, and the
    // file holds vertices.
    const std::string file(mesh->Find("asset")->TextValue());
    EXPECT_EQ(file.rfind("meshes/island/", 0), 0u) << file;
    EXPECT_NE(run.out.find("wrote " + file + "\n"), std::string::npos) << run.out;
    auto strip = engine::JsonDocument::Parse(ReadFile(root / file));
    ASSERT_TRUE(strip);
    EXPECT_GT(strip->Root().Find("vertices")->Count(), 0u);
}

}  // namespace
