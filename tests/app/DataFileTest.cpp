/*
 * Pins the byte layout of data files and the outcome of short, missing, damaged or unsuitable
 * input. Test files are prepared and inspected with standard streams, so the functions are
 * compared with raw bytes and not with each other. The open file is state shared by the whole
 * process, which is why the fixture closes it after each test, along with restoring the working
 * directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/DataFile.h"
#include "support/FifoGuard.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh working directory with its own data folder.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldDir = fs::current_path();
        // The process id keeps test processes that run at the same time out of each other's
        // folders. OpenDataFile takes bare names and finds them under Source in the working
        // directory, so that folder must exist first.
        dir = fs::path(::testing::TempDir()) / ("datafile-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Source");
        fs::current_path(dir);
    }
    void TearDown() override {
        CloseDataFile();
        // Leaves the folder before deleting it, so the process does not keep a working directory
        // that is gone.
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }
    static std::string Bytes(const std::string& name) {
        std::ifstream in("Source/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream out("Source/" + name, std::ios::binary);
        out << bytes;
    }
    fs::path oldDir;
    fs::path dir;
};

TEST_F(DataFileTest, WritesLittleEndianValuesAndCountedStrings) {
    ASSERT_TRUE(OpenDataFile(std::string("out.bin"), DataFileMode::Write));
    WriteString(u"abc");
    WriteString(u"");
    WriteInt32(-2);
    WriteFloat32(1.0f);
    CloseDataFile();
    // The explicit length is needed because the literal holds zero bytes and would otherwise end
    // after the first \x03. It adds up as 4 + 6 for the count and units of "abc", 4 for the empty
    // string's count, 4 for -2 and 4 for 1.0f (0x3F800000, low byte first).
    const std::string expected(
        "\x03\0\0\0a\0b\0c\0"
        "\0\0\0\0"
        "\xFE\xFF\xFF\xFF"
        "\x00\x00\x80\x3F",
        22);
    EXPECT_EQ(Bytes("out.bin"), expected);
}

TEST_F(DataFileTest, ReadsPastTheEndLeaveDestinationsUnchanged) {
    // Ten bytes: the integer 7, a count of 2, and a single two-byte unit. The string read
    // therefore fails halfway, and the integer read after it must leave 99 in place. What text
    // holds by then is not checked.
    WriteBytes("in.bin", std::string("\x07\0\0\0\x02\0\0\0h\0", 10));
    ASSERT_TRUE(OpenDataFile(std::u16string(u"in.bin"), DataFileMode::Read));
    std::int32_t first = 0, second = 99;
    std::u16string text = u"old";
    ReadInt32(first);
    ReadString(text);  // count 2, but only one unit is there
    ReadInt32(second);
    EXPECT_EQ(first, 7);
    EXPECT_FALSE(DataFileGood());
    EXPECT_EQ(second, 99);
    CloseDataFile();
}

TEST_F(DataFileTest, StringWhoseCountCannotBeReadIsUnchanged) {
    // Two bytes are too few for the four-byte count, so the read fails before it touches the
    // string.
    WriteBytes("short.bin", std::string("\x01\0", 2));
    ASSERT_TRUE(OpenDataFile(std::string("short.bin"), DataFileMode::Read));
    std::u16string text = u"keep";
    ReadString(text);
    EXPECT_EQ(text, u"keep");
}

TEST_F(DataFileTest, OpeningASecondFileClosesTheFirstAndReadsFromTheSecond) {
    WriteBytes("a.bin", std::string("\x01\0\0\0", 4));
    WriteBytes("b.bin", std::string("\x02\0\0\0", 4));
    ASSERT_TRUE(OpenDataFile(std::string("a.bin"), DataFileMode::Read));
    // There is deliberately no CloseDataFile between the two opens; reading 2 and not 1 shows
    // which file is current.
    ASSERT_TRUE(OpenDataFile(std::string("b.bin"), DataFileMode::Read));
    std::int32_t value = 0;
    ReadInt32(value);
    EXPECT_EQ(value, 2);
}

TEST_F(DataFileTest, MissingFileFailsEveryOperation) {
    EXPECT_FALSE(OpenDataFile(std::string("missing.bin"), DataFileMode::Read));
    std::int32_t value = 5;
    ReadInt32(value);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(SyncDataFile());
    CloseDataFile();
    // Closing does not bring the good state back after a failed open.
    EXPECT_FALSE(DataFileGood());
}

TEST_F(DataFileTest, HugeDamagedCountFailsWithoutAllocatingIt) {
    // The count is 0x7FFFFFFF, about 4 GB of two-byte units, while one unit follows. The string
    // may keep that unit but must not be sized from the count.
    WriteBytes("damaged.bin", std::string("\xFF\xFF\xFF\x7F"
                                          "a\0",
                                          6));
    ASSERT_TRUE(OpenDataFile(std::string("damaged.bin"), DataFileMode::Read));
    std::u16string text;
    ReadString(text);
    EXPECT_FALSE(DataFileGood());
    EXPECT_LE(text.size(), 1u);
}

TEST_F(DataFileTest, NamedPipeOrFolderFailsAtOnceInsteadOfWaiting) {
    for (const DataFileMode mode : {DataFileMode::Read, DataFileMode::Write}) {
        SCOPED_TRACE(mode == DataFileMode::Read ? "read" : "write");
        // Opening a pipe with no process at the other end normally blocks, in either mode. Finish
        // tells whether the open waited.
        FifoGuard pipe("Source/pipe.bin");
        ASSERT_TRUE(pipe.Created());
        EXPECT_FALSE(OpenDataFile(std::string("pipe.bin"), mode));
        EXPECT_FALSE(DataFileGood());
        CloseDataFile();
        EXPECT_FALSE(pipe.Finish()) << "the open waited on the named pipe";
        fs::remove("Source/pipe.bin");
    }
    fs::create_directory("Source/folder.bin");
    EXPECT_FALSE(OpenDataFile(std::string("folder.bin"), DataFileMode::Read));
    EXPECT_FALSE(DataFileGood());
}

}  // namespace
