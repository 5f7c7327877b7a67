/*
 * Compares the log file with the exact text expected from each call: a banner once per run, then
 * one time-stamped line per message. The path, the clock and the banner flag belong to ErrorLog
 * itself and outlive a test, so the fixture sets all three beforehand and restores the path and
 * the clock afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ErrorLog.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stamps show local time, so the zone is fixed to make 14:05:09 hold on every machine;
        // tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        path = ::testing::TempDir() + "ErrorLogTest.txt";
        std::remove(path.c_str());
        ErrorLog::SetPathForTesting(path);
        ErrorLog::ResetBannerForTesting();
        // 17 December 2026, 14:05:09 UTC.
        ErrorLog::SetClockForTesting([] { return static_cast<std::time_t>(1797516309); });
    }
    void TearDown() override {
        ErrorLog::SetPathForTesting("ErrorLog.txt");
        ErrorLog::SetClockForTesting([] { return std::time(nullptr); });
        std::remove(path.c_str());
    }
    std::string path;
};

TEST_F(ErrorLogTest, FirstLineOfARunComesAfterTheBannerAndLaterLinesStandAlone) {
    {
        std::ofstream earlier(path, std::ios::binary);
        earlier << "earlier run\n";
    }
    ErrorLog::Log(std::string("Graphics Engine - Couldn't set viewport"));
    ErrorLog::Log(std::string("second"));

    const std::string rule(56, '=');
    // The text already in the file must survive, with a blank line between it and the banner. \xBB
    // is one byte, and the space after it also ends the hex escape.
    const std::string expected =
        "earlier run\n"
        "\n" +
        rule + "\nLogging started @ 12/17/26 14:05:09\n" + rule +
        "\n"
        "14:05:09 \xBB Graphics Engine - Couldn't set viewport\n"
        "14:05:09 \xBB second\n";
    EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(ErrorLogTest, WideMessagesKeepTheLowByteOfEachUnit) {
    ErrorLog::Log(std::string("x"));
    std::remove(path.c_str());  // the banner is written once per run, even for a new file
    // U+0141 keeps only its low byte 0x41, which is the letter A.
    ErrorLog::Log(std::u16string(u"Name \u0141ukasz"));
    EXPECT_EQ(ReadAll(path), "14:05:09 \xBB Name Aukasz\n");
}

TEST_F(ErrorLogTest, UnopenableFileLosesTheMessageAndKeepsTheBannerDue) {
    // The folder does not exist, so the open fails. That attempt must not count as having written
    // the banner, or the next log would lack it.
    ErrorLog::SetPathForTesting(::testing::TempDir() + "no-such-dir/ErrorLog.txt");
    ErrorLog::Log(std::string("lost"));
    ErrorLog::SetPathForTesting(path);
    ErrorLog::Log(std::string("kept"));
    const std::string log = ReadAll(path);
    EXPECT_NE(log.find("Logging started @"), std::string::npos);
    EXPECT_EQ(log.find("lost"), std::string::npos);
    EXPECT_NE(log.find("kept"), std::string::npos);
}

}  // namespace
