// GIF, JPEG and PNG pictures as DIBs (giflib, libjpeg, libpng).
//
// Readers take the whole file image in memory and return a new DIB in the
// packed layout of dib.h, or null for anything they cannot decode:
//  - GIF: the first image as an 8-bit DIB with the file's colour table;
//  - JPEG: a 24-bit DIB (8-bit with a grey table for grey-scale files) with
//    the file's resolution;
//  - PNG: a 24-bit DIB stored top-down (negative height), text chunks into
//    the text list when one is given.
#pragma once

#include "kalvix/foundation/pictures/dib.h"

bool IsGifBuffer(const uint8_t* data, size_t size);
bool IsJpegBuffer(const uint8_t* data, size_t size);
bool IsPngBuffer(const uint8_t* data, size_t size);

HDIB ReadGifBuffer(const uint8_t* data, size_t size);
HDIB ReadJpegBuffer(const uint8_t* data, size_t size);
HDIB ReadPngBuffer(const uint8_t* data, size_t size, CPngTextList* texts);

// Writes a DIB (any depth the converters handle) as a PNG file with the text
// chunks of the list; through a temporary file renamed over the target.
// Returns 1, or 0 when the DIB is invalid or the file cannot be written.
int WritePngFile(const char* path, HDIB dib, const CPngTextList* texts);
// Encodes into memory; empty on failure.
std::vector<uint8_t> EncodePng(HDIB dib, const CPngTextList* texts);
