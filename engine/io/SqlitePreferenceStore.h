#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/io/MemoryPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's preferences, kept in an SQLite file. Every write is its own transaction, committed before
// the call returns, so a process killed at any point leaves each key with its old or its new value.
// All values are also held in memory; reads never touch the database.
class SqlitePreferenceStore final : public MemoryPreferenceStore {
public:
    static constexpr std::string_view kFileName = "preferences.sqlite";

    // Opens the store at file, creating it and its folder when missing. A store that cannot be used is
    // reported with an error line and an in-memory store is given instead: a folder that cannot be
    // created or written and a file SQLite cannot open give an empty one; a read-only file gives its
    // values, kept in memory from then on; a damaged file is renamed aside with the suffix ".corrupt"
    // (".corrupt.2" and on when taken) and never deleted, so the next run starts a fresh file.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // The game's store: kFileName in the data folder.
    static std::unique_ptr<PreferenceStore> OpenDefault();

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void SetString(std::string_view key, std::string_view value) override;
    bool TrySetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Each write is already durable when it returns.
    void Save() override {}

    const std::filesystem::path& File() const { return file_; }

private:
    SqlitePreferenceStore(std::filesystem::path file, sqlite3* db);
    bool Prepare();
    bool LoadAll();
    // Writes the text to the file only; false, with an error line, when that failed.
    bool WriteString(std::string_view key, std::string_view value);
    // Steps a prepared write once and resets it for its next use; a failure is an error line naming the
    // action and the key (nullptr for none), and false.
    bool Run(sqlite3_stmt* statement, std::string_view action, const std::string_view* key);
    void Fail(sqlite3_stmt* statement, std::string_view action, const std::string_view* key);

    std::filesystem::path file_;
    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
