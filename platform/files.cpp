// Byte streams over files: little-endian ints and CR LF text lines.
#include "internal.h"
#include "platform.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

struct TStream::Impl {
    FILE* file = nullptr;
    std::string path;
    bool wrote = false;
    bool reportedFailure = false;
    // C streams need a seek between a read and a write in either order.
    enum class Last { None, Read, Write } last = Last::None;

    void switchTo(Last next)
    {
        if (last != Last::None && last != next)
            std::fseek(file, 0, SEEK_CUR);
        last = next;
    }

    int readByte()
    {
        switchTo(Last::Read);
        const int c = std::getc(file);
        if (c == EOF)
            std::clearerr(file);  // a later write must not inherit the end flag
        return c;
    }

    void writeBytes(const void* data, size_t size)
    {
        switchTo(Last::Write);
        wrote = true;
        if (std::fwrite(data, 1, size, file) != size && !reportedFailure) {
            reportedFailure = true;
            WriteDebugLog("Cannot write to " + path);
        }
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
    if (!impl)
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = impl->readByte();
        if (c == EOF)
            break;
        value |= static_cast<uint32_t>(c) << (8 * i);
    }
    return static_cast<int>(value);
}

void TStream::WriteInt(int value)
{
    if (!impl)
        return;
    const auto bits = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    impl->writeBytes(bytes, sizeof bytes);
}

std::string TStream::ReadLine()
{
    std::string line;
    if (!impl)
        return line;
    for (;;) {
        const int c = impl->readByte();
        if (c == EOF || c == '\n' || c == 0)
            break;
        if (c != '\r')
            line.push_back(static_cast<char>(c));
    }
    return line;
}

void TStream::WriteLine(const std::string& text)
{
    if (!impl)
        return;
    impl->writeBytes(text.data(), text.size());
    impl->writeBytes("\r\n", 2);
}

int TStream::Eof()
{
    if (!impl)
        return 1;
    const int c = impl->readByte();
    if (c == EOF)
        return 1;
    std::ungetc(c, impl->file);
    return 0;
}

void TStream::Close()
{
    if (!impl)
        return;
    if (impl->wrote) {
        // The scores must survive a crash or power cut right after a save.
        if (std::fflush(impl->file) != 0 || fsync(fileno(impl->file)) != 0)
            WriteDebugLog("Cannot write to " + impl->path);
    }
    std::fclose(impl->file);
    impl.reset();
}

TStreamPtr TCStream::OpenFile(const std::string& path, int readable, int writeable)
{
    if (!readable && !writeable)
        return nullptr;
    const std::string resolved = platform_internal::resolvePath(path);
    const int access = readable && writeable ? O_RDWR : readable ? O_RDONLY : O_WRONLY;
    const int fd = open(resolved.c_str(), access | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    // fdopen never truncates, whatever its mode says.
    FILE* file = fdopen(fd, readable && writeable ? "r+b" : readable ? "rb" : "wb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    auto stream = std::make_shared<TStream>();
    stream->impl = std::make_unique<TStream::Impl>();
    stream->impl->file = file;
    stream->impl->path = resolved;
    return stream;
}

int CreateEmptyFile(const std::string& path)
{
    const int fd = open(platform_internal::resolvePath(path).c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}
