/*
 * Gives typed access to the sections, keys and comma-separated lists of one INI file. The typed,
 * list and name reads all come down to ReadString, which searches the parsed file that Image
 * supplies: the pending update's copy, or one loaded for that call alone. Value writes pass
 * through Store, while section writes and deletions choose between copy and file themselves.
 * m_update is the switch: BeginUpdate sets it, and CommitUpdate, CancelUpdate and SetPath clear
 * it. Outside an update every read loads the file again, so long runs of calls belong inside one.
 */
#include "kalvix/foundation/ini_file.h"

#include "kalvix/foundation/foundation_internal.h"
#include "platform/win/private_profile.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>

using kalvix::win::CPrivateProfile;

namespace {

// Buffer sizes of the reads: a value is cut to 32767 characters, a name list
// to what fits into 32765 characters with its closing NULs.
constexpr size_t kValueBuffer = 32768;
constexpr size_t kNameListBuffer = 32765;

// Joins names into the NUL-separated form that SplitNameList takes apart. The 2 in the size test
// covers the name's own NUL and the closing one, so a name is taken whole or not at all, and the
// first that does not fit ends the list. No names give an empty string, without a closing NUL,
// which ReadString reports as nothing found.
std::string NameList(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
    {
        if (out.size() + n.size() + 2 > kNameListBuffer)
            break;
        out += n;
        out += '\0';
    }
    if (out.empty())
        return out;
    out += '\0';
    return out;
}

// Stops at the first empty entry, which is the closing NUL: a, NUL, bc, NUL, NUL gives "a" and
// "bc". A last entry without its NUL is still taken.
std::vector<std::string> SplitNameList(const std::string& list)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < list.size())
    {
        size_t nul = list.find('\0', start);
        if (nul == std::string::npos)
            nul = list.size();
        if (nul == start)
            break;
        names.push_back(list.substr(start, nul - start));
        start = nul + 1;
    }
    return names;
}

} // namespace

CIniFile::CIniFile() = default;

CIniFile::CIniFile(const std::string& path) : m_path(path)
{
}

// Defined here because destroying m_update needs the complete CPrivateProfile, which the header
// only declares. An update still pending is dropped unsaved.
CIniFile::~CIniFile() = default;

void CIniFile::SetPath(const std::string& path)
{
    // A pending image holds the old file's contents; if it were kept, CommitUpdate would save it
    // under the new path.
    m_update.reset();
    m_path = path;
}

const CPrivateProfile& CIniFile::Image(std::unique_ptr<CPrivateProfile>& holder) const
{
    // During an update the holder stays empty and the pending image is returned, so reads see
    // writes not yet committed. Otherwise the holder owns the loaded image, and the reference is
    // valid only as long as the caller keeps the holder.
    if (m_update)
        return *m_update;
    holder = std::make_unique<CPrivateProfile>();
    holder->Load(m_path);
    return *holder;
}

// ---------------------------------------------------------------------------
// Reading

int CIniFile::ReadString(const std::string& section, const std::string& key, std::string& value) const
{
    if (m_path.empty())
        return 0;
    std::unique_ptr<CPrivateProfile> holder;
    const CPrivateProfile& image = Image(holder);
    if (section.empty())
    {
        std::string list = NameList(image.GetSectionNames());
        if (list.empty())
            return 0;
        value = list;
        return 1;
    }
    if (key.empty())
    {
        std::string list = NameList(image.GetKeyNames(section));
        if (list.empty())
            return 0;
        value = list;
        return 1;
    }
    std::string found;
    // The result goes through a local, so the caller's value stays untouched when the key is
    // missing or its value empty.
    if (!image.Find(section, key, found) || found.empty())
        return 0;
    if (found.size() > kValueBuffer - 1)
        found.resize(kValueBuffer - 1);
    value = found;
    return 1;
}

