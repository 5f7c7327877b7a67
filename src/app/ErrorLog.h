#pragma once

#include <ctime>
#include <functional>
#include <string>

// Appends error lines to "ErrorLog.txt" in the working directory. Every call opens, writes one
// time-stamped line and closes the file, so the log is complete even if the program dies right
// after. The first line of a run is preceded by a banner with the date and time.
class ErrorLog {
public:
    // Appends one line; the banner comes first when none was written yet in this run.
    static void Log(const std::string& message);
    // Same, with the message narrowed by keeping the low byte of each UTF-16 code unit.
    static void Log(const std::u16string& message);

    // Test hooks: the file written, the clock read, and the per-run banner flag.
    static void SetPathForTesting(std::string path);
    static void SetClockForTesting(std::function<std::time_t()> clock);
    static void ResetBannerForTesting();
};
