/*
 * Appends time-stamped lines to a text file, opening and closing it on each call. The path and the
 * clock live in function-local statics, built on first use, so logging works even during static
 * initialisation elsewhere. The test hooks replace them through the returned references.
 */
#include "app/ErrorLog.h"

#include <cstdio>
#include <utility>

#include "app/WideString.h"

namespace {

std::string& LogPath() {
    static std::string path = "ErrorLog.txt";
    return path;
}

std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    return clock;
}

bool bannerWritten = false;

std::string Format(const char* format, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[81] = {};
    std::strftime(buffer, sizeof(buffer), format, &local);
    return buffer;
}

}  // namespace

void ErrorLog::Log(const std::string& message) {
    std::FILE* file = std::fopen(LogPath().c_str(), "a");
    // Read once, so the banner and the line below it show the same moment.
    std::time_t now = Clock()();
    if (file == nullptr) {
        // The message is lost; the banner stays due for the next call that can open the file.
        return;
    }
    if (!bannerWritten) {
        bannerWritten = true;
        const std::string rule(56, '=');
        std::string banner =
            "\n" + rule + "\nLogging started @ " + Format("%x %X", now) + "\n" + rule + "\n";
        std::fputs(banner.c_str(), file);
    }
    // The separator is the single byte 0xBB, not a UTF-8 sequence.
    std::string line = Format("%X", now) + " \xBB " + message + "\n";
    // Written by length, so a zero byte inside the message does not cut the line short.
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void ErrorLog::Log(const std::u16string& message) {
    Log(Narrow(message));
}

void ErrorLog::SetPathForTesting(std::string path) {
    LogPath() = std::move(path);
}

void ErrorLog::SetClockForTesting(std::function<std::time_t()> clock) {
    Clock() = std::move(clock);
}

void ErrorLog::ResetBannerForTesting() {
    bannerWritten = false;
}
