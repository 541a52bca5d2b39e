#pragma once
// Typed access to one INI file.
//
// Every read returns 1 when a value was found and 0 when no path is set, the
// section or key is missing or the value is empty (an empty value counts as
// missing); the out argument is then left as it was. Every write returns 1 on
// success and 0 when no path is set or the file cannot be written. Numbers are
// written and read in the C locale whatever the user's locale: integers with
// "%d" and atoi rules (the leading number, 0 when there is none, still a
// success), doubles with a fixed number of decimals and atof rules, list items
// as comma-separated text numbered from 1 ("%d" and "%g").
//
// Without an update in progress each call reads or rewrites the file (a write
// replaces the whole file in one step). Between BeginUpdate and CommitUpdate
// reads and writes work on an image of the file in memory, and CommitUpdate
// replaces the file with the finished image in one step: a save that fails
// part way leaves the old file as it was.

#include <memory>
#include <string>
#include <vector>

namespace kalvix::win {
class CPrivateProfile;
}

class CIniFile
{
public:
    CIniFile();
    explicit CIniFile(const std::string& path);
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_path; }

    // --- reading
    // An empty section lists the section names, an empty key the key names
    // of the section: each name ended by a NUL, one more NUL at the end.
    int ReadString(const std::string& section, const std::string& key, std::string& value) const;
    int ReadInt(const std::string& section, const std::string& key, int& value) const;
    int ReadDouble(const std::string& section, const std::string& key, double& value) const;

    int ReadListItem(const std::string& section, const std::string& key, int index, std::string& item) const;
    int ReadIntListItem(const std::string& section, const std::string& key, int index, int& value) const;
    int ReadDoubleListItem(const std::string& section, const std::string& key, int index, double& value) const;
    int ReadListInt(const std::string& section, const std::string& key, int index, int& value) const
    {
        return ReadIntListItem(section, key, index, value);
    }
    int ReadListDouble(const std::string& section, const std::string& key, int index, double& value) const
    {
        return ReadDoubleListItem(section, key, index, value);
    }
    int GetListItemCount(const std::string& section, const std::string& key) const;
    int ReadList(const std::string& section, const std::string& key, std::vector<std::string>& items) const;

    int GetKeyCount(const std::string& section) const;
    int GetKeyNames(const std::string& section, std::vector<std::string>& names) const;
    int GetKeyName(const std::string& section, int position, std::string& name) const;
    int GetSectionCount() const;
    int GetSectionNames(std::vector<std::string>& names) const;
    int GetSectionName(int position, std::string& name) const;

    // --- writing
    int WriteString(const std::string& section, const std::string& key, const std::string& value);
    int WriteInt(const std::string& section, const std::string& key, const int& value);
    int WriteDouble(const std::string& section, const std::string& key, const double& value, int decimals);
    int WriteListItem(const std::string& section, const std::string& key, int index, const std::string& item);
    int WriteIntListItem(const std::string& section, const std::string& key, int index, const int& value);
    int WriteDoubleListItem(const std::string& section, const std::string& key, int index, const double& value);
    int WriteListInt(const std::string& section, const std::string& key, int index, const int& value)
    {
        return WriteIntListItem(section, key, index, value);
    }
    int WriteListDouble(const std::string& section, const std::string& key, int index, const double& value)
    {
        return WriteDoubleListItem(section, key, index, value);
    }
    // 1 without writing when a section of the name exists (any case).
    int AddSection(const std::string& section);
    // text: "key=value" entries each ended by a NUL, one more NUL at the end.
    int WriteSection(const std::string& section, const std::string& text);
    // Act only on a section or key written in exactly that case in the file.
    int DeleteSection(const std::string& section);
    int DeleteKey(const std::string& section, const std::string& key);

    // --- whole-file updates
    // Starts an update on an image of the file; 0 when no path is set or the
    // file exists but cannot be read (nothing is then changed).
    int BeginUpdate();
    // Replaces the file with the image; 0 (file untouched) when that fails.
    // Also 0, after the file was written, when a write of the update was
    // refused (a value that would break the file's lines).
    int CommitUpdate();
    // Drops the image; the file is not touched.
    void CancelUpdate();
    bool IsUpdating() const { return m_update != nullptr; }

    // --- list strings
    static int GetListItem(const std::string& list, int index, std::string& item);
    static int CountListItems(const std::string& list);

    // C-locale number text, as the file holds it.
    static std::string FormatInt(int value);
    static std::string FormatFixed(double value, int decimals);
    static std::string FormatGeneral(double value);
    static int ParseInt(const std::string& text);       // atoi rules
    static double ParseDouble(const std::string& text); // atof rules

private:
    // The image to work on: the update's, or one read from the file now.
    const kalvix::win::CPrivateProfile& Image(std::unique_ptr<kalvix::win::CPrivateProfile>& holder) const;
    int Store(const std::string& section, const std::string& key, const std::string& value);

    std::string m_path;
    std::unique_ptr<kalvix::win::CPrivateProfile> m_update;
    bool m_updateRefusedWrite = false;
};
