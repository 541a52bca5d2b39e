// Reading and writing picture files (BMP, GIF, JPEG, PNG with its text
// chunks) as device-independent bitmaps.
//
// A picture is looked up only where it is named: a regular file at an
// absolute path, or, for a relative name, in the picture folders the program
// configured (the run's folder, the program's picture folders), in order,
// without climbing out of them. Nothing searches the current directory or any
// other system path.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "platform/afx/afxstring.h"

#include <vector>

// Longest picture path accepted, in characters.
inline constexpr int kMaxPictureFilePath = 128;
// Text id of the message that a picture path is too long.
inline constexpr UINT IDS_PICTURE_PATH_TOO_LONG = 24478;

// The folders a bare picture name is looked up in (replaces the list).
void SetPictureFolders(const std::vector<CString>& folders);
std::vector<CString> GetPictureFolders();

// Where messages of these functions go (the user interface registers a
// message box showing the text id); none by default.
using FileMessageHandler = void (*)(UINT stringId);
void SetFileMessageHandler(FileMessageHandler handler);
// Passes the id to the registered handler, if any.
void ReportFileMessage(UINT stringId);

// The local path of the regular file a picture path names (see above), or
// an empty string when there is none.
CString ResolvePictureFile(const char* path);

// A new picture read from the file (owned by the caller), with the file's
// text entries when a list is given; null when the file cannot be read or
// the path is longer than kMaxPictureFilePath (then, with bMessages, the
// message IDS_PICTURE_PATH_TOO_LONG is reported).
HDIB LoadBitmapFile(const char* path, CPngTextList* pTexts, BOOL bMessages);
// Writes the picture as a 24-bit PNG file with the text entries as text
// chunks; 1 on success, 0 otherwise (the file that was there is kept).
int SaveBitmapFile(const char* path, HDIB dib, const CPngTextList* pTexts);

// The same picture as a 24-bit DIB with rows from the bottom up; null when
// the block is not a picture these functions read.
HDIB MakeDib24(HDIB dib);
