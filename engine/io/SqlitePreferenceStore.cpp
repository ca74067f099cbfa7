/*
 * Writes preferences through to a SQLite file while reads are answered from the inherited
 * in-memory map. Opening follows a fixed order: folder, connection, integrity check, schema,
 * prepared statements, then loading the rows into the map. When the file cannot be used, the
 * caller still receives a working store that lives in memory, and a damaged file is moved aside
 * first if possible. After that the setters and deletes change both the map and the file through
 * three reusable statements; a null connection means that the map alone is changed.
 */
#include "engine/io/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <system_error>

#include "engine/io/DataFolder.h"
#include "engine/io/SafePath.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite stores texts and integers as they were bound,
// and LoadAll can tell them apart. The synchronous setting belongs to the connection and not to
// the file, so it is sent on each writable open.
constexpr const char* kSchema =
    "PRAGMA synchronous = FULL;"
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

bool IsDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: 267, a special case of
    // SQLITE_CORRUPT, becomes 11.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::unique_ptr<PreferenceStore> InMemory(const std::string& text) {
    Log::Error(text + "; preferences are kept in memory for this run");
    return std::make_unique<MemoryPreferenceStore>();
}

// Looks at the first row only: a healthy file answers with the single row "ok", while other text
// describes a problem and is reported as corruption. The reason lands in why.
int QuickCheck(sqlite3* db, std::string& why) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (verdict && std::strcmp(verdict, "ok") == 0) {
                rc = SQLITE_OK;
            } else {
                why = verdict ? verdict : "integrity check failed";
                rc = SQLITE_CORRUPT;
            }
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    // The message is copied before the statement is finalized. Finalizing a null statement, left
    // by a failed prepare, does nothing.
    if (rc != SQLITE_OK && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return rc;
}

// A damaged file is the player's only copy of their progress: it is moved out of the way, never deleted.
// A journal beside it is SQLite's own: it plays it back or discards it while opening.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file;
        // The names tried are "x.corrupt", then "x.corrupt.2" up to "x.corrupt.999".
        aside += n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        // rename would replace an existing file, so a name counts as free only when nothing is
        // there. symlink_status does not follow links, so a dangling link counts as taken.
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        return aside;
    }
    error = "every aside name is taken";
    return {};
}

// SQLITE_STATIC makes SQLite keep the pointer without copying the bytes, so the text must stay
// alive until the bindings are cleared. Run and Fail both do that before the setter returns.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, and the empty text is a value of its own.
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// The view points into memory owned by the statement and ends with the next step or finalize, so
// callers must copy what they keep. An empty value comes back as a null pointer and gives an empty
// view.
std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
    return data ? std::string_view(static_cast<const char*>(data), size) : std::string_view();
}

}  // namespace

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file) {
    const std::string name = "Preference store \"" + file.string() + "\"";
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return InMemory(name + " could not be opened: its folder could not be created (" + ec.message() + ")");
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed. The text is copied before the close.
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return InMemory(name + " could not be opened (" + why + ")");
    }
    // Waits up to 2 seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // The store owns the connection from here on, so later returns close it through the
    // destructor.
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, db));

    std::string why;
    rc = QuickCheck(db, why);
    // SQLite may open a write-protected file read-only even though writing was asked for. Creating
    // the table and preparing the write statements are then skipped, and only the rows are loaded.
    const bool readOnly = rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1;
    if (rc == SQLITE_OK && !readOnly) {
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
    }
    if (rc == SQLITE_OK && !readOnly && !store->Prepare()) {
        rc = sqlite3_errcode(db);
        why = sqlite3_errmsg(db);
    }
    if (rc == SQLITE_OK && !store->LoadAll()) {
        rc = sqlite3_errcode(db);
        why = sqlite3_errmsg(db);
    }

    if (IsDamage(rc)) {
        // Closes the connection before the file is renamed. The raw db pointer is dangling after
        // this; why is a copy and stays valid.
        store.reset();
        std::string error;
        std::filesystem::path aside = KeepAside(file, error);
        if (aside.empty())
            return InMemory(name + " is damaged (" + why + ") and could not be kept aside (" + error + ")");
        return InMemory(name + " is damaged (" + why + "); it was kept aside as \"" + aside.string() + "\"");
    }
    if (rc != SQLITE_OK) return InMemory(name + " could not be opened (" + why + ")");
    if (readOnly) {
        // Its values are still the player's; they stay readable, and changes live only in memory.
        sqlite3_close(store->db_);
        // The close needs no finalizing first, as Prepare was skipped and LoadAll finalized its
        // own statement. The null makes later changes stop at the map and makes the destructor's
        // close a no-op.
        store->db_ = nullptr;
        Log::Error(name + " is read-only; changes to preferences are kept in memory for this run");
    }
    return store;
}

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::OpenDefault() {
    // The data folder has said why it is not there, and that preferences live in memory.
    if (!DataFolder::Usable()) return std::make_unique<MemoryPreferenceStore>();
    return Open(DataFolder::Path() / kFileName);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, sqlite3* db)
    : file_(std::move(file)), db_(db) {}