int CIniFile::ReadInt(const std::string& section, const std::string& key, int& value) const
{
    std::string text;
    if (!ReadString(section, key, text))
        return 0;
    // Text without a leading number still counts as found: "abc" gives 0 and a return of 1, while
    // "12 mm" gives 12.
    value = ParseInt(text);
    return 1;
}

int CIniFile::ReadDouble(const std::string& section, const std::string& key, double& value) const
{
    std::string text;
    if (!ReadString(section, key, text))
        return 0;
    value = ParseDouble(text);
    return 1;
}

int CIniFile::ReadListItem(const std::string& section, const std::string& key, int index, std::string& item) const
{
    if (index <= 0)
        return 0;
    std::string text;
    if (!ReadString(section, key, text))
        return 0;
    // An index past the last item returns 0 here. An empty item in the middle is found, so
    // ReadIntListItem on item 2 of "5,,7" succeeds with 0.
    return GetListItem(text, index, item);
}

int CIniFile::ReadIntListItem(const std::string& section, const std::string& key, int index, int& value) const
{
    std::string item;
    if (!ReadListItem(section, key, index, item))
        return 0;
    value = ParseInt(item);
    return 1;
}

int CIniFile::ReadDoubleListItem(const std::string& section, const std::string& key, int index, double& value) const
{
    std::string item;
    if (!ReadListItem(section, key, index, item))
        return 0;
    value = ParseDouble(item);
    return 1;
}

int CIniFile::GetListItemCount(const std::string& section, const std::string& key) const
{
    std::string text;
    if (!ReadString(section, key, text))
        return 0;
    return CountListItems(text);
}

int CIniFile::ReadList(const std::string& section, const std::string& key, std::vector<std::string>& items) const
{
    std::string text;
    if (!ReadString(section, key, text))
        return 0;
    // The text is not empty here, so there is at least one item. Items are appended and the vector
    // is not cleared first; empty items are kept, so that positions still match the list.
    const int n = CountListItems(text);
    for (int i = 1; i <= n; ++i)
    {
        std::string item;
        GetListItem(text, i, item);
        items.push_back(item);
    }
    return 1;
}

int CIniFile::GetKeyCount(const std::string& section) const
{
    std::vector<std::string> names;
    return GetKeyNames(section, names);
}

int CIniFile::GetKeyNames(const std::string& section, std::vector<std::string>& names) const
{
    if (section.empty())
        return 0;
    std::string list;
    if (!ReadString(section, "", list))
        return 0;
    // The names are added behind those the caller already has, but the result counts only the ones
    // found now.
    std::vector<std::string> found = SplitNameList(list);
    names.insert(names.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

// Positions run from 1 to the key count. Each call builds the whole name list anew, so a loop over
// all keys is cheaper with one GetKeyNames.
int CIniFile::GetKeyName(const std::string& section, int position, std::string& name) const
{
    std::vector<std::string> names;
    const int n = GetKeyNames(section, names);
    if (position <= 0 || position > n)
        return 0;
    name = names[position - 1];
    return 1;
}

int CIniFile::GetSectionCount() const
{
    std::vector<std::string> names;
    return GetSectionNames(names);
}

int CIniFile::GetSectionNames(std::vector<std::string>& names) const
{
    std::string list;
    if (!ReadString("", "", list))
        return 0;
    std::vector<std::string> found = SplitNameList(list);
    names.insert(names.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

int CIniFile::GetSectionName(int position, std::string& name) const
{
    std::vector<std::string> names;
    const int n = GetSectionNames(names);
    if (position <= 0 || position > n)
        return 0;
    name = names[position - 1];
    return 1;
}

// ---------------------------------------------------------------------------
// Writing

int CIniFile::Store(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_path.empty() || section.empty() || key.empty())
        return 0;
    // Within an update the value goes only into the image. A refusal is also remembered in
    // m_updateRefusedWrite, so CommitUpdate can report it even if the caller ignored this 0.
    if (m_update)
    {
        if (m_update->SetValue(section, key, value))
            return 1;
        m_updateRefusedWrite = true;
        return 0;
    }
    return kalvix::win::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), m_path.c_str()) ? 1 : 0;
}

int CIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    return Store(section, key, value);
}

