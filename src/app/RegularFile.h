#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Opening the game's data files without ever waiting on them. A named pipe (or a device) put in
// place of a data file would otherwise stop the game inside the open call until some other
// program came along to feed or drain it.

// Opens path for reading as raw bytes if it is a regular file (links followed); anything else
// (missing, a named pipe, a device, a folder) gives null at once.
std::FILE* OpenRegularFileForReading(const std::string& path);

// Reads the whole of an open file into bytes (from its start). False on a stream error.
bool ReadWholeFile(std::FILE* file, std::vector<unsigned char>& bytes);

// Opens path for writing as raw bytes, creating or truncating it, without waiting: a named pipe
// nobody reads gives null at once instead of blocking until a reader comes.
std::FILE* OpenFileForWriting(const std::string& path);
