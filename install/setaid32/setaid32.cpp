// The installation helper library's functions.
#include "install/setaid32/setaid32.h"

#include "kalvix/foundation/string_table.h"
#include "platform/win/drive_type.h"
#include "platform/win/private_profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <dirent.h>

namespace {

// With the NUL this makes the 260 characters that callers provide for a path.
constexpr int kPathLimit = 259;          // characters of a path, without its NUL
// SectionText counts the line ends too, but not the closing NUL.
constexpr int kSectionLimit = 8191;      // characters of a section's text
// Search starts at depth 1 with the direct subfolders, so the deepest folder looked at lies eight
// levels down.
constexpr int kSearchDepth = 8;          // folders below the starting one

// Shared by the whole process and changed through SetaidSetMountTable without a lock, so set it
// before other threads ask for network paths.
std::string g_mountTable = "/proc/self/mounts";

// Uses malloc because the text goes to C callers and is released through SetaidFree, which calls
// free. Null when memory runs out.
char* Duplicate(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Works for both cases of the letters: 'A' is 65, less 7 is 0x3A, and 'a' is 97, less 7 is 0x5A;
// the mask leaves 10 for both. Other characters aren't refused but give some value from 0 to 15.
int DigitValue(char digit)
{
    const int code = static_cast<unsigned char>(digit);
    return (code <= '9' ? code : code - 7) & 0x0F;
}

// The key names of a section, in file order.
std::vector<std::string> SectionKeys(const char* iniPath, const char* section)
{
    std::vector<char> names(1024, '\0');
    // A null key asks for the names of all keys, written one after another with a NUL behind each.
    const unsigned long length = kalvix::win::GetPrivateProfileString(section, nullptr, "", names.data(),
                                                                      static_cast<unsigned long>(names.size()), iniPath);
    std::vector<std::string> keys;
    // Steps over one name and its NUL at a time; an empty name marks the end of the list.
    for (unsigned long at = 0; at < length && names[at] != '\0'; at += std::strlen(names.data() + at) + 1)
        keys.emplace_back(names.data() + at);
    return keys;
}

// An empty prefix matches any text. The casts to unsigned char are needed because tolower is
// undefined for negative values, which a plain char above 127 can have.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Common part of GetIniSection and GetIniSectionMasked. Returns 0 with a text the caller must
// release, or 1 with *text null. A section without matching keys is no error and gives an empty
// text.
int SectionText(const char* iniPath, const char* section, const char* keyPrefix, char** text, int withKeys)
{
    if (text == nullptr)
        return 1;
    *text = nullptr;
    if (iniPath == nullptr || section == nullptr)
        return 1;
    std::string result;
    for (const std::string& key : SectionKeys(iniPath, section)) {
        if (keyPrefix != nullptr && !StartsWithNoCase(key, keyPrefix))
            continue;
        char value[1024] = {};
        kalvix::win::GetPrivateProfileString(section, key.c_str(), "", value, sizeof value, iniPath);
        // Lines end in CR LF: "Code=A\r\n" with keys, "A\r\n" without.
        const std::string line = withKeys ? key + "=" + value + "\r\n" : std::string(value) + "\r\n";
        // A section longer than its text may be ends after its last whole
        // line.
        if (result.size() + line.size() > kSectionLimit)
            break;
        result += line;
    }
    *text = Duplicate(result);
    return *text != nullptr ? 0 : 1;
}

// Compares whole names, so each variant such as nfs4 needs its own entry.
bool IsNetworkFileSystem(const std::string& type)
{
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph"};
    return std::find_if(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; }) !=
           std::end(kTypes);
}

// The mount table escapes blanks and the like as \ooo.
std::string UnescapeMountField(const std::string& field)
{
    // A mount point "/mnt/my\040disk" becomes "/mnt/my disk": the three octal digits give
    // character 32, and the extra step of 3 skips them. A backslash without three characters after
    // it is copied as it is.
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() + 0 && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
            out += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Whether folder holds path as whole path components.
bool IsFolderOf(const std::string& folder, const std::string& path)
{
    // The root needs its own case, since the character after its single slash is the start of a
    // name and not a separator.
    if (folder == "/")
        return path[0] == '/';
    // "/mnt/a" holds "/mnt/a" and "/mnt/a/x" but not "/mnt/ab"; a plain prefix test would accept
    // the last one too.
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// lstat doesn't follow links, so a link to a folder is reported as no folder.
bool IsRealFolder(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Depth-first search that tests a folder before going into it and stops at the first match. The
// folder must end in a slash, because names are appended directly, and is itself not tested. The
// path is written to found, without a closing slash, only on success.
bool Search(std::string folder, const char* productCodes, const char* version, int depth, char* found)
{
    if (depth > kSearchDepth)
        return false;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return false;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    // Closed before going deeper, so the recursion holds one listing open at a time.
    closedir(listing);
    // readdir gives no fixed order; sorting makes the same tree yield the same match each time.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + name;
        // No symbolic links: a link may lead back up and round for ever.
        if (path.size() + 1 > kPathLimit || !IsRealFolder(path))
            continue;
        char code = 0;
        char major = 0;
        // The test for a code of 0 is needed because strchr also finds the closing NUL: a product
        // file without a Code would otherwise match any list.
        if (GetInstalled(path.c_str(), &code, &major) && major == version[0] && code != 0 &&
            std::strchr(productCodes, code) != nullptr) {
            std::snprintf(found, kPathLimit + 1, "%s", path.c_str());
            return true;
        }
        if (Search(path + "/", productCodes, version, depth + 1, found))
            return true;
    }
    return false;
}

}  // namespace

extern "C" {

// Writes two upper-case digits for each byte, high nibble first: 0x3F becomes "3F". The buffer
// needs 2 * count + 1 characters, and a count of zero or less gives an empty text.
int BinToHex(const unsigned char* bytes, char* text, int count)
{
    if (bytes == nullptr || text == nullptr)
        return 1;
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    text[count > 0 ? 2 * count : 0] = '\0';
    return 0;
}

// Reads to the end of the text without reporting how many bytes it wrote: half the digits, rounded
// up. "ABC" gives 0xAB and 0xC0.
int HexToBin(const char* text, unsigned char* bytes)
{
    if (text == nullptr || bytes == nullptr)
        return 1;
    for (size_t at = 0; text[at] != '\0'; at += 2) {
        const int high = DigitValue(text[at]);
        // An odd digit count: the last byte's low nibble is zero.
        if (text[at + 1] == '\0') {
            *bytes = static_cast<unsigned char>(high << 4);
            break;
        }
        *bytes++ = static_cast<unsigned char>(high << 4 | DigitValue(text[at + 1]));
    }
    return 0;
}

int GetResourceString(int id, const char* packPath, char** text)
{
    if (text == nullptr)
        return 1;
    *text = nullptr;
    if (packPath == nullptr)
        return 1;
    // The pack is data: its texts are read, nothing of it is run.
    std::ifstream file(packPath, std::ios::binary);
    if (!file)
        return 1;
    std::stringstream content;
    content << file.rdbuf();
    CStringTable::Texts texts;
    if (!CStringTable::ParseTsv(content.str(), texts))
        return 1;
    const auto found = texts.find(static_cast<std::uint32_t>(id));
    // An unknown id isn't an error: the caller gets an empty text and the result 0. Texts are cut
    // to 255 characters, which leaves the last byte of the zeroed 256 as the NUL.
    const std::string value = found != texts.end() ? found->second.substr(0, 255) : std::string();
    *text = static_cast<char*>(std::calloc(256, 1));
    if (*text == nullptr)
        return 1;
    std::memcpy(*text, value.c_str(), value.size());
    return 0;
}

int GetIniSection(const char* iniPath, const char* section, char** text, int withKeys)
{
    return SectionText(iniPath, section, nullptr, text, withKeys);
}

int GetIniSectionMasked(const char* iniPath, const char* section, const char* keyPrefix, char** text, int withKeys)
{
    // A null prefix becomes an empty one, so it selects all keys, as GetIniSection does.
    return SectionText(iniPath, section, keyPrefix != nullptr ? keyPrefix : "", text, withKeys);
}

// Accepts both cases of a letter. The letters are codes of their own and not always initials: 'E'
// gives 1066, which GetNTLangID lists under VNM. An unknown letter returns 1 and leaves the
// identifier unchanged.
int GetLangID(int letter, int* identifier)
{
    static const std::pair<char, int> kLetters[] = {
        {'C', 1028}, {'E', 1066}, {'F', 1036}, {'G', 1031}, {'H', 1038}, {'I', 1040}, {'J', 1041}, {'K', 1042},
        {'L', 1065}, {'P', 2070}, {'Q', 1029}, {'R', 1049}, {'S', 3082}, {'U', 1033}, {'V', 1051}, {'Z', 2052}};
    if (identifier == nullptr)
        return 1;
    for (const auto& [code, id] : kLetters)
        if (std::toupper(letter) == code) {
            *identifier = id;
            return 0;
        }
    return 1;
}

// Takes three-letter codes in either case; ENG and ENU share one identifier. As in GetLangID, the
// identifier is left unchanged on failure.
int GetNTLangID(const char* code, int* identifier)
{
    static const std::pair<const char*, int> kCodes[] = {
        {"CHN", 2052}, {"CZE", 1029}, {"DEU", 1031}, {"ENG", 1033}, {"ENU", 1033}, {"ESN", 3082},
        {"FRA", 1036}, {"HUN", 1038}, {"ITA", 1040}, {"JPN", 1041}, {"KOR", 1042}, {"PLK", 1065},
        {"PTG", 2070}, {"RUS", 1049}, {"SVK", 1051}, {"TWN", 1028}, {"VNM", 1066}};
    if (code == nullptr || identifier == nullptr || std::strlen(code) != 3)
        return 1;
    std::string upper(code);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [name, id] : kCodes)
        if (upper == name) {
            *identifier = id;
            return 0;
        }
    return 1;
}

int ReadIniString(const char* iniPath, const char* section, const char* key, char* value)
{
    if (value == nullptr)
        return 1;
    // Cleared before the other arguments are checked, so the caller has a valid empty text after
    // those failures too.
    value[0] = '\0';
    if (iniPath == nullptr || section == nullptr || key == nullptr)
        return 1;
    char read[128] = {};
    kalvix::win::GetPrivateProfileString(section, key, "", read, sizeof read, iniPath);
    // At most 127 characters and the NUL are copied, so the caller's buffer must hold 128.
    std::strcpy(value, read);
    // A missing key and an empty value can't be told apart; both return 1.
    return value[0] != '\0' ? 0 : 1;
}

// Succeeds when at least one of the two values is there; the other stays '\0', so callers must
// check both. Only first characters are kept: version "7.05" gives '7', and "10.2" gives '1'.
int GetInstalled(const char* folder, char* productCode, char* majorVersion)
{
    if (productCode != nullptr)
        *productCode = '\0';
    if (majorVersion != nullptr)
        *majorVersion = '\0';
    if (folder == nullptr || productCode == nullptr || majorVersion == nullptr)
        return 0;
    const std::string file = std::string(folder) + "/Specmark.ini";
    struct stat info {};
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    int result = 0;
    char text[128] = {};
    if (kalvix::win::GetPrivateProfileString("Product", "Version", "", text, sizeof text, file.c_str()) > 0) {
        *majorVersion = text[0];
        result = 1;
    }
    if (kalvix::win::GetPrivateProfileString("Product", "Code", "", text, sizeof text, file.c_str()) > 0) {
        *productCode = text[0];
        result = 1;
    }
    return result;
}

int FindInstalled(char* folder, const char* productCodes, const char* version)
{
    if (folder == nullptr || productCodes == nullptr || version == nullptr)
        return 0;
    // strnlen stops after 260 characters, so an unterminated buffer of that size isn't read past
    // its end.
    const size_t length = strnlen(folder, kPathLimit + 1);
    if (length == 0 || length > kPathLimit || folder[length - 1] != '/')
        return 0;
    char found[kPathLimit + 1] = {};
    if (!Search(std::string(folder, length), productCodes, version, 1, found))
        return 0;
    // The folder is both input and output, and the result may be longer than the input, so the
    // buffer must hold 260 characters. When nothing is found it keeps its old content.
    std::snprintf(folder, kPathLimit + 1, "%s", found);
    return 1;
}

int VtlFnGetDriveType(const char* path)
{
    return path != nullptr ? kalvix::win::DriveTypeCode(path) : 0;
}

int VtlGetDriveType(const char* path, char* typeLetter)
{
    // 'U' is the letter for failure, also used for a null path. The letter buffer needs two
    // characters, and a null one just skips the output.
    const char letter = path != nullptr ? kalvix::win::VtlGetDriveType(path) : 'U';
    if (typeLetter != nullptr) {
        typeLetter[0] = letter;
        typeLetter[1] = '\0';
    }
    return letter != 'U' ? 1 : 0;
}

int LongANDLong(int a, int b)
{
    return a & b;
}

int LongORLong(int a, int b)
{
    return a | b;
}

int LongXORLong(int a, int b)
{
    return a ^ b;
}

int LongSHLLong(int value, int count)
{
    // Shifting as unsigned avoids the undefined overflow of signed values, and the mask keeps the
    // count from 0 to 31: a count of 33 shifts by 1.
    return static_cast<int>(static_cast<unsigned>(value) << (count & 31));
}

int LongSHRLong(int value, int count)
{
    // The sign is kept: -8 shifted by 1 gives -4.
    return value >> (count & 31);
}

int LongToHex(int value, char* text)
{
    if (text == nullptr)
        return 0;
    // Eight lower-case digits with leading zeros and a NUL, so 255 gives "000000ff" and the result
    // is 8.
    return std::snprintf(text, 9, "%08x", static_cast<unsigned>(value));
}

int GetUNCFromLocalPath(const char* path, char* uncPath)
{
    if (uncPath == nullptr)
        return 0;
    uncPath[0] = '\0';
    if (path == nullptr || path[0] == '\0')
        return 0;
    const std::string given(path);
    // Already a network path, in either slash style, so it is copied without looking at the mount
    // table.
    if (given.rfind("//", 0) == 0 || given.rfind("\\\\", 0) == 0) {
        std::snprintf(uncPath, kPathLimit + 1, "%s", path);
        return 1;
    }
    std::ifstream table(g_mountTable);
    std::string line;
    std::string source;
    std::string mountPoint;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type) || !IsNetworkFileSystem(type))
            continue;
        point = UnescapeMountField(point);
        // The deepest network mount holding the path, as whole components.
        if (IsFolderOf(point, given) && point.size() >= mountPoint.size()) {
            mountPoint = point;
            source = UnescapeMountField(device);
        }
    }
    if (source.empty())
        return 0;
    // With "nas:/export" mounted on "/mnt/data", the path "/mnt/data/a.ini" leaves "/a.ini" and
    // gives "nas:/export/a.ini". For a mount on the root the whole path is kept.
    std::string rest = given.substr(mountPoint == "/" ? 0 : mountPoint.size());
    if (rest.empty() || rest[0] != '/')
        rest.insert(0, "/");
    // The rest starts with a slash by now, so one at the end of the source would be doubled.
    if (!source.empty() && source.back() == '/')
        source.pop_back();
    const std::string unc = source + rest;
    // A result that is too long is refused and not cut, as a shortened path would name something
    // else; uncPath stays empty.
    if (unc.size() > kPathLimit)
        return 0;
    std::memcpy(uncPath, unc.c_str(), unc.size() + 1);
    return 1;
}

// Takes the texts from GetResourceString and the two section functions; null is allowed, since
// free ignores it.
void SetaidFree(char* text)
{
    std::free(text);
}

void SetaidSetMountTable(const char* path)
{
    g_mountTable = path != nullptr ? path : "/proc/self/mounts";
}

}  // extern "C"
