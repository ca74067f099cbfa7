/*
 * Reads whole files into a string and replaces whole files in one step, working on POSIX
 * descriptors and turning errno into readable text. A small owning wrapper holds the descriptor,
 * so early returns close it. A write goes to a sibling temporary file, is flushed to disk and
 * closed, and only then takes the target's name, so a failure along the way leaves the old content
 * in place.
 */
#include "engine/io/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor to a caller that closes it itself. The -1 left behind keeps the
    // destructor from closing the same number again.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// write may accept only part of the bytes, so the loop goes on with the rest. On false, errno
// still holds the reason.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

FileIo::Status FileIo::Read(const std::filesystem::path& path, std::string& out, std::string& error) {
    out.clear();
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Status::Missing;
        error = ErrnoText(errno);
        return Status::Failed;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        error = ErrnoText(errno);
        return Status::Failed;
    }
    // A folder can be opened read-only without an error, so its kind is checked here.
    if (!S_ISREG(info.st_mode)) return Status::Missing;
    out.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    for (;;) {
        // For a 10-byte file the first read fills 10, the buffer grows to 4106, and the next read
        // returns 0, which ends the loop.
        if (filled == out.size()) out.resize(out.size() + 4096);  // the file may have grown since fstat
        ssize_t n = ::read(fd.Get(), out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            out.clear();
            return Status::Failed;
        }
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    out.resize(filled);
    return Status::Ok;
}

bool FileIo::WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        error = ErrnoText(errno);
        return false;
    }
    bool written = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    // Saved now because the close below may overwrite errno.
    int writeError = errno;
    bool closed = ::close(fd.Release()) == 0;
    if (!written || !closed) {
        error = ErrnoText(written ? errno : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
