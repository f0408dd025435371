// Files that are not what they should be: a FIFO in place of any file the
// game opens, and a disk that cannot take a file's growth.
#include "internal.h"
#include "platform.h"
#include "platform/blocking_guards.h"
#include "platform/scratch_folder.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

bool logged(const std::string& line)
{
    const auto& log = testbackend::DebugLog();
    return std::find(log.begin(), log.end(), line) != log.end();
}

class BadFilesTest : public testing::Test {
protected:
    void SetUp() override { testbackend::Enable(); }
    ScratchFolder folder;
};

TEST_F(BadFilesTest, FifoInPlaceOfAFileGivesNothingWithoutWaiting)
{
    const struct {
        const char* name;
        std::function<bool(const std::string&)> opens;  // true when it gave something
    } openers[] = {
        {"picture.png", [](const std::string& p) { return TImage::Load(p) != nullptr; }},
        {"pixmap.png", [](const std::string& p) { return ReadPixmapFile(p) != nullptr; }},
        {"sound.wav", [](const std::string& p) { return TAudioDriver::LoadSound(p) != nullptr; }},
        {"music.ogg", [](const std::string& p) { return TAudioDriver::LoadSound(p, 1) != nullptr; }},
        {"font.ttf", [](const std::string& p) { return TImageFont::Load(p, 15, 4) != nullptr; }},
        {"read.txt", [](const std::string& p) { return TCStream::OpenFile(p, 1, 0) != nullptr; }},
        {"write.txt", [](const std::string& p) { return TCStream::OpenFile(p, 0, 1) != nullptr; }},
        {"both.txt", [](const std::string& p) { return TCStream::OpenFile(p, 1, 1) != nullptr; }},
        {"empty.txt", [](const std::string& p) { return CreateEmptyFile(p) == 1; }},
    };
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.name);
        const FifoGuard fifo(folder.path(opener.name));
        ASSERT_TRUE(fifo.made());
        EXPECT_FALSE(opener.opens(folder.path(opener.name)));
        EXPECT_FALSE(fifo.blocked()) << "the open waited for the FIFO's other end";
        EXPECT_TRUE(fifo.stillAFifo());
    }
}

TEST_F(BadFilesTest, WriteTheFileCannotGrowByLeavesItAsItWas)
{
    const std::string file = folder.write("scores.txt", bytesOf("abc"));
    {
        // Room for two more bytes of the eight: neither those nor the first
        // three may change.
        const FileSizeLimit fullDisk(5);
        ASSERT_TRUE(fullDisk.set());
        TStreamPtr out = TCStream::OpenFile(file, 1, 1);
        ASSERT_TRUE(out);
        out->WriteInt(0x64636261);
        out->WriteInt(0x68676665);
        EXPECT_EQ(out->Close(), 0) << "a failed write is not reported as success";
    }
    EXPECT_EQ(folder.read("scores.txt"), bytesOf("abc"));
    EXPECT_TRUE(logged("Cannot write to " + file));

    // Overwriting inside the file needs no room and goes through.
    const std::string longer = folder.write("long.txt", bytesOf("0123456789"));
    {
        const FileSizeLimit fullDisk(10);
        TStreamPtr out = TCStream::OpenFile(longer, 1, 1);
        ASSERT_TRUE(out);
        out->WriteInt(0x64636261);
        EXPECT_EQ(out->Close(), 1);
    }
    EXPECT_EQ(folder.read("long.txt"), bytesOf("abcd456789"));
}

// Resources are read whole in one piece of the file's size: every byte must
// arrive, also around the size of one read and for an empty file.
TEST_F(BadFilesTest, WholeFileIsReadAtEverySize)
{
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200001}}) {
        Bytes written(size);
        for (size_t i = 0; i < size; ++i) written[i] = static_cast<unsigned char>(i * 7 + i / 256);
        const std::string file = folder.write("whole.bin", written);
        Bytes read;
        EXPECT_TRUE(platform_internal::readRegularFile(file, read)) << size;
        EXPECT_EQ(read.size(), size) << "bytes read of a file of " << size;
        EXPECT_TRUE(read == written) << "the bytes of a file of " << size << " differ";
    }
}

}  // namespace