// Statements go first, because sqlite3_close refuses to close a connection that still has some.
// Those never prepared are null, which finalize accepts.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

bool SqlitePreferenceStore::Prepare() {
    // Each statement runs in autocommit mode, which makes every write exactly one transaction.
    return sqlite3_prepare_v3(db_,
                              "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "DELETE FROM preferences WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "DELETE FROM preferences", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr) ==
               SQLITE_OK;
}

// Rows go in through Put, as the setters of this class would write each one back to the file.
// Values that are neither integer, text nor blob are passed over.
bool SqlitePreferenceStore::LoadAll() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM preferences", -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // The type must be read before the bytes, which would convert the value.
        const int type = sqlite3_column_type(statement, 1);
        std::string_view key = ColumnBytes(statement, 0);
        if (type == SQLITE_INTEGER) {
            Put(key, Value(static_cast<int>(sqlite3_column_int64(statement, 1))));
        } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            Put(key, Value(std::in_place_type<std::string>, ColumnBytes(statement, 1)));
        }
    }
    sqlite3_finalize(statement);
    // The loop also ends on an error, so only SQLITE_DONE means that the whole table was read.
    return rc == SQLITE_DONE;
}

// The map changes first and keeps the new value even if the write fails, so this run goes on with
// it. TrySetString uses the opposite order.
void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    MemoryPreferenceStore::SetString(key, value);
    WriteString(key, value);
}

bool SqlitePreferenceStore::TrySetString(std::string_view key, std::string_view value) {
    // The file first: a value that did not reach it must not be read back as if it had.
    if (!WriteString(key, value)) return false;
    MemoryPreferenceStore::SetString(key, value);
    return true;
}

bool SqlitePreferenceStore::WriteString(std::string_view key, std::string_view value) {
    if (!db_) return true;
    if (BindText(upsert_, 1, key) != SQLITE_OK || BindText(upsert_, 2, value) != SQLITE_OK) {
        Fail(upsert_, "write", &key);
        return false;
    }
    return Run(upsert_, "write", &key);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    MemoryPreferenceStore::SetInt(key, value);
    if (!db_) return;
    BindText(upsert_, 1, key);
    sqlite3_bind_int64(upsert_, 2, value);
    Run(upsert_, "write", &key);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    MemoryPreferenceStore::DeleteKey(key);
    if (!db_) return;
    BindText(delete_, 1, key);
    Run(delete_, "delete", &key);
}

void SqlitePreferenceStore::DeleteAll() {
    MemoryPreferenceStore::DeleteAll();
    if (!db_) return;
    Run(deleteAll_, "delete every key", nullptr);
}

// These statements return no rows, so SQLITE_DONE is the one successful outcome. The reset makes
// the statement ready to be bound again, and clearing the bindings drops the pointers into the
// caller's text.
bool SqlitePreferenceStore::Run(sqlite3_stmt* statement, std::string_view action, const std::string_view* key) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Fail(statement, action, key);
        return false;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return true;
}

// Logs the failure and leaves the statement ready for its next use, just as a successful run does.
// A null key stands for an action on the whole table.
void SqlitePreferenceStore::Fail(sqlite3_stmt* statement, std::string_view action, const std::string_view* key) {
    // Names the key only: values can be save data and are not for the log.
    std::string text = "Preference store could not ";
    text += action;
    if (key) {
        text += " \"";
        text += SafePath::Printable(*key);
        text += '"';
    }
    text += " (";
    // Taken before the reset, because sqlite3_errmsg describes the latest call on the connection.
    text += sqlite3_errmsg(db_);
    text += ')';
    Log::Error(text);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace engine
