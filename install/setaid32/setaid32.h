/* libsetaid32: the installation helper library. Plain C functions for
 * installation scripts and the main program: hexadecimal text, 32-bit bit
 * operations, the drive type of a path, the network source of a mounted
 * path, INI values and sections, language identifiers, a language pack's
 * texts and the installed copy of the suite.
 *
 * Texts handed out through a char** are the caller's: release them with
 * SetaidFree. Buffers the caller passes must be large enough: 260
 * characters for paths, twice the byte count plus one for hexadecimal text. */
#ifndef KALVIX_SETAID32_H
#define KALVIX_SETAID32_H

#ifdef __cplusplus
extern "C" {
#endif

#define SETAID_EXPORT __attribute__((visibility("default")))

SETAID_EXPORT int BinToHex(const unsigned char* bytes, char* text, int count);
SETAID_EXPORT int HexToBin(const char* text, unsigned char* bytes);
/* The text of a string id from a language pack's strings.tsv (read as data). */
SETAID_EXPORT int GetResourceString(int id, const char* packPath, char** text);
SETAID_EXPORT int GetIniSection(const char* iniPath, const char* section, char** text, int withKeys);
SETAID_EXPORT int GetIniSectionMasked(const char* iniPath, const char* section, const char* keyPrefix, char** text,
                                      int withKeys);
SETAID_EXPORT int GetLangID(int letter, int* identifier);
SETAID_EXPORT int GetNTLangID(const char* code, int* identifier);
SETAID_EXPORT int ReadIniString(const char* iniPath, const char* section, const char* key, char* value);
/* The product file "Specmark.ini" of an installation folder: [Product]
 * Code=<one letter>, Version=<major version first>. */
SETAID_EXPORT int GetInstalled(const char* folder, char* productCode, char* majorVersion);
SETAID_EXPORT int FindInstalled(char* folder, const char* productCodes, const char* version);
SETAID_EXPORT int VtlGetDriveType(const char* path, char* typeLetter);
SETAID_EXPORT int VtlFnGetDriveType(const char* path);
SETAID_EXPORT int LongANDLong(int a, int b);
SETAID_EXPORT int LongORLong(int a, int b);
SETAID_EXPORT int LongXORLong(int a, int b);
SETAID_EXPORT int LongSHLLong(int value, int count);
SETAID_EXPORT int LongSHRLong(int value, int count);
SETAID_EXPORT int LongToHex(int value, char* text);
/* A path on a network mount: the mount's source, then the rest of the path. */
SETAID_EXPORT int GetUNCFromLocalPath(const char* path, char* uncPath);
SETAID_EXPORT void SetaidFree(char* text);
/* Where GetUNCFromLocalPath reads the mount table (null: /proc/self/mounts). */
SETAID_EXPORT void SetaidSetMountTable(const char* path);

#ifdef __cplusplus
}
#endif

#endif
