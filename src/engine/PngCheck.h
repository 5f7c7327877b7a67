#pragma once

#include <cstddef>

// Checks the chunk structure of a PNG file held in memory: the 8-byte signature, every chunk
// (length, type, data, CRC) lying wholly inside the buffer, IHDR first and an IEND chunk. The image
// library can hang for ever on some cut-off files, so no buffer reaches it without passing this
// check. The chunk contents (and CRCs) are left to the decoder.
bool IsStructurallyValidPng(const unsigned char* data, std::size_t size);
