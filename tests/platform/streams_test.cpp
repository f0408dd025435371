/*
 * Tests of the TCStream file streams and CreateEmptyFile, each test working in a ScratchFolder of
 * its own. They pin down the byte format: an int is written as four little-endian bytes and a line
 * ends with CR LF. Reading a line stops at LF, at a zero byte or at the end, and drops every CR.
 * Eof turns true as soon as the last byte is consumed, and a closed stream ignores writes and
 * reads zero. Results are checked byte by byte through ScratchFolder::read.
 */
#include "platform.h"
#include "platform/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class StreamsTest : public testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(StreamsTest, WritesLittleEndianIntsAndCrLfLines)
{
    const std::string file = folder.path("scores.txt");
    // CreateEmptyFile gives 1 when it made the file and 0 when it could not, as its missing-folder
    // case further down shows.
    ASSERT_EQ(CreateEmptyFile(file), 1);
    TStreamPtr out = TCStream::OpenFile(file, 1, 1);
    ASSERT_TRUE(out);
    out->WriteInt(4);
    out->WriteInt(0x0A0B0C0D);
    out->WriteLine("You");
    out->WriteInt(-2);
    out->WriteLine("");
    out->Close();

    // Traced: 4 becomes 04 00 00 00 and 0x0A0B0C0D becomes 0D 0C 0B 0A, low byte first; -2 is
    // 0xFFFFFFFE in two's complement, so FE FF FF FF; the empty line is just 0D 0A.
    const Bytes expected = {0x04, 0x00, 0x00, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 'Y', 'o',
                            'u',  0x0D, 0x0A, 0xFE, 0xFF, 0xFF, 0xFF, 0x0D, 0x0A};
    EXPECT_EQ(folder.read("scores.txt"), expected);

    TStreamPtr in = TCStream::OpenFile(file, 1, 1);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadInt(), 4);
    EXPECT_EQ(in->ReadInt(), 0x0A0B0C0D);
    EXPECT_EQ(in->ReadLine(), "You");
    EXPECT_FALSE(in->Eof());
    EXPECT_EQ(in->ReadInt(), -2);
    EXPECT_EQ(in->ReadLine(), "");
    // At the end as soon as the last byte is read, not one read later.
    EXPECT_TRUE(in->Eof());
}

