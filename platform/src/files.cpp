// Byte streams over files: little-endian ints and CR LF text lines.
#include "internal.h"
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A full write, or false; short writes and interruptions are retried.
bool writeAllAt(int fd, const unsigned char* data, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t done = pwrite(fd, data, size, at);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= static_cast<size_t>(done);
        at += done;
    }
    return true;
}

}  // namespace

namespace platform_internal {

int openRegularFile(const std::string& resolvedPath, int access)
{
    // A FIFO or a device could block the open itself, before any check: it
    // is opened without waiting, refused, and only a regular file goes on.
    const int fd = open(resolvedPath.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat info {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

FILE* openRegularFileForReading(const std::string& resolvedPath)
{
    const int fd = openRegularFile(resolvedPath, O_RDONLY);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

bool readRegularFile(const std::string& resolvedPath, std::vector<unsigned char>& bytes)
{
    const int fd = openRegularFile(resolvedPath, O_RDONLY);
    if (fd < 0) return false;
    // Read in one piece of the file's size, one byte over so that the first
    // read already shows the end, into storage that nothing fills first; a
    // file that grew meanwhile is still read to its end.
    struct stat info {};
    const size_t expected = fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    const size_t room = std::max<size_t>(expected + 1, 65536);
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[room]);
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, buffer.get(), room);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.insert(bytes.end(), buffer.get(), buffer.get() + got);
    }
    close(fd);
    return ok;
}

}  // namespace platform_internal

// Reads come through a small cache; writes gather until the next read or the
// close, so that a run of writes reaches the file as one piece (see flush).
struct TStream::Impl {
    int fd = -1;
    std::string path;
    off_t position = 0;
    std::vector<unsigned char> cache;
    off_t cacheStart = 0;
    std::vector<unsigned char> pending;
    off_t pendingStart = 0;
    bool wrote = false;
    bool failed = false;

    void fail()
    {
        if (!failed) WriteDebugLog("Cannot write to " + path);
        failed = true;
    }

    int peekByte()
    {
        flush();
        if (position < cacheStart || position >= cacheStart + static_cast<off_t>(cache.size())) {
            cache.resize(4096);
            ssize_t got = -1;
            do {
                got = pread(fd, cache.data(), cache.size(), position);
            } while (got < 0 && errno == EINTR);
            cache.resize(got > 0 ? static_cast<size_t>(got) : 0);
            cacheStart = position;
            if (cache.empty()) return EOF;
        }
        return cache[static_cast<size_t>(position - cacheStart)];
    }

    int readByte()
    {
        const int c = peekByte();
        if (c != EOF) ++position;
        return c;
    }

    void writeBytes(const void* data, size_t size)
    {
        if (pending.empty()) pendingStart = position;
        const auto* bytes = static_cast<const unsigned char*>(data);
        pending.insert(pending.end(), bytes, bytes + size);
        position += static_cast<off_t>(size);
        cache.clear();
        wrote = true;
    }

    // A write that runs past the end first grows the file by the new tail
    // alone; only when the file has taken it is the rest overwritten. A full
    // disk thus leaves the file as it was instead of a record cut in half.
    void flush()
    {
        if (pending.empty()) return;
        const off_t start = pendingStart;
        const off_t end = start + static_cast<off_t>(pending.size());
        std::vector<unsigned char> data;
        data.swap(pending);
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            fail();
            return;
        }
        const off_t oldSize = info.st_size;
        if (end > oldSize) {
            const off_t tailStart = start > oldSize ? start : oldSize;
            const size_t skip = static_cast<size_t>(tailStart - start);
            if (!writeAllAt(fd, data.data() + skip, data.size() - skip, tailStart)) {
                if (ftruncate(fd, oldSize) != 0) WriteDebugLog("Cannot restore the length of " + path);
                fail();
                return;
            }
            data.resize(skip);
        }
        if (!writeAllAt(fd, data.data(), data.size(), start)) fail();
    }
};

TStream::~TStream()
{
    Close();
}

// A file that ends inside an int gives the bytes that are there with the
// missing high bytes as 0, and the stream is then at its end.
int TStream::ReadInt()
{
    if (!impl) return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = impl->readByte();
        if (c == EOF) break;
        value |= static_cast<uint32_t>(c) << (8 * i);
    }
    return static_cast<int>(value);
}

void TStream::WriteInt(int value)
{
    if (!impl) return;
    const auto bits = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    impl->writeBytes(bytes, sizeof bytes);
}

std::string TStream::ReadLine()
{
    std::string line;
    if (!impl) return line;
    for (;;) {
        const int c = impl->readByte();
        if (c == EOF || c == '\n' || c == 0) break;
        if (c != '\r') line.push_back(static_cast<char>(c));
    }
    return line;
}

void TStream::WriteLine(const std::string& text)
{
    if (!impl) return;
    impl->writeBytes(text.data(), text.size());
    impl->writeBytes("\r\n", 2);
}

int TStream::Eof()
{
    if (!impl) return 1;
    return impl->peekByte() == EOF ? 1 : 0;
}

int64_t TStream::Pos()
{
    return impl ? static_cast<int64_t>(impl->position) : 0;
}

int TStream::Close()
{
    if (!impl) return 0;
    impl->flush();
    // The scores must survive a crash or power cut right after a save.
    if (impl->wrote && !impl->failed && fsync(impl->fd) != 0) impl->fail();
    close(impl->fd);
    const bool ok = !impl->failed;
    impl.reset();
    return ok ? 1 : 0;
}

TStreamPtr TCStream::OpenFile(const std::string& path, int readable, int writeable)
{
    if (!readable && !writeable) return nullptr;
    const std::string resolved = platform_internal::resolvePath(path);
    const int access = readable && writeable ? O_RDWR : readable ? O_RDONLY : O_WRONLY;
    const int fd = platform_internal::openRegularFile(resolved, access);
    if (fd < 0) return nullptr;
    auto stream = std::make_shared<TStream>();
    stream->impl = std::make_unique<TStream::Impl>();
    stream->impl->fd = fd;
    stream->impl->path = resolved;
    return stream;
}

int CreateEmptyFile(const std::string& path)
{
    const std::string resolved = platform_internal::resolvePath(path);
    // Whatever is not a regular file stays: opening a FIFO to write would
    // wait for a reader, and truncating a device means nothing.
    const int fd = platform_internal::openRegularFile(resolved, O_WRONLY | O_CREAT);
    if (fd < 0) return 0;
    const bool ok = ftruncate(fd, 0) == 0;
    close(fd);
    return ok ? 1 : 0;
}

int RemoveFile(const std::string& path)
{
    return unlink(platform_internal::resolvePath(path).c_str()) == 0 ? 1 : 0;
}