int CIniFile::WriteInt(const std::string& section, const std::string& key, const int& value)
{
    return Store(section, key, FormatInt(value));
}

int CIniFile::WriteDouble(const std::string& section, const std::string& key, const double& value, int decimals)
{
    return Store(section, key, FormatFixed(value, decimals));
}

// Replaces one item, or appends one when index is just past the end; a larger index would leave a
// gap and returns 0. With "a,b,c", index 2 and item "x" store "a,x,c", and index 4 stores
// "a,b,c,x". The item is not checked for commas, so "x,y" becomes two items.
int CIniFile::WriteListItem(const std::string& section, const std::string& key, int index, const std::string& item)
{
    if (index <= 0 || m_path.empty())
        return 0;
    std::string current;
    if (!ReadString(section, key, current))
    {
        // A missing key and an empty value look the same here, and either way the list can only
        // begin with item 1.
        if (index != 1)
            return 0;
        return Store(section, key, item);
    }
    const int n = CountListItems(current);
    if (index > n + 1)
        return 0;
    if (index == n + 1)
        return Store(section, key, current + "," + item);
    // Replace item number index alone; every other character stays.
    size_t start = 0;
    // Each find succeeds because index is at most n, so n - 1 commas exist. For index 2 of "a,b,c"
    // start becomes 2 and end 3, just the "b".
    for (int i = 1; i < index; ++i)
        start = current.find(',', start) + 1;
    size_t end = current.find(',', start);
    if (end == std::string::npos)
        end = current.size();
    current.replace(start, end - start, item);
    return Store(section, key, current);
}

int CIniFile::WriteIntListItem(const std::string& section, const std::string& key, int index, const int& value)
{
    return WriteListItem(section, key, index, FormatInt(value));
}

int CIniFile::WriteDoubleListItem(const std::string& section, const std::string& key, int index, const double& value)
{
    return WriteListItem(section, key, index, FormatGeneral(value));
}

int CIniFile::AddSection(const std::string& section)
{
    if (m_path.empty() || section.empty())
        return 0;
    std::unique_ptr<CPrivateProfile> holder;
    if (Image(holder).HasSection(section))
        return 1;
    if (m_update)
    {
        m_update->ReplaceSection(section, {});
        return 1;
    }
    // The section block ends at an empty entry, so two NULs describe a section without keys.
    const char empty[2] = {0, 0};
    return kalvix::win::WritePrivateProfileSection(section.c_str(), empty, m_path.c_str()) ? 1 : 0;
}

int CIniFile::WriteSection(const std::string& section, const std::string& text)
{
    if (m_path.empty() || section.empty())
        return 0;
    std::unique_ptr<CPrivateProfile> holder;
    // An existing section is left exactly as it is and still reported as success; the text is used
    // only to create a new one.
    if (Image(holder).HasSection(section))
        return 1;
    // Splitting first gives both branches the same entries, and whatever follows an empty entry is
    // ignored.
    std::vector<std::string> entries = SplitNameList(text);
    if (m_update)
    {
        m_update->ReplaceSection(section, entries);
        return 1;
    }
    std::string block;
    for (const std::string& e : entries)
    {
        block += e;
        block += '\0';
    }
    // One NUL would close a list that has entries, but an empty list needs both.
    block += '\0';
    block += '\0';
    return kalvix::win::WritePrivateProfileSection(section.c_str(), block.c_str(), m_path.c_str()) ? 1 : 0;
}

