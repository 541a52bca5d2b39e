#pragma once
// Private-profile (INI) files with the rules the Windows functions follow:
// sections and keys are found without regard to case, the first section and
// the first key of a name win, values are trimmed of blanks and a pair of
// matching quotes around a value is taken off on read. Names, values and
// file names are the program's text (Windows-1252); the file is UTF-8 on
// disk, and an older file in Windows-1252 (bytes that are not UTF-8) is read
// too. A value with a character the program cannot hold reads as missing
// and stays in the file unchanged.
//
// Every change rewrites the whole file: the new text goes to a temporary file
// in the same folder, is flushed and renamed over the old one, so a failure
// at any point leaves the file that was there untouched.

#include <string>
#include <vector>

namespace kalvix::win {

// ---------------------------------------------------------------------------
// The Windows-style calls (narrow characters). Sizes count characters.

// Value of a key, or the NUL-separated names of the sections (section null)
// or of the keys of a section (key null), list ended by one more NUL. Copies
// at most size - 1 characters and returns the number copied (0 when nothing
// was found, the value is empty or the file is missing). When nothing is
// found the default (trailing blanks removed) is copied instead.
unsigned long GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      unsigned long size, const char* fileName);

// Writes key=value (value null deletes the key, key null deletes the section),
// creating the file and the section as needed. Nonzero on success.
int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// Replaces every entry of a section by the entries of text ("key=value" items
// each ended by a NUL, one more NUL at the end); creates the section when it
// is missing. Nonzero on success.
int WritePrivateProfileSection(const char* section, const char* text, const char* fileName);

// ---------------------------------------------------------------------------
// An image of one INI file in memory, for reading many keys or building a
// whole new file before it replaces the old one in one step.

class CPrivateProfile
{
public:
    CPrivateProfile() = default;

    // Reads the file. A missing file gives an empty image and true; false
    // when the file exists but cannot be read (the image is then empty).
    bool Load(const std::string& fileName);
    // The file's bytes (UTF-8; Windows-1252 when they are not UTF-8), and the
    // image as it is written (UTF-8).
    void SetText(const std::string& bytes);
    std::string GetText() const;

    // Value of the key with the read rules above; false when the section or
    // key is missing (an empty value is found and returned empty).
    bool Find(const std::string& section, const std::string& key, std::string& value) const;
    bool HasSection(const std::string& section) const;
    // Names as written in the file, in file order.
    std::vector<std::string> GetSectionNames() const;
    std::vector<std::string> GetKeyNames(const std::string& section) const;

    // A line break in a name or value, a "]" in a section name or an "=" in
    // a key would change the file's structure: such a write is refused.
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& section, const std::string& key);
    bool DeleteSection(const std::string& section);
    // Entries are "key=value" lines.
    void ReplaceSection(const std::string& section, const std::vector<std::string>& entries);

    // Writes the image to the file in one step (temporary file and rename).
    // Fails, leaving the file as it was, when the file is read-only, the
    // folder cannot take the temporary file or a write fails.
    bool Save(const std::string& fileName) const;

private:
    // Index of the header line of the first section of that name, -1 if none.
    int FindSection(const std::string& section) const;
    // Lines of a section's body: [first, end).
    void SectionBody(int header, int& first, int& end) const;
    int FindKeyLine(int header, const std::string& key) const;

    std::vector<std::string> m_lines;  // without line ends
    bool m_crlf = true;                // line end used when the file is written
};

// What happens when a settings file is opened for reading.
enum class ProfileOpenResult
{
    ok,
    missing,           // no such file
    sharingViolation,  // another process holds the file locked
    failed,            // any other reason (no access, a folder, ...)
};

// Opens the file for reading and closes it at once.
ProfileOpenResult ProbeProfileFile(const std::string& fileName);

// Holds an exclusive lock on a file (as another program writing it would),
// so that ProbeProfileFile reports a sharing violation. For tests and for
// code that must keep others out while it works on a file.
class CProfileFileLock
{
public:
    explicit CProfileFileLock(const std::string& fileName);
    ~CProfileFileLock();
    CProfileFileLock(const CProfileFileLock&) = delete;
    CProfileFileLock& operator=(const CProfileFileLock&) = delete;
    bool IsLocked() const { return m_fd >= 0; }
    void Release();

private:
    int m_fd = -1;
};

}  // namespace kalvix::win
