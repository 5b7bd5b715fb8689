/*
 * Reads and replaces whole files through POSIX descriptors, and leaves the simpler queries to
 * std::filesystem with error codes, so file system errors come back as false or an empty optional
 * rather than as exceptions. A write fills a sibling file, flushes it, renames it over the target
 * and then flushes the folder; that order is what keeps the old content intact until the new one
 * is complete.
 */
#include "platform/files.h"

#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace plat::files {
namespace {

namespace fs = std::filesystem;

// One write may take only part of the buffer or be interrupted by a signal, so it loops from the
// count already done. Empty input succeeds without a write.
bool writeFully(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent path, so the current folder is synced instead.
    int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false when the folder already exists, so the result comes from
    // looking at the path afterwards.
    return fs::is_directory(path, ec);
}

bool writeAllBytes(const std::string& path, const Bytes& bytes) {
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::error("Files", "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeFully(fd, bytes) && ::fsync(fd) == 0;
    // The close comes first in the expression so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        log::error("Files", "cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

std::optional<Bytes> readAllBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer and stays out of the log; other failures are
        // reported.
        if (errno != ENOENT) log::error("Files", "cannot read " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        log::error("Files", "cannot read " + path + ": not a plain file");
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    // The size is only a hint for the allocation; reading goes on until end of file, so a file
    // that changes length meanwhile is still read to its end.
    out.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[1 << 16];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            log::error("Files", "cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

bool remove(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

}  // namespace plat::files
