/*
 * Reads files whole under a size limit and replaces them through a staged copy. write_atomically
 * runs in a fixed order: write_synced puts the new bytes on disk, keep_backup saves the old file,
 * a rename swaps the new one in, and sync_folder records the swap. A failure before that last
 * rename leaves the current file in place. Staging names are fixed, so writes to one path must not
 * overlap. keep_aside builds on move_aside for files that turn out unusable.
 */
#include "platform/storage/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "base/console.hpp"
#include "base/write_all.hpp"

namespace tierfall::platform {

namespace {

// Reads errno, so it must run right after the failing call, before an unlink or close can change
// it.
std::string why(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Closes the descriptor when it goes.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Lets the caller see a failed close, which the destructor ignores. The member is reset first
    // so that the destructor does not close the same number again.
    bool close() {
        const int d = fd;
        fd = -1;
        return ::close(d) == 0;
    }
};

// A new file of those bytes, on the disk before this returns.
FileResult write_synced(const std::filesystem::path& path, std::string_view bytes) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.fd < 0) return {false, why("cannot create", path)};
    if (!write_all(file.fd, bytes)) return {false, why("cannot write", path)};
    // Must succeed before the caller renames the file: otherwise a crash could leave the final
    // name on bytes that never reached the disk.
    if (::fsync(file.fd) != 0) return {false, why("cannot sync", path)};
    if (!file.close()) return {false, why("cannot close", path)};
    return {true, {}};
}

// A rename changes the folder, so the folder needs its own sync for the new name to survive a
// power cut. A bare name such as `options` has an empty parent, which stands for the current
// folder. Failure is not reported.
void sync_folder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
}

// The backup becomes a copy of the current file; the current file stays in place throughout.
FileResult keep_backup(const std::filesystem::path& path) {
    const std::filesystem::path backup = backup_path(path);
    std::filesystem::path staged = backup;
    staged += ".tmp";
    ::unlink(staged.c_str());
    // The link gives the old bytes a second name without copying them. write_atomically later
    // renames a new file over `path` instead of altering the old one, so the backup keeps its
    // contents. Linking straight to the backup's name would fail while an older backup exists.
    if (::link(path.c_str(), staged.c_str()) != 0) {
        // A folder without hard links gets a copy.
        const ReadFile current = read_file(path, static_cast<std::size_t>(-1));
        if (!current.bytes) return {false, current.error};
        if (FileResult copied = write_synced(staged, *current.bytes); !copied.ok) return copied;
    }
    if (::rename(staged.c_str(), backup.c_str()) != 0) return {false, why("cannot rename", staged)};
    return {true, {}};
}

}  // namespace

ReadFile read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    ReadFile out;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        // Only ENOENT counts as missing; a file that exists but may not be opened leaves `missing`
        // false.
        out.missing = errno == ENOENT;
        out.error = why("cannot open", path);
        return out;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        out.error = why("cannot read", path);
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.error = path.string() + " is not a file";
        return out;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        out.error = path.string() + " holds " + std::to_string(info.st_size) + " bytes, more than it may";
        return out;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            out.error = why("cannot read", path);
            return out;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // The file can grow after fstat, so the limit is checked again as bytes arrive. With a
        // limit of 100, 100 bytes pass and 101 are refused.
        if (bytes.size() > max_bytes) {
            out.error = path.string() + " grew past the bytes it may hold";
            return out;
        }
    }
    out.bytes = std::move(bytes);
    return out;
}

std::filesystem::path backup_path(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

FileResult write_atomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path staged = path;
    staged += ".tmp";
    if (FileResult written = write_synced(staged, bytes); !written.ok) {
        ::unlink(staged.c_str());
        return written;
    }
    std::error_code ec;
    // With nothing at `path`, as after move_aside, an existing backup is left as it is.
    if (std::filesystem::exists(path, ec)) {
        if (FileResult kept = keep_backup(path); !kept.ok) {
            ::unlink(staged.c_str());
            return kept;
        }
    }
    if (::rename(staged.c_str(), path.c_str()) != 0) {
        // The message is built before the unlink, which could change errno.
        const FileResult failed{false, why("cannot rename", staged)};
        ::unlink(staged.c_str());
        return failed;
    }
    sync_folder(path.parent_path());
    return {true, {}};
}

MovedAside move_aside(const std::filesystem::path& path, std::string_view stamp) {
    std::filesystem::path aside = path;
    aside += ".bad-" + std::string(stamp);
    std::error_code ec;
    // For a stamp S the first name tried ends in `.bad-S`, the next in `.bad-S-2`, then
    // `.bad-S-3`.
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = path;
        aside += ".bad-" + std::string(stamp) + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) return {std::nullopt, why("cannot move aside", path)};
    sync_folder(path.parent_path());
    return {aside, {}};
}

std::string file_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool keep_aside(const std::filesystem::path& path, std::string_view what, std::string_view why,
                std::string_view instead) {
    const MovedAside aside = move_aside(path, file_stamp());
    std::string line = std::string(what) + ": " + path.string() + " could not be read (" + std::string(why) + ")";
    if (aside.path)
        line += "; it is kept as " + aside.path->string();
    else
        line += " and could not be moved aside (" + aside.error + "); it is not written over";
    if (!instead.empty()) line += "; " + std::string(instead);
    console_line(line);
    return aside.path.has_value();
}

}  // namespace tierfall::platform