TEST_F(StreamsTest, ReadLineEndsAtLfZeroOrEndAndDropsEveryCr)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // "a\rb\r\r\n" gives "ab" because a CR is dropped anywhere, not only before LF; "x\0y\n"
    // splits at the zero byte; "\n\n" gives two lines and no third because Eof is true right after
    // the last LF; 0xE9 bytes pass through unchanged.
    const Case cases[] = {
        {"ab\r\ncd\r\n", {"ab", "cd"}},         {"a\rb\r\r\n", {"ab"}},
        {std::string("x\0y\n", 4), {"x", "y"}}, {"\n\n", {"", ""}},
        {"no ending", {"no ending"}},           {"\xE9t\xE9\r\n", {"\xE9t\xE9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // Each case rewrites lines.txt, and an ofstream opened without app truncates, so a longer
        // earlier case leaves nothing behind.
        TStreamPtr in = TCStream::OpenFile(folder.write("lines.txt", bytesOf(c.bytes)));
        ASSERT_TRUE(in);
        std::vector<std::string> lines;
        while (!in->Eof()) lines.push_back(in->ReadLine());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(StreamsTest, FileCutInsideAnIntGivesLowBytesThenEnd)
{
    // One whole record, then a level cut after two bytes.
    const Bytes bytes = {0x07, 0, 0, 0, 0x03, 0, 0, 0, 'A', 0x0D, 0x0A, 0x34, 0x12};
    TStreamPtr in = TCStream::OpenFile(folder.write("cut.txt", bytes));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadInt(), 7);
    EXPECT_EQ(in->ReadInt(), 3);
    EXPECT_EQ(in->ReadLine(), "A");
    EXPECT_FALSE(in->Eof());
    // Only 34 12 remain: 0x34 fills the low byte and 0x12 the next, and the missing high bytes
    // count as zero.
    EXPECT_EQ(in->ReadInt(), 0x1234);
    EXPECT_TRUE(in->Eof());
    EXPECT_EQ(in->ReadInt(), 0);
    EXPECT_EQ(in->ReadLine(), "");
    EXPECT_TRUE(in->Eof());
}

TEST_F(StreamsTest, OpenFileGivesNoneWithoutARegularFile)
{
    EXPECT_FALSE(TCStream::OpenFile(folder.path("missing.txt")));
    // An empty name gives the scratch folder's own path, which is not a regular file.
    EXPECT_FALSE(TCStream::OpenFile(folder.path("")));  // the folder itself
    EXPECT_FALSE(TCStream::OpenFile(folder.path("missing.txt"), 0, 0));
    // Opening must not create the file either.
    EXPECT_FALSE(TCStream::OpenFile(folder.path("missing.txt")));
}

TEST_F(StreamsTest, BackslashPathsAreFolders)
{
    const std::string sub = folder.path("sub");
    ASSERT_TRUE(std::filesystem::create_directory(sub));
    ASSERT_EQ(CreateEmptyFile(sub + "\\file.txt"), 1);
    EXPECT_TRUE(std::filesystem::exists(sub + "/file.txt"));
    EXPECT_TRUE(TCStream::OpenFile(sub + "\\file.txt"));
}

TEST_F(StreamsTest, WritingOverALongerFileKeepsItsTail)
{
    const std::string file = folder.write("long.txt", bytesOf("0123456789"));
    TStreamPtr out = TCStream::OpenFile(file, 1, 1);
    ASSERT_TRUE(out);
    // 0x64636261 is stored low byte first as 0x61 0x62 0x63 0x64, the ASCII for "abcd", over the
    // first four bytes; the last six stay because opening does not truncate.
    out->WriteInt(0x64636261);  // "abcd"
    out->Close();
    EXPECT_EQ(folder.read("long.txt"), bytesOf("abcd456789"));
}

TEST_F(StreamsTest, ReadsAndWritesInterleaveAtTheRightPlace)
{
    const std::string file = folder.write("mixed.txt", bytesOf("AAAABBBBCCCC"));
    TStreamPtr io = TCStream::OpenFile(file, 1, 1);
    ASSERT_TRUE(io);
    // 0x41414141 is the four 'A' bytes read as one int.
    EXPECT_EQ(io->ReadInt(), 0x41414141);
    io->WriteInt(0x78787878);  // over the Bs
    EXPECT_FALSE(io->Eof());   // peeks at the Cs without moving
    io->WriteInt(0x79797979);  // over the Cs
    EXPECT_TRUE(io->Eof());
    io->Close();
    EXPECT_EQ(folder.read("mixed.txt"), bytesOf("AAAAxxxxyyyy"));
}

TEST_F(StreamsTest, CreateEmptyFileReplacesWhatWasThere)
{
    const std::string file = folder.write("old.txt", bytesOf("old scores"));
    EXPECT_EQ(CreateEmptyFile(file), 1);
    EXPECT_TRUE(folder.read("old.txt").empty());
    TStreamPtr in = TCStream::OpenFile(file);
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->Eof());

    EXPECT_EQ(CreateEmptyFile(folder.path("no/such/folder.txt")), 0);
}

TEST_F(StreamsTest, ClosedStreamIsHarmless)
{
    TStreamPtr io = TCStream::OpenFile(folder.write("x.txt", bytesOf("1234")));
    ASSERT_TRUE(io);
    // A second Close must have no effect.
    io->Close();
    io->Close();
    EXPECT_TRUE(io->Eof());
    EXPECT_EQ(io->ReadInt(), 0);
    io->WriteLine("ignored");
    EXPECT_EQ(folder.read("x.txt"), bytesOf("1234"));
}

}  // namespace