int CIniFile::DeleteSection(const std::string& section)
{
    if (m_path.empty() || section.empty())
        return 0;
    // The names are compared byte by byte, so "Setup" does not delete "SETUP". This check comes
    // before the deletion because section lookup itself ignores case.
    std::vector<std::string> names;
    GetSectionNames(names);
    bool exact = false;
    for (const std::string& n : names)
        exact = exact || n == section;
    if (!exact)
        return 0;
    if (m_update)
        return m_update->DeleteSection(section) ? 1 : 0;
    // A null key asks for the whole section to be removed, with all its keys.
    return kalvix::win::WritePrivateProfileString(section.c_str(), nullptr, nullptr, m_path.c_str()) ? 1 : 0;
}

int CIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    if (m_path.empty() || section.empty() || key.empty())
        return 0;
    std::vector<std::string> sections;
    GetSectionNames(sections);
    bool exactSection = false;
    for (const std::string& n : sections)
        exactSection = exactSection || n == section;
    if (!exactSection)
        return 0;
    std::vector<std::string> keys;
    GetKeyNames(section, keys);
    bool exactKey = false;
    for (const std::string& n : keys)
        exactKey = exactKey || n == key;
    // Both names have to match in exact case before anything is removed. In the call below, a null
    // value with a key given removes that key alone.
    if (!exactKey)
        return 0;
    if (m_update)
        return m_update->DeleteKey(section, key) ? 1 : 0;
    return kalvix::win::WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, m_path.c_str()) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Whole-file updates

int CIniFile::BeginUpdate()
{
    if (m_path.empty())
        return 0;
    // The new image is loaded into a local first, so a failed load keeps an update already
    // pending. A successful one replaces that update, and its uncommitted writes are lost.
    auto image = std::make_unique<CPrivateProfile>();
    if (!image->Load(m_path))
        return 0;
    m_update = std::move(image);
    m_updateRefusedWrite = false;
    return 1;
}

int CIniFile::CommitUpdate()
{
    if (!m_update)
        return 0;
    // Moving the image out ends the update whatever Save returns. After a failure the changes are
    // gone, and a second CommitUpdate returns 0.
    std::unique_ptr<CPrivateProfile> image = std::move(m_update);
    const bool saved = image->Save(m_path);
    return (saved && !m_updateRefusedWrite) ? 1 : 0;
}

void CIniFile::CancelUpdate()
{
    m_update.reset();
}

// ---------------------------------------------------------------------------
// List strings and numbers

int CIniFile::GetListItem(const std::string& list, int index, std::string& item)
{
    if (list.empty() || index <= 0)
        return 0;
    size_t start = 0;
    for (int i = 1; i < index; ++i)
    {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            return 0;
        start = comma + 1;
    }
    size_t end = list.find(',', start);
    item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return 1;
}

// Counts commas plus one, so "a,,b" has 3 items. An empty string counts as 1 although GetListItem
// finds nothing in it; callers here pass only text that ReadString found.
int CIniFile::CountListItems(const std::string& list)
{
    int n = 1;
    for (char c : list)
        if (c == ',')
            ++n;
    return n;
}

std::string CIniFile::FormatInt(int value)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Writes a point as decimal sign and no exponent: 3.14159 with 2 decimals gives "3.14". Negative
// decimals count as 0, and a result longer than the buffer becomes "0".
std::string CIniFile::FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return "0";
    return std::string(buf, r.ptr);
}

// Keeps six significant digits, so list items can lose precision: 1234567 is written as
// "1.23457e+06".
std::string CIniFile::FormatGeneral(double value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (r.ec != std::errc())
        return "0";
    return std::string(buf, r.ptr);
}

// Values beyond the range of int are clamped instead of wrapping where long is wider: "3000000000"
// gives 2147483647.
int CIniFile::ParseInt(const std::string& text)
{
    long v = strtol_l(text.c_str(), nullptr, 10, CLocale());
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double CIniFile::ParseDouble(const std::string& text)
{
    return strtod_l(text.c_str(), nullptr, CLocale());
}
