#pragma once

#include <string>

// Points the error log at a fresh file for one test and reads it back.
class TestLog {
public:
    // Deletes the file and makes ErrorLog write there.
    explicit TestLog(std::string path = "TestErrorLog.txt");
    // Everything logged since construction.
    std::string Contents() const;
    bool Contains(const std::string& text) const;
    // Number of non-banner lines logged.
    int LineCount() const;

private:
    std::string path;
};
