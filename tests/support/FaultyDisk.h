#pragma once

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <string_view>

#include "engine/io/DataFolder.h"

namespace testsupport {

// A disk that fails on request, for as long as it lives: SQLite's default file system is wrapped by one that
// counts every write, sync, lock and truncate of every database file, and the data folder's writes, renames,
// deletions and folder creations count on the same counter. The operation numbered FailAt fails: SQLite's with an
// I/O error (or "disk full" for a write), the data folder's with the error text. One disk at a time.
class FaultyDisk {
public:
    enum class Fault { IoError, DiskFull };

    FaultyDisk() {
        Self() = this;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "town-faulty-disk";
        vfs_.pNext = nullptr;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
        engine::DataFolder::SetFaultHook([this](std::string_view operation, std::string_view) {
            return Count(operation == "write" ? Fault::DiskFull : Fault::IoError) ? std::string() : FolderError();
        });
    }
    ~FaultyDisk() {
        engine::DataFolder::SetFaultHook({});
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Self() = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Counts from zero again; the operation numbered `at` (from 1) fails with `fault`, none for 0.
    void FailAt(int at, Fault fault = Fault::IoError) {
        operations_ = 0;
        failures_ = 0;
        failAt_ = at;
        fault_ = fault;
    }
    int Operations() const { return operations_; }
    int Failures() const { return failures_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static FaultyDisk*& Self() {
        static FaultyDisk* disk = nullptr;
        return disk;
    }

    // One operation more; false when it is the one to fail.
    bool Count(Fault kind) {
        ++operations_;
        if (operations_ != failAt_) return true;
        ++failures_;
        lastKind_ = kind == Fault::DiskFull ? fault_ : Fault::IoError;
        return false;
    }
    std::string FolderError() const {
        return lastKind_ == Fault::DiskFull ? "No space left on device" : "Input/output error";
    }

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        const int rc = Self()->real_->xOpen(Self()->real_, name, wrapped->real, flags, outFlags);
        wrapped->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (!Self()->Count(Fault::DiskFull))
            return Self()->lastKind_ == Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (!Self()->Count(Fault::IoError)) return SQLITE_IOERR_TRUNCATE;
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (!Self()->Count(Fault::IoError)) return SQLITE_IOERR_FSYNC;
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) {
        if (!Self()->Count(Fault::IoError)) return SQLITE_IOERR_LOCK;
        return Real(f)->pMethods->xLock(Real(f), level);
    }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

    // Version 1: no shared memory and no memory mapping, so every page goes through Write.
    static constexpr sqlite3_io_methods kMethods = {1,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics};

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    int operations_ = 0;
    int failures_ = 0;
    int failAt_ = 0;
    Fault fault_ = Fault::IoError;
    Fault lastKind_ = Fault::IoError;
};

}  // namespace testsupport
