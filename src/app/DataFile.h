#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The program's one shared stream for small binary data files in the data folder ("Source/").
// Values are 32-bit little-endian; wide strings are a 32-bit count of UTF-16 code units followed
// by the units. Once an operation fails (end of file, missing file), every later operation on the
// stream does nothing, so a reader can issue its whole sequence and check the state at the end.
// Only one data file is open at a time; main thread only.

enum class DataFileMode { Read, Write };

// Closes any open stream, then opens "Source/<name>". Returns whether the new stream is good.
// Reading opens regular files only, and neither mode waits on a named pipe: such a file gives a
// failed stream at once.
bool OpenDataFile(const std::string& name, DataFileMode mode);
// Same, with the name narrowed by keeping the low byte of each code unit.
bool OpenDataFile(const std::u16string& name, DataFileMode mode);
// Closes and destroys the stream, if any.
void CloseDataFile();
// Whether a stream exists and no operation on it has failed.
bool DataFileGood();
// Flushes written bytes and asks the system to put them on disk; false when the stream is bad or
// either step failed. Used before a file replaces another one.
bool SyncDataFile();

void WriteInt32(std::int32_t value);
void WriteFloat32(float value);
void WriteString(const std::u16string& value);

// Reads leave their destination unchanged when the stream is bad or the bytes are not there.
void ReadInt32(std::int32_t& destination);
void ReadFloat32(float& destination);
void ReadString(std::u16string& destination);
void ReadByte(unsigned char& destination);
// Reads exactly count bytes; on a short read the stream fails and the destination is unchanged.
void ReadBytes(void* destination, std::size_t count);
