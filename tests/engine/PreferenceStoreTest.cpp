/*
 * Holds the memory and SQLite preference stores to one shared contract, then checks what concerns
 * only the SQLite one: lasting across reopening and a killed process, and its answer to files it
 * cannot open, read or write. The contract tests get their store from the fixture, while the
 * SQLite tests open a file in a temporary folder of their own. Opening still yields a usable store
 * on failure, with one logged error and values held in memory, so most failure tests compare the
 * exact message and then keep using the store. The last test covers which store is current.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "IoTempFolder.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Looks like the save slots: Base64 text of a few hundred kilobytes.
std::string LargeSave(size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(size, '=');
    uint32_t state = 12345;
    // The last two characters stay '=' like Base64 padding. Writing i + 2 < size avoids size - 2,
    // which would wrap round for sizes below 2.
    for (size_t i = 0; i + 2 < size; ++i) {
        // A fixed seed gives the same text on every call, so a test can compare what it reads
        // back; the characters are picked from the upper bits, as the low bits of such a generator
        // repeat quickly.
        state = state * 1103515245u + 12345u;
        text[i] = kAlphabet[(state >> 16) % 64];
    }
    return text;
}

// The ending shared by the messages for unopenable and damaged files, which the tests compare in
// full.
std::string MemoryNote() {
    return "; preferences are kept in memory for this run";
}

// One store to run the contract against. The folder is passed in because only the SQLite kind
// needs a place for its file.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const IoTempFolder&)> open;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of StoreKind;
// failures then show the name and not raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

// The store is declared last and so destroyed first, while its folder and the log capture still
// exist. SetUp opens it with the capture already running, so a line logged during opening also
// fails the tests that expect an empty log.
class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store_ = GetParam().open(folder_); }
    IoTempFolder folder_;
    LogCapture log_;
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace

TEST_P(PreferenceStoreContract, MissingKeyIsNotEmptyText) {
    PreferenceStore& store = *store_;
    store.SetString("Language", "");
    EXPECT_TRUE(store.HasKey("Language"));
    EXPECT_EQ(store.GetString("Language", "English"), "");
    // A default string_view has a null data pointer as well as length 0. It must still be stored
    // as empty text and not as a missing value.
    store.SetString("empty view", std::string_view());
    EXPECT_TRUE(store.HasKey("empty view"));
    EXPECT_EQ(store.GetString("empty view", "fallback"), "");

    EXPECT_FALSE(store.HasKey("data_0"));
    EXPECT_EQ(store.GetString("data_0", "none"), "none");
    EXPECT_EQ(store.GetInt("fps", 30), 30);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_P(PreferenceStoreContract, KindsDoNotMixAndOverwriteChangesKind) {
    PreferenceStore& store = *store_;
    store.SetInt("SFX", 1);
    store.SetString("Music", "loud");
    EXPECT_EQ(store.GetInt("SFX", -1), 1);
    // Reading a key as the other kind gives the fallback; the number 1 is not turned into text.
    EXPECT_EQ(store.GetString("SFX", "text fallback"), "text fallback");
    EXPECT_EQ(store.GetInt("Music", 7), 7);

    store.SetString("SFX", "now text");
    EXPECT_EQ(store.GetString("SFX"), "now text");
    EXPECT_EQ(store.GetInt("SFX", -1), -1);
    // The smallest int, spelled this way because 2147483648 does not fit an int before the minus
    // is applied.
    store.SetInt("Music", -2147483647 - 1);
    EXPECT_EQ(store.GetInt("Music"), -2147483647 - 1);
}

TEST_P(PreferenceStoreContract, DeleteKeyAndDeleteAll) {
    PreferenceStore& store = *store_;
    store.SetString("data_0", "save");
    store.SetString("data_1", "backup");
    store.SetInt("fps", 60);
    store.DeleteKey("data_0");
    // Deleting an absent key does nothing and, by the check at the end, logs nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("data_0"));
    EXPECT_EQ(store.GetString("data_1"), "backup");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("data_1"));
    EXPECT_FALSE(store.HasKey("fps"));
    // DeleteAll empties the store but leaves it open for new writes.
    store.SetInt("fps", 30);
    EXPECT_EQ(store.GetInt("fps"), 30);
    EXPECT_TRUE(log_.Lines().empty());
}

// Runs every contract test once per kind; the last argument puts the kind's name into the test
// name in place of an index.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const IoTempFolder&) -> std::unique_ptr<PreferenceStore> {
                                                         return std::make_unique<MemoryPreferenceStore>();
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const IoTempFolder& folder) {
                                                         return SqlitePreferenceStore::Open(folder / "prefs.sqlite");
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStoreTest, SurvivesClosingAndReopening) {
    IoTempFolder folder;
    LogCapture log;
    // The test does not create "nested", so Open has to make the folder itself.
    const auto file = folder / "nested" / "prefs.sqlite";
    const std::string save = LargeSave(600 * 1024);
    // Pasted into a statement, the quote would end the text early and the rest would run as SQL.
    // The key only survives if it is passed as data.
    const std::string hostileKey = "k'); DROP TABLE preferences; --";
    // The length 5 keeps the part after the zero byte, and 0xff is not valid UTF-8, so keys and
    // values must be stored by length and unchanged.
    const std::string binary("a\0b\xff\x01", 5);
    {
        auto store = SqlitePreferenceStore::Open(file);
        store->SetString("data_0", save);
        store->SetString("data_1", LargeSave(400 * 1024));
        // A short value over a 400 KB one must leave nothing of the old text behind.
        store->SetString("data_1", "short now");
        store->SetString("Language", "");
        store->SetInt("fps", 60);
        store->SetInt("SFX", 0);
        store->SetString(hostileKey, "value'); --");
        store->SetString(binary, binary);
        store->SetString("gone", "soon");
        store->DeleteKey("gone");
        store->Save();
    }
    // The first store was closed at the end of the block above, so these values come from the
    // file.
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("data_0"), save);
    EXPECT_EQ(store->GetString("data_1"), "short now");
    EXPECT_TRUE(store->HasKey("Language"));
    EXPECT_EQ(store->GetString("Language", "English"), "");
    EXPECT_EQ(store->GetInt("fps"), 60);
    EXPECT_EQ(store->GetInt("SFX", 1), 0);
    EXPECT_EQ(store->GetString("SFX", "not text"), "not text");
    EXPECT_EQ(store->GetString(hostileKey), "value'); --");
    EXPECT_EQ(store->GetString(binary), binary);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(log.Lines().empty());

    store->DeleteAll();
    // Closes the file before it is opened again; DeleteAll must have reached the disk without a
    // call to Save.
    store.reset();
    EXPECT_FALSE(SqlitePreferenceStore::Open(file)->HasKey("data_0"));
}

TEST(SqlitePreferenceStoreTest, EveryWriteIsOnDiskWithoutClosing) {
    IoTempFolder folder;
    const auto file = folder / "prefs.sqlite";
    const std::string save = LargeSave(300 * 1024);
    // A real second process is needed, since a store in this one would run its destructor at the
    // end of the scope and could write then.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies like a killed game: no destructor, no Save.
        auto store = SqlitePreferenceStore::Open(file);
        store->SetString("data_0", save);
        store->SetInt("fps", 30);
        ::_exit(store->GetInt("fps") == 30 ? 0 : 1);
    }
    int status = 0;
    // Waiting until the child is gone means the file is read only after its writer has ended. Exit
    // code 0 says that the child could read its own value back; a crash fails the WIFEXITED part.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("data_0"), save);
    EXPECT_EQ(store->GetInt("fps"), 30);
}

TEST(SqlitePreferenceStoreTest, UnopenableStoreFallsBackToMemory) {
    IoTempFolder folder;
    // A regular file in the place of a parent folder makes creating that folder fail, while the
    // path "a folder" is itself a directory and so cannot be opened as a database.
    folder.Write("blocker", "a file where the folder should be");
    std::filesystem::create_directories(folder / "a folder");
    struct Case {
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {folder / "blocker" / "prefs.sqlite", ": its folder could not be created (Not a directory)"},
        {folder / "a folder", " (unable to open database file)"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (::geteuid() != 0) {  // file permissions do not bind root
        std::filesystem::create_directories(folder / "locked");
        // Without write permission the folder can be entered, but no database file can be created
        // in it.
        std::filesystem::permissions(folder / "locked",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        all.push_back({folder / "locked" / "prefs.sqlite", " (unable to open database file)"});
    }
    for (const auto& c : all) {
        SCOPED_TRACE(c.file.string());
        LogCapture log;
        auto store = SqlitePreferenceStore::Open(c.file);
        ASSERT_NE(store, nullptr);
        // Comparing the whole list also proves that there was just one error; the count below
        // shows that later writes add no more.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Preference store \"" + c.file.string() +
                                                         "\" could not be opened" + c.reason + MemoryNote()});
        store->SetString("data_0", "kept for this run");
        EXPECT_EQ(store->GetString("data_0"), "kept for this run");
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // A path that cannot be opened is left where it is, not moved aside like a damaged file.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
}

TEST(SqlitePreferenceStoreTest, DamagedFileIsKeptAsideAndNextRunStartsFresh) {
    IoTempFolder folder;
    const auto file = folder / "prefs.sqlite";
    const std::string garbage(8192, 'x');
    const std::string aside = file.string() + ".corrupt";
    // The second turn finds ".corrupt" already taken, so the file must go to ".corrupt.2" and
    // leave the first copy as it was.
    for (const std::string& expectedAside : {aside, aside + ".2"}) {
        SCOPED_TRACE(expectedAside);
        folder.Write("prefs.sqlite", garbage);
        LogCapture log;
        auto store = SqlitePreferenceStore::Open(file);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Preference store \"" + file.string() +
                                                         "\" is damaged (file is not a database); it was kept "
                                                         "aside as \"" +
                                                         expectedAside + "\"" + MemoryNote()});
        EXPECT_EQ(IoTempFolder::Read(expectedAside), garbage);
        // The store now works in memory and must not recreate the file, so the path is free for
        // the next run.
        EXPECT_FALSE(std::filesystem::exists(file));
        store->SetInt("fps", 60);
        EXPECT_EQ(store->GetInt("fps"), 60);
    }
    EXPECT_EQ(IoTempFolder::Read(aside), garbage);

    LogCapture log;
    // Each temporary store closes at the end of its statement, so the second one reads what the
    // first left on disk.
    SqlitePreferenceStore::Open(file)->SetInt("fps", 30);
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("fps"), 30);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SqlitePreferenceStoreTest, DamagedPagesInsideARealStoreAreCaught) {
    IoTempFolder folder;
    const auto file = folder / "prefs.sqlite";
    {
        auto store = SqlitePreferenceStore::Open(file);
        // 50 values of 3000 characters make about 150,000 bytes, well over the 12,288 that the
        // damage below needs.
        for (int i = 0; i < 50; ++i)
            store->SetString("key" + std::to_string(i), LargeSave(3000));
    }
    std::string bytes = IoTempFolder::Read(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // The first 4096 bytes, with the file header, stay intact. The file still looks like a
    // database, so the damage is only found by checking further in.
    for (size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(i * 7);
    folder.Write("prefs.sqlite", bytes);

    LogCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_EQ(log.Errors().size(), 1u);
    // Only the fixed part is compared, as the reason in brackets comes from whichever check fails
    // first.
    EXPECT_TRUE(log.Contains("\" is damaged (")) << log.Errors()[0];
    EXPECT_EQ(IoTempFolder::Read(file.string() + ".corrupt"), bytes);
    // The replacement store starts empty; nothing is rescued from the damaged file.
    EXPECT_FALSE(store->HasKey("key0"));
}

TEST(SqlitePreferenceStoreTest, ReadOnlyFileKeepsItsValuesInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    IoTempFolder folder;
    const auto file = folder / "prefs.sqlite";
    SqlitePreferenceStore::Open(file)->SetString("data_0", "the save");
    // Unlike an unopenable file, this one can still be read: its values are served, and only the
    // changes stay in memory.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    LogCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Preference store \"" + file.string() +
                                                     "\" is read-only; changes to preferences are kept in memory "
                                                     "for this run"});
    EXPECT_EQ(store->GetString("data_0"), "the save");
    store->SetString("data_0", "changed");
    EXPECT_EQ(store->GetString("data_0"), "changed");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SqlitePreferenceStoreTest, DefaultStoreLivesInTheDataFolder) {
    IoTempFolder folder;
    DataFolderScope data(folder / "town");
    // The temporary store closes here, before the next line opens the same file by its full path.
    SqlitePreferenceStore::OpenDefault()->SetString("cdt_global", "{}");
    EXPECT_EQ(SqlitePreferenceStore::Open(folder / "town" / "preferences.sqlite")->GetString("cdt_global"), "{}");
}

TEST(PreferenceStoreCurrent, ScopeInstallsAndRestores) {
    // With no scope in place a memory store is current. Its address is kept to check later that
    // the very same object comes back.
    PreferenceStore& fallback = PreferenceStore::Current();
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&fallback), nullptr);
    // Declared outside the scopes, so both stores outlive the time they are current and can be
    // inspected afterwards.
    MemoryPreferenceStore outer;
    MemoryPreferenceStore inner;
    {
        PreferenceScope a(outer);
        PreferenceStore::Current().SetInt("fps", 60);
        {
            PreferenceScope b(inner);
            EXPECT_EQ(&PreferenceStore::Current(), &inner);
            EXPECT_FALSE(PreferenceStore::Current().HasKey("fps"));
        }
        EXPECT_EQ(&PreferenceStore::Current(), &outer);
    }
    EXPECT_EQ(&PreferenceStore::Current(), &fallback);
    EXPECT_EQ(outer.GetInt("fps"), 60);
}
