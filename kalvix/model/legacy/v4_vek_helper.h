// The small rules of version-4 run files (flat binary records, read only):
// byte order, checked length words, the coding of temperatures, dates and
// durations, the file kind told by the file name, file names made from run
// names, and the names of device, record and sub-record codes.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

#include <cstdint>

class CFile;

class CV4VekHelper
{
public:
    // Legacy file kinds, told by the first three letters of the file name.
    enum FileKind
    {
        kindNone = 0,
        kindRun = 1,
        kindSetup = 2,
        kindIdealCurve = 3,
        kindToleranceCurve = 4,
    };

    // The part after the last backslash (or slash, for a local path); the
    // whole path when it holds neither.
    static CString GetFileName(const char* path);
    static int GetFileKind(const char* path);

    static int32_t ReadBigEndian32(const unsigned char* bytes, int offset);
    static unsigned ReadBigEndian16(const unsigned char* bytes, int offset);
    static unsigned ReadLittleEndian16(const unsigned char* bytes, int offset);
    static void WriteBigEndian32(unsigned char* bytes, int offset, int32_t value);

    // Two bytes, big-endian; 0 on a short read (value untouched).
    static int ReadWord(CFile& file, unsigned& value);
    // Three bytes whose sum is 0 modulo 256. 0 on a short read (flag clear)
    // or on a bad check byte (flag set); the value is untouched then.
    int ReadCheckedWord(CFile& file, unsigned& value);
    bool HasCheckError() const { return m_nCheckError != 0; }

    // (raw - 2000) / 10 degrees; readings from 65529 up stay as they are.
    static CDegreesC DecodeTemperature(double raw);
    // Seconds since 1970 (UTC) with the year rebuilt from its last two
    // digits (50-99 → 19xx, 00-49 → 20xx); invalid for a negative count.
    static COleDateTime DateFromSeconds(int32_t seconds);
    // Day of month - 1 plus the time of day of the same breakdown.
    static COleDateTimeSpan SpanFromSeconds(int32_t seconds);
    // The seven-character date code (month letter, year, day, hour,
    // minutes); 1 January 1950 00:00 when it does not form a date.
    static COleDateTime DateFromCode(const char* text);
    static CString MakeValidFileName(const char* text);
    // A file a legacy run names (overlay, curves, notes picture) is opened
    // only when it is a regular file: never a device, pipe or folder.
    static bool IsRegularFile(const char* path);

    static CString GetDeviceTypeName(int code);
    static CString GetRecordTypeName(int type);
    static CString GetRecordName(int type, int subCode);

private:
    int m_nCheckError = 0;
};
