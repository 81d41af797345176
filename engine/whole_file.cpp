/*
 * Replaces files through a temporary neighbour and a rename, and encodes surfaces as PNG through
 * an SDL stream backed by a string. The two functions are independent, but the bytes from
 * `encode_png` can be passed to `write_whole_file`, so encoding has succeeded before the target is
 * touched. Both report failure through their result and put the reason in `error`.
 */
#include "engine/whole_file.hpp"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/write_all.hpp"

namespace tierfall::engine {

namespace {

std::string reason(int error_number) { return std::strerror(error_number); }

// An SDL stream that appends what is written to a string.
struct MemoryStream {
    std::string bytes;
    std::size_t at = 0;

    // `encode_png` must store the stream's address in `data1` before any of these callbacks runs.
    static MemoryStream& of(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        MemoryStream& stream = of(rw);
        const std::size_t n = size * count;
        // Grows only past the end: with 10 bytes held and `at` = 8, writing 4 makes 12 and
        // overwrites the last two. A gap left by seeking is filled with zeros.
        if (stream.at + n > stream.bytes.size()) stream.bytes.resize(stream.at + n);
        std::memcpy(stream.bytes.data() + stream.at, data, n);
        stream.at += n;
        return count;
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).bytes.size()); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemoryStream& stream = of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.at)
                                                    : static_cast<Sint64>(stream.bytes.size());
        // A position before the start is refused and the old one kept.
        if (base + offset < 0) return -1;
        stream.at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(stream.at);
    }
    static int close(SDL_RWops*) { return 0; }
};

}  // namespace

bool write_whole_file(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    struct stat target{};
    if (::stat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        // Renaming over a device would put a regular file in its place, so it is opened and
        // written directly.
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) {
            error = "could not open " + file.string() + ": " + reason(errno);
            return false;
        }
        const bool written = write_all(fd, bytes);
        // Saved at once, because `close` may change `errno`.
        const int write_error = errno;
        if (::close(fd) != 0 && written) {
            error = "could not write " + file.string() + ": " + reason(errno);
            return false;
        }
        if (!written) error = "could not write " + file.string() + ": " + reason(write_error);
        return written;
    }

    // In the same folder, since a rename cannot cross file systems; the process id keeps processes
    // apart. For `out/shot.png` and process 42 this is `out/.shot.png.tmp-42`.
    const std::filesystem::path temporary =
        file.parent_path() / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "could not write " + file.string() + ": " + reason(errno);
        return false;
    }
    // The data is flushed before the rename, so that the final name is not given to contents still
    // waiting to be written.
    bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    int write_error = errno;
    // A failing `close` counts as a failed write, but does not replace an earlier reason.
    if (::close(fd) != 0 && written) {
        written = false;
        write_error = errno;
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) != 0) {
        written = false;
        write_error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        error = "could not write " + file.string() + ": " + reason(write_error);
    }
    return written;
}

std::optional<std::string> encode_png(SDL_Surface* surface, std::string& error) {
    MemoryStream stream;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = &MemoryStream::size;
    rw->seek = &MemoryStream::seek;
    rw->read = &MemoryStream::read;
    rw->write = &MemoryStream::write;
    rw->close = &MemoryStream::close;
    rw->hidden.unknown.data1 = &stream;
    // The 0 leaves the stream open, so it is released by the next line on success and failure
    // alike.
    const int saved = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    if (saved != 0) {
        error = std::string("could not encode the picture: ") + IMG_GetError();
        return std::nullopt;
    }
    // Without the move the bytes would be copied into the result.
    return std::move(stream.bytes);
}

}  // namespace tierfall::engine
