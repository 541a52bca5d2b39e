// The in-memory compound file: element tree, open documents, handles.
#include "platform/storage/compound_tree.h"

#include "platform/afx/system_path.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Names

namespace {

// Bytes read ahead of a small read of a stream still in the file: more than
// an archive's buffer, so that the buffer's first fill after a look at a
// record's head is served from them.
constexpr std::uint64_t kReadAhead = 8192;

// Windows-1252 code points of bytes 0x80..0x9F (0 where the byte is unused).
const char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes c as one to four bytes: the lead byte holds the top bits, each byte after it six more.
// U+20AC takes the three-byte branch and gives 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes UTF-8; a malformed byte is taken as one Latin-1 character.
std::u32string DecodeUtf8(const std::string& s)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The number of bytes that must follow, read from the lead byte's top bits; -1 for a byte
        // that cannot start a sequence, such as 0x80.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The whole sequence has to fit in the string. For the two bytes 0xE9 0x74, the first asks
        // for two more, 0 + 2 is not below 2, and so 0xE9 is taken alone.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cb & 0x3F);
        }
        // A failure uses up one byte only, so decoding picks up again at the next byte and any
        // input gives a result.
        if (!ok) {
            out += static_cast<char32_t>(b);
            ++i;
        } else {
            out += c;
            i += static_cast<std::size_t>(extra) + 1;
        }
    }
    return out;
}

// One-to-one upper case for Latin-1, Greek, Cyrillic and a few other letters; the rest comes back
// unchanged. 0xF7 (the division sign) and 0x3C2 (the final sigma) lie among the lower case letters
// but have no capital 0x20 below them. StgNamesEqual, StgNameKey and StgNameLess16 all fold
// through here, so a change alters which names clash and how they are ordered.
char32_t UpperChar(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) // Greek
        return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) // Cyrillic
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c == 0x161 || c == 0x153 || c == 0x17E)
        return c - 1;
    return c;
}

std::mutex g_registryMutex;
// Open documents by canonical path, as plain pointers that keep nothing alive: Discard takes the
// entry out. Each use is made with g_registryMutex held.
std::map<std::string, StgDocument*>& Registry()
{
    static std::map<std::string, StgDocument*> registry;
    return registry;
}

// While this is null, WriteAll uses the system's write.
StgWriteFunction g_writeFunction = nullptr;
StgSaveHook g_saveHook = nullptr;
// When false, ReplaceThroughUnnamedFile reports Unsupported at once and ReplaceFile goes on to the
// named temporary.
bool g_unnamedTemporaries = true;
// A temporary of a save older than this is left over from a killed save.
constexpr time_t kStaleTemporarySeconds = 60 * 60;

// Serves opening, locking, deleting and saving alike. EWOULDBLOCK is what flock gives when someone
// else holds the lock, hence the sharing violation; a code not listed becomes STG_E_WRITEFAULT.
StgStatus StatusFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return STG_E_FILENOTFOUND;
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    case EWOULDBLOCK:
        return STG_E_SHAREVIOLATION;
    default:
        return STG_E_WRITEFAULT;
    }
}

// "a.stg" gives ".", "/a.stg" gives "/" and "/x/a.stg" gives "/x", so the result can be opened as
// a folder in each case.
std::string DirName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Paths from here on are the system's (UTF-8): the public calls turn the
// program's path into them once, on entry.

// The canonical path of a file whose folder exists; empty when it does not.
// A symbolic link leads to its target, so that saving replaces the target
// and leaves the link in place.
std::string CanonicalKey(const std::string& path)
{
    char buffer[PATH_MAX];
    // Resolves the path whole, which works only for a file that exists. For a new file the folder
    // is resolved below and the bare name added, so that two spellings of one path still give one
    // key.
    if (realpath(path.c_str(), buffer))
        return buffer;
    if (!realpath(DirName(path).c_str(), buffer))
        return {};
    std::string key = buffer;
    // For a file in the root folder the buffer is "/" already; a second slash would make "//a" of
    // it, a key that differs from the one realpath gives once the file exists.
    if (key != "/")
        key += '/';
    return key + BaseName(path);
}

// Read-only as the permission bits say (also for a user whom the system
// would let write anyway), or as the system says.
bool IsReadOnly(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // 0222 covers the write bits of owner, group and others: mode 0444 has none and is read-only
    // at once, while 0644 goes on to ask access.
    return (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The file's bytes in a block of its own (not filled first).
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int* err)
{
    // A write may take fewer bytes than asked for, so the loop goes on from done. An interrupted
    // write is tried again, and one that takes 0 bytes is reported as ENOSPC, since repeating it
    // might never end.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = g_writeFunction ? g_writeFunction(fd, data + done, size - done)
                                          : ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether another open file description holds the advisory lock.
bool LockedElsewhere(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The lock belongs to the open file description, not to the process, so a file this same
    // process holds through another descriptor also counts as locked. A lock won here goes with
    // the close below. A file that cannot be opened counts as not locked.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

void CallSaveHook(const char* point)
{
    if (g_saveHook)
        g_saveHook(point);
}

// Temporary files of a save are named ".<name>.XXXXXX", six letters or
// digits, in the folder of the file they replace.
constexpr std::size_t kTempSuffix = 6;

// For "/x" and "a.stg" this is "/x/.a.stg.". The temporary sits in the target's own folder because
// a rename cannot cross file systems.
std::string TemporaryPrefix(const std::string& dir, const std::string& base)
{
    return dir + "/." + base + ".";
}

// For the base "a.stg" the length must be 5 + 2 + 6 = 13, as in ".a.stg.Ab3dE9". The length is
// tested first, which keeps the later indexes inside the name.
bool IsTemporaryName(const char* name, const std::string& base)
{
    const std::size_t length = std::strlen(name);
    if (length != base.size() + 2 + kTempSuffix || name[0] != '.' || base.compare(0, base.size(), name + 1, base.size()) != 0 ||
        name[base.size() + 1] != '.')
        return false;
    for (std::size_t i = length - kTempSuffix; i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Six characters from the system's random bytes or, when those are not to be had without waiting,
// from a mix of the clock, the process id and a counter that changes at each call. Two results may
// still coincide, so the caller tries again when a name is taken.
std::string RandomSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char noise[kTempSuffix];
    if (getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
        static std::uint64_t counter = 0;
        std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(getpid()) << 32) ^ ++counter * 0x9E3779B97F4A7C15ULL;
        for (auto& b : noise) {
            x ^= x >> 29;
            x *= 0xBF58476D1CE4E5B9ULL;
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    std::string out;
    // sizeof counts the closing zero, so the remainder is taken by 62, the number of characters: a
    // byte of 200 gives 200 % 62 = 14, the letter O.
    for (unsigned char b : noise)
        out += kChars[b % (sizeof kChars - 1)];
    return out;
}

// Removes the temporaries that saves of this file left behind when they were
// killed: ours (same owner), older than any save takes, and not locked by a
// writer that is still at work.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base)
{
    DIR* folder = opendir(dir.c_str());
    if (!folder)
        return;
    // Files are opened, looked up and removed relative to this descriptor, so all three steps mean
    // the same folder even if its path changes meanwhile. It belongs to the DIR and is closed with
    // it.
    const int dirFd = dirfd(folder);
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(folder)) {
        if (!IsTemporaryName(entry->d_name, base))
            continue;
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting on a pipe
        // that bears such a name.
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st, again;
        // The tests run from left to right: a plain file, ours, old enough, and only then the
        // lock. With the lock held the name is looked up once more; if inode or device differ, the
        // name has passed to another file since the open, and that one must stay.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            now - st.st_mtime > kStaleTemporarySeconds && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(dirFd, entry->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == st.st_ino &&
            again.st_dev == st.st_dev)
            unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    closedir(folder);
}

// What the new file takes over from the one it replaces. Without keepOwner, uid and gid are not
// looked at.
struct FileAttributes
{
    mode_t perms = 0644;
    uid_t uid = 0;
    gid_t gid = 0;
    bool keepOwner = false;
};

// Locks, sets up, writes and flushes a new file; on failure *err says why.
bool FillFile(int fd, const std::vector<std::uint8_t>& bytes, const FileAttributes& attributes, int* err)
{
    // The writer holds the lock from the start, so that nobody takes the
    // file for a stale one while it is being written.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *err = errno;
        return false;
    }
    // Owner first: changing it may clear the permission bits.
    if (attributes.keepOwner && fchown(fd, attributes.uid, attributes.gid) != 0) {
        // A user other than the owner usually may not; the file then
        // belongs to the one who saved it.
    }
    // Both ways of making the temporary create it for its owner alone; here it gets its final
    // bits. fchmod is not subject to the umask, so a replaced file's permissions come back
    // exactly.
    if (fchmod(fd, attributes.perms) != 0) {
        *err = errno;
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size(), err))
        return false;
    // The bytes must have reached the disk before the caller renames the file. In the other order,
    // a power cut could leave the target's name on a file with part of its content.
    if (fsync(fd) != 0) {
        *err = errno;
        return false;
    }
    CallSaveHook("written");
    return true;
}

// The rename changes the folder and not the file, so the folder is flushed as well. A failure is
// not reported: by then the new file is already in place under its name.
void SyncFolder(const std::string& dir)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
}

// Failed ends the save with the error given; Unsupported sends ReplaceFile on to the named
// temporary.
enum class Outcome
{
    Done,
    Failed,
    Unsupported, // the folder's file system cannot make unnamed files
};

// Writes the file unnamed, so that nothing is left behind if the process
// dies, and names it only when it is complete.
Outcome ReplaceThroughUnnamedFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  const FileAttributes& attributes, int* fdOut, int* err)
{
    const std::string dir = DirName(path);
    // O_TMPFILE makes a file without a name in that folder, which the system frees with its last
    // descriptor. The folder must be the target's, so that the later link and rename stay on one
    // file system.
    const int fd = g_unnamedTemporaries ? ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
    if (fd < 0)
        return Outcome::Unsupported;
    if (!FillFile(fd, bytes, attributes, err)) {
        ::close(fd);
        return Outcome::Failed;
    }
    // Linking this entry with AT_SYMLINK_FOLLOW gives the open file a name, which needs no
    // privilege but does need /proc.
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    const std::string prefix = TemporaryPrefix(dir, BaseName(path));
    std::string name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + RandomSuffix();
        // The second form, linking by descriptor, is tried only if the first failed for a reason
        // other than a taken name. The errno tested below is that of whichever call ran last.
        if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno != EEXIST && linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0))
            break;
        if (errno != EEXIST) {
            // Neither /proc nor the privilege to link by descriptor: the
            // file cannot be named.
            ::close(fd);
            return Outcome::Unsupported;
        }
        // An empty name after the loop tells that all 100 attempts met taken names; a successful
        // link leaves the loop with the name still set.
        name.clear();
    }
    if (name.empty()) {
        ::close(fd);
        *err = EEXIST;
        return Outcome::Failed;
    }
    CallSaveHook("linked");
    // linkat does not replace an existing file, so the new one is first linked under a temporary
    // name and then renamed over the target. The rename swaps in one step: whoever opens the path
    // gets the old file or the new one, each whole.
    if (::rename(name.c_str(), path.c_str()) != 0) {
        *err = errno;
        ::unlink(name.c_str());
        ::close(fd);
        return Outcome::Failed;
    }
    SyncFolder(dir);
    *fdOut = fd;
    return Outcome::Done;
}

// The same through a named temporary file, for file systems without unnamed
// ones; a save killed midway leaves that file for a later save to remove.
bool ReplaceThroughNamedFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                             const FileAttributes& attributes, int* fdOut, int* err)
{
    const std::string dir = DirName(path);
    std::string temp = TemporaryPrefix(dir, BaseName(path)) + "XXXXXX";
    // mkostemp writes the letters it chose into its argument, so it needs a writable buffer with a
    // closing zero; the name is read back from it below.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    temp = name.data();
    bool ok = FillFile(fd, bytes, attributes, err);
    if (ok) {
        CallSaveHook("linked");
        // The comma expression stores errno and yields false, so a failed rename goes through the
        // same clean-up as a failed write.
        ok = ::rename(temp.c_str(), path.c_str()) == 0 || (*err = errno, false);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    SyncFolder(dir);
    *fdOut = fd;
    return true;
}

// Puts the bytes in place of the file at the path (or as a new file), never
// showing a partial file under its name. On success *fdOut is the new file,
// locked.
StgStatus ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      const FileAttributes& attributes, int* fdOut)
{
    int err = 0;
    // When Unsupported comes back, the target has not been touched and the unnamed file is closed,
    // so the second way starts afresh with err reset.
    switch (ReplaceThroughUnnamedFile(path, bytes, attributes, fdOut, &err)) {
    case Outcome::Done:
        return STG_S_OK;
    case Outcome::Failed:
        return StatusFromErrno(err);
    case Outcome::Unsupported:
        break;
    }
    err = 0;
    if (!ReplaceThroughNamedFile(path, bytes, attributes, fdOut, &err))
        return StatusFromErrno(err);
    return STG_S_OK;
}


// Checks the name in the program's own text, one byte for each character, and converts it only
// when it passes: on failure *utf8 is left as it was. The methods that take an element name start
// here, so the tree is searched with UTF-8 names.
StgStatus ValidateName(const char* name, std::string* utf8)
{
    if (!name)
        return STG_E_INVALIDPOINTER;
    const std::size_t length = std::strlen(name);
    if (length == 0 || length > STG_MAX_NAME)
        return STG_E_INVALIDNAME;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        if (c == '\\' || c == '/' || c == ':' || c == '!')
            return STG_E_INVALIDNAME;
    }
    *utf8 = StgAnsiToUtf8(name);
    return STG_S_OK;
}

// The low two bits hold the access, one value each for read, write and both. The remaining value,
// 3, is refused by CheckModeFlags.
bool WantsWrite(std::uint32_t mode)
{
    return (mode & 3) == STGM_WRITE || (mode & 3) == STGM_READWRITE;
}

StgStatus CheckModeFlags(std::uint32_t mode)
{
    if ((mode & 3) == 3)
        return STG_E_INVALIDFLAG;
    return STG_S_OK;
}

void FillStat(const StgNode& node, std::uint32_t mode, StgStat* stat)
{
    stat->name = StgUtf8ToAnsi(node.name);
    stat->type = node.type;
    stat->size = node.type == STGTY_STREAM ? node.StreamSize() : 0;
    stat->modified = node.modified;
    stat->created = node.created;
    stat->accessed = node.accessed;
    // Creating and deleting on release describe the call that opened the element, not the handle's
    // access, so both bits are masked out of what is reported.
    stat->mode = mode & ~(STGM_CREATE | STGM_DELETEONRELEASE);
    stat->locksSupported = 0;
    std::memcpy(stat->clsid, node.clsid, 16);
    stat->stateBits = node.stateBits;
}

} // namespace

std::string StgAnsiToUtf8(const char* ansi)
{
    // Pure ASCII is the same in both encodings and is returned as it stands. The first byte from
    // 0x80 up sends the whole text through the loop below, from its start.
    const char* end = ansi;
    while (*end && static_cast<unsigned char>(*end) < 0x80)
        ++end;
    if (!*end)
        return std::string(ansi, end);
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(ansi); *p; ++p) {
        char32_t c = *p;
        if (c >= 0x80 && c < 0xA0)
            c = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c;
        AppendUtf8(out, c);
    }
    return out;
}

std::string StgUtf8ToAnsi(const std::string& utf8)
{
    std::string out;
    for (char32_t c : DecodeUtf8(utf8)) {
        // ASCII and U+00A0 to U+00FF have the same number as their byte. The others are looked up
        // in the table: U+2022 is entry 21 and gives 0x80 + 21 = 0x95. A character that is not
        // there, such as a Greek letter, becomes a question mark.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == c)
                mapped = static_cast<char>(0x80 + i);
        out += mapped;
    }
    return out;
}

namespace {

bool IsAscii(const std::string& s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::u16string StgUtf8ToUtf16(const std::string& utf8)
{
    // Names are nearly always plain ASCII: widened as they are.
    if (IsAscii(utf8))
        return std::u16string(utf8.begin(), utf8.end());
    std::u16string out;
    for (char32_t c : DecodeUtf8(utf8)) {
        // Above U+FFFF a character takes two units. U+1F600 less 0x10000 is 0xF600: its top bits
        // 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Counts UTF-16 units, the measure StgNameLess16 compares first; a character above U+FFFF counts
// as two.
std::size_t StgUtf16Length(const std::string& utf8)
{
    return StgUtf8ToUtf16(utf8).size();
}

// Equality without regard to case, as UpperChar folds it. The tests on ASCII names are shortcuts
// and must give the same answer as the comparison of decoded characters at the end.
bool StgNamesEqual(const std::string& a, const std::string& b)
{
    // ASCII names first, compared from the end: names of one storage
    // mostly differ in a number at the end ("Probe1", "Probe2", ...).
    // Names of other characters are never equal to ASCII ones of another
    // length, and are compared by characters below.
    // Two last characters of ASCII that differ are the last characters of
    // the names however the rest decodes.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
    if (!a.empty() && !b.empty() && static_cast<unsigned char>(a.back()) < 0x80 &&
        static_cast<unsigned char>(b.back()) < 0x80 && upper(a.back()) != upper(b.back()))
        return false;
    const bool asciiA = IsAscii(a);
    if (asciiA && a.size() != b.size() && IsAscii(b))
        return false;
    if (asciiA && IsAscii(b)) {
        // The test comes before the count goes down, so the unsigned index stops after 0 without
        // wrapping, and two empty names are equal.
        for (std::size_t i = a.size(); i-- > 0;)
            if (upper(a[i]) != upper(b[i]))
                return false;
        return true;
    }
    const std::u32string x = DecodeUtf8(a), y = DecodeUtf8(b);
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (UpperChar(x[i]) != UpperChar(y[i]))
            return false;
    return true;
}

// Two names have the same key exactly when StgNamesEqual calls them equal, since both fold by
// UpperChar. A change to one of the two has to be made in the other.
std::u32string StgNameKey(const std::string& utf8)
{
    std::u32string key;
    if (IsAscii(utf8)) {
        key.reserve(utf8.size());
        for (const char c : utf8)
            key += UpperChar(static_cast<unsigned char>(c));
        return key;
    }
    key = DecodeUtf8(utf8);
    for (char32_t& c : key)
        c = UpperChar(c);
    return key;
}

// The order of names within a storage: the shorter one first, and only names of one length are
// compared unit by unit in upper case. So "Probe2" comes before "Probe10", and "b" before "AA".
bool StgNameLess16(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char32_t x = UpperChar(a[i]), y = UpperChar(b[i]);
        if (x != y)
            return x < y;
    }
    return false;
}


std::uint64_t StgNowFileTime()
{
    using namespace std::chrono;
    const auto since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // File times count steps of 100 nanoseconds from the start of 1601. The nanoseconds are
    // divided by 100, and the constant moves the starting point from 1970 back to 1601.
    return static_cast<std::uint64_t>(since1970 / 100) + 116444736000000000ULL;
}

// ---------------------------------------------------------------------------
// Tree

std::shared_ptr<StgNode> StgNode::Find(const std::string& utf8Name) const
{
    // Looks at the direct children only and goes by StgNamesEqual, so "probe" finds "Probe". The
    // methods that add or rename an element ask here first, which is how they avoid two children
    // with one name.
    for (const auto& child : children)
        if (StgNamesEqual(child->name, utf8Name))
            return child;
    return nullptr;
}

// Handles share ownership of their node, so a removed element lives on while a handle is open. The
// flag, set through the whole subtree, makes such handles answer STG_E_REVERTED and not work on a
// node that is no longer in the tree.
void StgNode::MarkRemoved()
{
    removed = true;
    for (auto& child : children)
        child->MarkRemoved();
}

// Copies the subtree and sets the parent of each node below the top; the parent of the top copy is
// for the caller to set. The removed and dropped marks are not carried over, so callers refuse a
// subtree with dropped content beforehand.
std::shared_ptr<StgNode> StgNode::DeepCopy() const
{
    auto copy = std::make_shared<StgNode>();
    copy->name = name;
    copy->type = type;
    copy->data = data;
    // Bytes still in the file stay there: the copy reads them from the
    // same descriptor.
    copy->source = source;
    copy->extents = extents;
    copy->pendingSize = pendingSize;
    std::memcpy(copy->clsid, clsid, 16);
    copy->stateBits = stateBits;
    copy->created = created;
    copy->modified = modified;
    copy->accessed = accessed;
    for (const auto& child : children) {
        auto sub = child->DeepCopy();
        sub->parent = copy.get();
        copy->children.push_back(std::move(sub));
    }
    return copy;
}

// Nodes copied from one another share the source, so the descriptor closes when the last of them
// lets it go.
StgFileSource::~StgFileSource()
{
    if (fd >= 0)
        ::close(fd);
}

StgStatus StgNode::ReadPending(std::uint64_t position, void* out, std::size_t count) const
{
    auto* bytes = static_cast<std::uint8_t*>(out);
    // Written as a subtraction so that position + count cannot overflow. With 100 bytes pending, a
    // read of 20 at 90 fails, since 20 is more than the 10 left.
    if (!source || position > pendingSize || count > pendingSize - position)
        return STG_E_READFAULT;
    // The first extent that ends after the position.
    auto extent = std::upper_bound(extents.begin(), extents.end(), position,
                                   [](std::uint64_t at, const StgExtent& e) { return at < e.position + e.length; });
    while (count > 0) {
        // The extents must follow one another without a gap. A position that falls before the next
        // extent, or after the last, has no bytes in the file and fails.
        if (extent == extents.end() || position < extent->position)
            return STG_E_READFAULT;
        // With extents of 512 bytes at 0 and at 512, a read of 100 at 500 takes 12 bytes from the
        // first, starting 500 into it, and then 88 from the start of the second.
        const std::uint64_t into = position - extent->position;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, extent->length - into));
        // Fails for a file cut short since it was opened.
        if (!StgPreadAll(source->fd, bytes, n, extent->offset + into))
            return STG_E_READFAULT;
        bytes += n;
        position += n;
        count -= n;
        ++extent;
    }
    return STG_S_OK;
}

// Reads count bytes into out and the afterCount bytes that follow them into after. If one extent
// holds both pieces, a single preadv fills the two buffers; otherwise ReadPending fetches one
// after the other. A failure to read either piece fails the call.
StgStatus StgNode::ReadPendingSplit(std::uint64_t position, void* out, std::size_t count, void* after,
                                    std::size_t afterCount) const
{
    if (!source || position > pendingSize || count > pendingSize - position ||
        afterCount > pendingSize - position - count)
        return STG_E_READFAULT;
    auto extent = std::upper_bound(extents.begin(), extents.end(), position,
                                   [](std::uint64_t at, const StgExtent& e) { return at < e.position + e.length; });
    // Added up in 64 bits; the check above has already shown that the sum lies within pendingSize.
    const std::uint64_t total = static_cast<std::uint64_t>(count) + afterCount;
    if (extent != extents.end() && position >= extent->position &&
        position + total <= extent->position + extent->length) {
        const std::uint64_t offset = extent->offset + (position - extent->position);
        iovec pieces[2] = {{out, count}, {after, afterCount}};
        ssize_t got;
        do
            got = preadv(source->fd, pieces, 2, static_cast<off_t>(offset));
        while (got < 0 && errno == EINTR);
        if (got >= 0 && static_cast<std::uint64_t>(got) == total)
            return STG_S_OK;
        // A short read: the rest piece by piece (and its failure reported).
        const std::size_t done = got > 0 ? static_cast<std::size_t>(got) : 0;
        // For a count of 100 and an afterCount of 50: if 30 bytes came, 70 more go to out and then
        // all 50 to after. If 120 came, out is full and after has 20, so only its last 30 are
        // read. An error counts as 0 bytes, and both pieces are read anew.
        if (done < count)
            return StgPreadAll(source->fd, static_cast<std::uint8_t*>(out) + done, count - done, offset + done) &&
                           StgPreadAll(source->fd, after, afterCount, offset + count)
                       ? STG_S_OK
                       : STG_E_READFAULT;
        return StgPreadAll(source->fd, static_cast<std::uint8_t*>(after) + (done - count), total - done,
                           offset + done)
                   ? STG_S_OK
                   : STG_E_READFAULT;
    }
    const StgStatus status = ReadPending(position, out, count);
    return StgFailed(status) ? status : ReadPending(position + count, after, afterCount);
}

// Brings the whole stream into memory and lets go of the file; a stream without a source needs
// nothing. Write, SetSize and View call this first, because they work on data alone.
StgStatus StgNode::LoadPending()
{
    if (!source)
        return STG_S_OK;
    // Read into a block of its own first: if memory or the file fails, the node still has its
    // source and extents, and the call can be repeated.
    StgBytes loaded;
    try {
        loaded.resize(static_cast<std::size_t>(pendingSize));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    const StgStatus status = ReadPending(0, loaded.data(), loaded.size());
    if (StgFailed(status))
        return status;
    data = std::move(loaded);
    source.reset();
    extents.clear();
    extents.shrink_to_fit();
    pendingSize = 0;
    return STG_S_OK;
}

// Tells whether this element, or one at any depth below it, has let its bytes go. MoveElementTo
// and CopyTo ask this first, since a copy would lack them.
bool StgNode::HoldsDropped() const
{
    if (dropped)
        return true;
    for (const auto& child : children)
        if (child->HoldsDropped())
            return true;
    return false;
}

// Returns the children in the order of StgNameLess16 and leaves the children list itself as it is.
// Each key carries its index into that list, by which the nodes are picked out at the end.
std::vector<std::shared_ptr<StgNode>> StgNode::Sorted() const
{
    // Each name converted once, not at every comparison.
    std::vector<std::pair<std::u16string, std::size_t>> keys;
    keys.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i)
        keys.emplace_back(StgUtf8ToUtf16(children[i]->name), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return StgNameLess16(a.first, b.first); });
    std::vector<std::shared_ptr<StgNode>> sorted;
    sorted.reserve(children.size());
    for (const auto& key : keys)
        sorted.push_back(children[key.second]);
    return sorted;
}

// ---------------------------------------------------------------------------
// Document

StgDocument::~StgDocument()
{
    // After Discard lockFd is -1 and there is nothing left to do here.
    if (lockFd >= 0) {
        // Streams still to be read hold the file open on a descriptor of
        // their own that shares the lock: it goes now.
        flock(lockFd, LOCK_UN);
        ::close(lockFd);
    }
}

// Writes the whole tree into a new file and puts that in place of the old one. A document that is
// read-only, temporary or unchanged gives STG_S_OK without touching the disk. On failure dirty
// stays set, so a later Save or Close tries again.
StgStatus StgDocument::Save()
{
    if (!writable || temporary || !dirty)
        return STG_S_OK;
    // A new file whose name another store took meanwhile.
    if (!onDisk && FileExists(path)) {
        if (LockedElsewhere(path))
            return STG_E_SHAREVIOLATION;
        // A file that turned up since this document was created is overwritten only if the creator
        // passed STGM_CREATE.
        if (!replaceExisting)
            return STG_E_FILEALREADYEXISTS;
    }
    std::vector<std::uint8_t> bytes;
    // The bytes are complete before anything on disk changes, so a tree that cannot be written
    // leaves the old file and the folder as they were.
    StgStatus status = StgSerializeTree(*root, &bytes);
    if (StgFailed(status))
        return status;
    const std::string dir = DirName(path);
    // The file is replaced by a rename, which needs write access to the folder.
    if (IsReadOnly(dir))
        return STG_E_ACCESSDENIED;
    RemoveStaleTemporaries(dir, BaseName(path));

    // Keep the permissions and, where we may, the owner of the file being
    // replaced; a new file gets the usual ones.
    FileAttributes attributes;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        attributes.perms = st.st_mode & 07777;
        attributes.uid = st.st_uid;
        attributes.gid = st.st_gid;
        attributes.keepOwner = true;
    } else {
        // The mask can be read only by setting it: the first call sets 0 and returns the old mask,
        // the second puts it back. With a mask of 022 the file gets 0666 less 022, which is 0644.
        const mode_t mask = umask(0);
        umask(mask);
        attributes.perms = 0666 & ~mask;
    }
    int fd = -1;
    status = ReplaceFile(path, bytes, attributes, &fd);
    if (StgFailed(status))
        return status;
    // The new file carries the lock from the moment it takes the name.
    if (lockFd >= 0)
        ::close(lockFd);
    // The descriptor stays open after the save because it carries the lock; the next save or
    // Discard closes it.
    lockFd = fd;
    dirty = false;
    onDisk = true;
    return STG_S_OK;
}

// Runs when the last handle goes. The document is discarded whether or not the save worked, so the
// returned status and the line on stderr are what tells of a failure.
StgStatus StgDocument::Close()
{
    const StgStatus status = Save();
    if (status != STG_S_OK)
        std::fprintf(stderr, "compound file: saving %s failed (0x%08X); %s\n", path.c_str(),
                     static_cast<unsigned>(status), onDisk ? "the previous file is kept" : "no file was written");
    Discard();
    return status;
}

void StgDocument::Discard()
{
    // Turns later writes through handles still open into STG_E_ACCESSDENIED and later saves, also
    // the one in Close, into nothing. A second Discard finds nothing more to release.
    writable = false;
    if (!key.empty()) {
        std::lock_guard<std::mutex> guard(g_registryMutex);
        auto it = Registry().find(key);
        // Only this document's own entry goes: after an earlier Discard another document may have
        // registered the same path.
        if (it != Registry().end() && it->second == this)
            Registry().erase(it);
    }
    if (lockFd >= 0) {
        flock(lockFd, LOCK_UN);
        ::close(lockFd);
        lockFd = -1;
    }
}

void StgSetWriteFunction(StgWriteFunction fn)
{
    g_writeFunction = fn;
}

void StgSetSaveHook(StgSaveHook hook)
{
    g_saveHook = hook;
}

void StgSetUnnamedTemporaries(bool allowed)
{
    g_unnamedTemporaries = allowed;
}

// ---------------------------------------------------------------------------
// Opening files

namespace {

// Looks and inserts under one hold of the mutex, so of two threads that open one path only one
// succeeds. This also covers a new document that has no file yet and so nothing on disk to lock.
StgStatus RegisterDocument(const std::shared_ptr<StgDocument>& doc)
{
    std::lock_guard<std::mutex> guard(g_registryMutex);
    if (Registry().count(doc->key))
        return STG_E_SHAREVIOLATION;
    Registry()[doc->key] = doc.get();
    return STG_S_OK;
}

bool HeldInProcess(const std::string& key)
{
    std::lock_guard<std::mutex> guard(g_registryMutex);
    return Registry().count(key) != 0;
}

} // namespace

// Tells whether a file could be put at the path now. A path with no file is fine as long as its
// folder exists; a file held by this process or locked by another is a sharing violation. Nothing
// is reserved: the state may change after the call.
StgStatus CCompoundStorage::CheckReplaceable(const char* path)
{
    if (!path || !*path)
        return STG_E_INVALIDNAME;
    const std::string key = CanonicalKey(kalvix::afx::ToSystemPath(path));
    if (key.empty())
        return STG_E_PATHNOTFOUND;
    // Held also while a new file has no name on disk yet.
    if (HeldInProcess(key))
        return STG_E_SHAREVIOLATION;
    if (!FileExists(key))
        return STG_S_OK;
    if (LockedElsewhere(key))
        return STG_E_SHAREVIOLATION;
    // The folder counts too, because replacing and deleting a file both change the folder.
    if (IsReadOnly(key) || IsReadOnly(DirName(key)))
        return STG_E_ACCESSDENIED;
    return STG_S_OK;
}

StgStatus CCompoundStorage::DeleteFile(const char* path)
{
    // Deleting asks for the same conditions as replacing, so a file that a store has open is
    // refused.
    const StgStatus status = CheckReplaceable(path);
    if (StgFailed(status))
        return status;
    if (kalvix::afx::RemovePath(path) != 0)
        return StatusFromErrno(errno);
    return STG_S_OK;
}

StgStatus CCompoundStorage::IsStorageFile(const char* path)
{
    if (!path || !*path)
        return STG_E_INVALIDNAME;
    const int fd = kalvix::afx::OpenPath(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return StatusFromErrno(errno);
    std::uint8_t head[8];
    std::size_t got = 0;
    // A read may bring fewer bytes than asked for. A file shorter than the buffer ends the loop
    // early, and got tells StgHasSignature how much there is.
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // STG_S_FALSE is not a failure code, so a caller has to compare with STG_S_OK to tell a
    // storage file from another file.
    return StgHasSignature(head, got) ? STG_S_OK : STG_S_FALSE;
}

// Makes an empty document in memory and returns its root. Without a path it is temporary and is
// never saved; with one, the path is registered at once and a file already there is locked, but
// the disk gets new content only when the document is saved.
StgStatus CCompoundStorage::CreateDocfile(const char* path, std::uint32_t mode, CCompoundStorage** out)
{
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (StgFailed(CheckModeFlags(mode)))
        return STG_E_INVALIDFLAG;
    auto doc = std::make_shared<StgDocument>();
    doc->root = std::make_shared<StgNode>();
    doc->root->type = STGTY_STORAGE;
    doc->root->name = "Root Entry";
    doc->root->created = doc->root->modified = StgNowFileTime();
    doc->writable = true;
    // Set from the start, so that a store to which nothing was added is still written when it is
    // released.
    doc->dirty = true;

    if (!path || !*path) {
        doc->temporary = true;
    } else {
        doc->key = CanonicalKey(kalvix::afx::ToSystemPath(path));
        if (doc->key.empty())
            return STG_E_PATHNOTFOUND;
        doc->path = doc->key;
        if (IsReadOnly(DirName(doc->key)))
            return STG_E_ACCESSDENIED;
        const bool exists = FileExists(doc->key);
        if (exists && !(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        if (exists) {
            // Must come before RegisterDocument: afterwards the check would find this document's
            // own key in the registry and report a sharing violation.
            const StgStatus status = CheckReplaceable(path);
            if (StgFailed(status))
                return status;
        }
        const StgStatus status = RegisterDocument(doc);
        if (StgFailed(status))
            return status;
        if (exists) {
            // Hold the old file until the new one replaces it.
            doc->lockFd = ::open(doc->key.c_str(), O_RDONLY | O_CLOEXEC);
            if (doc->lockFd < 0 || flock(doc->lockFd, LOCK_EX | LOCK_NB) != 0) {
                // Taken before Discard, whose own system calls may change errno.
                const StgStatus failed = StatusFromErrno(errno);
                doc->Discard();
                return failed;
            }
        }
        // A new file gets its name only when it is saved, whole.
        doc->onDisk = exists;
        doc->replaceExisting = (mode & STGM_CREATE) != 0;
    }
    doc->handles = 1;
    *out = new CCompoundStorage(doc, doc->root, mode);
    return STG_S_OK;
}

// Opens are exclusive even for reading: the registry admits one document for each path within the
// process, and the exclusive lock keeps out others that ask for it.
StgStatus CCompoundStorage::OpenDocfile(const char* path, std::uint32_t mode, CCompoundStorage** out)
{
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (!path || !*path)
        return STG_E_INVALIDNAME;
    if (StgFailed(CheckModeFlags(mode)))
        return STG_E_INVALIDFLAG;
    auto doc = std::make_shared<StgDocument>();
    doc->key = CanonicalKey(kalvix::afx::ToSystemPath(path));
    if (doc->key.empty())
        return STG_E_PATHNOTFOUND;
    doc->path = doc->key;
    doc->writable = WantsWrite(mode);
    // A new file held by a store has no name on disk until it is saved.
    if (!FileExists(doc->key))
        return HeldInProcess(doc->key) ? STG_E_SHAREVIOLATION : STG_E_FILENOTFOUND;
    // Saving puts a new file in this folder and renames it, so write access to the file alone is
    // not enough.
    if (doc->writable && (IsReadOnly(doc->key) || IsReadOnly(DirName(doc->key))))
        return STG_E_ACCESSDENIED;
    // From here on the registry points to the document, so each failure below has to go through
    // Discard; otherwise the entry would outlive the document and block the path.
    StgStatus status = RegisterDocument(doc);
    if (StgFailed(status))
        return status;
    doc->lockFd = ::open(doc->key.c_str(), O_RDONLY | O_CLOEXEC);
    if (doc->lockFd < 0) {
        status = StatusFromErrno(errno);
        doc->Discard();
        return status;
    }
    if (flock(doc->lockFd, LOCK_EX | LOCK_NB) != 0) {
        status = errno == EWOULDBLOCK ? STG_E_SHAREVIOLATION : StatusFromErrno(errno);
        doc->Discard();
        return status;
    }
    doc->onDisk = true;
    // A document that is only read leaves its large streams in the file
    // until they are read, straight into what reads them.
    status = StgParseFile(doc->lockFd, doc->path.c_str(), &doc->root, !doc->writable);
    if (StgFailed(status)) {
        doc->Discard();
        return status;
    }
    // One for the handle made next. Each further storage or stream handle adds one, and the
    // release that brings the count to 0 closes the document.
    doc->handles = 1;
    *out = new CCompoundStorage(doc, doc->root, mode);
    return STG_S_OK;
}

// Parses a file image held by the caller. The document has neither path nor lock, and the handle's
// mode makes CheckWritable refuse changes. A null pointer is accepted only with a size of 0.
StgStatus CCompoundStorage::OpenMemory(const void* data, std::size_t size, CCompoundStorage** out)
{
    if (!out || (!data && size))
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    auto doc = std::make_shared<StgDocument>();
    doc->temporary = true;
    const StgStatus status = StgParseTree(static_cast<const std::uint8_t*>(data), size, &doc->root);
    if (StgFailed(status))
        return status;
    doc->handles = 1;
    *out = new CCompoundStorage(doc, doc->root, STGM_READ | STGM_SHARE_EXCLUSIVE);
    return STG_S_OK;
}

// ---------------------------------------------------------------------------
// Storage handles

CCompoundStorage::CCompoundStorage(std::shared_ptr<StgDocument> doc, std::shared_ptr<StgNode> node,
                                   std::uint32_t mode)
    : m_doc(std::move(doc)), m_node(std::move(node)), m_mode(mode)
{
}

CCompoundStorage::~CCompoundStorage() = default;

void CCompoundStorage::AddRef()
{
    ++m_refs;
}

// At the last release the result of the save is dropped; a caller who must know whether the file
// was written uses ReleaseChecked.
std::uint32_t CCompoundStorage::Release()
{
    if (m_refs > 1)
        return --m_refs;
    ReleaseChecked();
    return 0;
}

StgStatus CCompoundStorage::ReleaseChecked()
{
    if (--m_refs > 0)
        return STG_S_OK;
    // A pointer of its own, because deleting this handle destroys m_doc, and the document is still
    // needed for the count and for Close.
    std::shared_ptr<StgDocument> doc = m_doc;
    delete this;
    if (--doc->handles == 0)
        return doc->Close();
    return STG_S_OK;
}

bool CCompoundStorage::IsRoot() const
{
    return m_node == m_doc->root;
}

StgStatus CCompoundStorage::CheckLive() const
{
    return m_node->removed ? STG_E_REVERTED : STG_S_OK;
}

StgStatus CCompoundStorage::CheckWritable() const
{
    if (m_node->removed)
        return STG_E_REVERTED;
    // Both the handle and the document must allow writing: after Abandon, a handle opened for
    // writing is still there, but its document no longer takes changes.
    if (!WantsWrite(m_mode) || !m_doc->writable)
        return STG_E_ACCESSDENIED;
    return STG_S_OK;
}

// Adds an element to this storage. With STGM_CREATE one of the same name is removed first, subtree
// included, whether it is a stream or a storage; without it the name must be free.
StgStatus CCompoundStorage::AddChild(const char* name, std::uint32_t mode, std::uint32_t type,
                                     std::shared_ptr<StgNode>* added)
{
    std::string utf8;
    StgStatus status = ValidateName(name, &utf8);
    if (StgFailed(status))
        return status;
    if (StgFailed(status = CheckModeFlags(mode)) || StgFailed(status = CheckWritable()))
        return status;
    try {
        if (auto existing = m_node->Find(utf8)) {
            if (!(mode & STGM_CREATE))
                return STG_E_FILEALREADYEXISTS;
            // Marked before it leaves the list, so that handles open on the old element or below
            // it turn to STG_E_REVERTED.
            existing->MarkRemoved();
            m_node->children.erase(std::find(m_node->children.begin(), m_node->children.end(), existing));
        }
        auto node = std::make_shared<StgNode>();
        node->name = utf8;
        node->type = type;
        node->parent = m_node.get();
        if (type == STGTY_STORAGE)
            node->created = node->modified = StgNowFileTime();
        m_node->children.push_back(node);
        m_doc->dirty = true;
        *added = std::move(node);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return STG_S_OK;
}

// Finds an existing child without changing anything. A stream asked for as a storage, or the other
// way round, counts as not found, and write access is granted only through a storage that is
// itself open for writing.
StgStatus CCompoundStorage::FindChild(const char* name, std::uint32_t mode, std::uint32_t type,
                                      std::shared_ptr<StgNode>* found) const
{
    std::string utf8;
    StgStatus status = ValidateName(name, &utf8);
    if (StgFailed(status))
        return status;
    if (StgFailed(status = CheckModeFlags(mode)) || StgFailed(status = CheckLive()))
        return status;
    if (mode & STGM_CREATE)
        return STG_E_INVALIDFLAG;
    auto node = m_node->Find(utf8);
    if (!node || node->type != type)
        return STG_E_FILENOTFOUND;
    if (WantsWrite(mode) && (!m_doc->writable || !WantsWrite(m_mode)))
        return STG_E_ACCESSDENIED;
    *found = std::move(node);
    return STG_S_OK;
}

StgStatus CCompoundStorage::ElementType(const char* name, std::uint32_t* type) const
{
    if (!type)
        return STG_E_INVALIDPOINTER;
    std::string utf8;
    StgStatus status = ValidateName(name, &utf8);
    if (StgFailed(status) || StgFailed(status = CheckLive()))
        return status;
    const auto node = m_node->Find(utf8);
    if (!node)
        return STG_E_FILENOTFOUND;
    *type = node->type;
    return STG_S_OK;
}

// The common body of the calls that create and open children: gets the node, then wraps it in a
// handle that shares the document. *out is null after a failure. The document's handle count goes
// up only once the handle exists, as nobody would bring it down again otherwise.
template <class Element>
StgStatus CCompoundStorage::ChildHandle(const char* name, std::uint32_t mode, std::uint32_t type, bool create,
                                        Element** out)
{
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    std::shared_ptr<StgNode> node;
    const StgStatus status = create ? AddChild(name, mode, type, &node) : FindChild(name, mode, type, &node);
    if (StgFailed(status))
        return status;
    try {
        *out = new Element(m_doc, node, mode);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    ++m_doc->handles;
    return STG_S_OK;
}

StgStatus CCompoundStorage::CreateStorage(const char* name, std::uint32_t mode, CCompoundStorage** out)
{
    return ChildHandle(name, mode, STGTY_STORAGE, true, out);
}

StgStatus CCompoundStorage::OpenStorage(const char* name, std::uint32_t mode, CCompoundStorage** out)
{
    return ChildHandle(name, mode, STGTY_STORAGE, false, out);
}

StgStatus CCompoundStorage::CreateStream(const char* name, std::uint32_t mode, CCompoundStream** out)
{
    return ChildHandle(name, mode, STGTY_STREAM, true, out);
}

StgStatus CCompoundStorage::OpenStream(const char* name, std::uint32_t mode, CCompoundStream** out)
{
    return ChildHandle(name, mode, STGTY_STREAM, false, out);
}

StgStatus CCompoundStorage::DestroyElement(const char* name)
{
    std::string utf8;
    StgStatus status = ValidateName(name, &utf8);
    if (StgFailed(status) || StgFailed(status = CheckWritable()))
        return status;
    // This pointer keeps the node alive while it is erased from the list.
    auto node = m_node->Find(utf8);
    if (!node)
        return STG_E_FILENOTFOUND;
    node->MarkRemoved();
    m_node->children.erase(std::find(m_node->children.begin(), m_node->children.end(), node));
    m_doc->dirty = true;
    return STG_S_OK;
}

StgStatus CCompoundStorage::RenameElement(const char* oldName, const char* newName)
{
    std::string from, to;
    StgStatus status = ValidateName(oldName, &from);
    if (StgFailed(status) || StgFailed(status = ValidateName(newName, &to)) || StgFailed(status = CheckWritable()))
        return status;
    auto node = m_node->Find(from);
    if (!node)
        return STG_E_FILENOTFOUND;
    auto clash = m_node->Find(to);
    // The clash may be the element itself: "probe" renamed to "Probe" finds its own node, and that
    // change of case is allowed.
    if (clash && clash != node)
        return STG_E_FILEALREADYEXISTS;
    node->name = to;
    m_doc->dirty = true;
    return STG_S_OK;
}

// Puts a copy of the element and its subtree into target, possibly in another document, and with
// move then removes the one here. As a move copies too, handles open on the moved element answer
// STG_E_REVERTED afterwards.
StgStatus CCompoundStorage::MoveElementTo(const char* name, CCompoundStorage* target, const char* newName, bool move)
{
    if (!target)
        return STG_E_INVALIDPOINTER;
    std::string from, to;
    StgStatus status = ValidateName(name, &from);
    if (StgFailed(status) || StgFailed(status = ValidateName(newName, &to)))
        return status;
    // A plain copy only reads this storage; a move also changes it. The target needs write access
    // in both cases.
    if (StgFailed(status = move ? CheckWritable() : CheckLive()) || StgFailed(status = target->CheckWritable()))
        return status;
    auto node = m_node->Find(from);
    if (!node)
        return STG_E_FILENOTFOUND;
    // Moving a storage into itself or below itself would cut it loose.
    for (const StgNode* p = target->m_node.get(); p; p = p->parent)
        if (p == node.get())
            return STG_E_ACCESSDENIED;
    // Bytes that were let go cannot be copied.
    if (node->HoldsDropped())
        return STG_E_REVERTED;
    try {
        auto copy = node->DeepCopy();
        copy->name = to;
        copy->parent = target->m_node.get();
        if (auto existing = target->m_node->Find(to)) {
            // The element would replace itself. Going on would remove the very node being copied,
            // so nothing is done.
            if (existing == node)
                return STG_S_OK;
            existing->MarkRemoved();
            auto& list = target->m_node->children;
            list.erase(std::find(list.begin(), list.end(), existing));
        }
        target->m_node->children.push_back(std::move(copy));
        target->m_doc->dirty = true;
        if (move) {
            // Comes after the copy is in the target's list, so running out of memory while copying
            // leaves the element where it was.
            node->MarkRemoved();
            m_node->children.erase(std::find(m_node->children.begin(), m_node->children.end(), node));
            m_doc->dirty = true;
        }
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return STG_S_OK;
}

// Copies the children and the class of this storage, not the storage as an element. Children of
// the target with the same names are replaced; its others stay.
StgStatus CCompoundStorage::CopyTo(CCompoundStorage* target)
{
    if (!target)
        return STG_E_INVALIDPOINTER;
    StgStatus status = CheckLive();
    if (StgFailed(status) || StgFailed(status = target->CheckWritable()))
        return status;
    // A target that is this storage or lies below it would receive a copy of itself, so its line
    // of parents is walked up to the root.
    for (const StgNode* p = target->m_node.get(); p; p = p->parent)
        if (p == m_node.get())
            return STG_E_ACCESSDENIED;
    if (m_node->HoldsDropped())
        return STG_E_REVERTED;
    try {
        for (const auto& child : m_node->Sorted()) {
            auto copy = child->DeepCopy();
            copy->parent = target->m_node.get();
            if (auto existing = target->m_node->Find(child->name)) {
                existing->MarkRemoved();
                auto& list = target->m_node->children;
                list.erase(std::find(list.begin(), list.end(), existing));
            }
            target->m_node->children.push_back(std::move(copy));
        }
        std::memcpy(target->m_node->clsid, m_node->clsid, 16);
        target->m_doc->dirty = true;
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return STG_S_OK;
}

// Only a root handle open for writing reaches the disk. Changes made through an inner storage are
// already in the tree all handles share, so its commit has nothing to do and they are written with
// the root. The flags are ignored.
StgStatus CCompoundStorage::Commit(std::uint32_t)
{
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    if (IsRoot() && WantsWrite(m_mode))
        return m_doc->Save();
    return STG_S_OK;
}

StgStatus CCompoundStorage::Revert()
{
    return CheckLive();
}

// Gives up the document without saving and frees its path and lock at once. Open handles must
// still be released; the last one then finds nothing to save.
StgStatus CCompoundStorage::Abandon()
{
    if (!IsRoot())
        return STG_E_INVALIDFUNCTION;
    m_doc->Discard();
    return STG_S_OK;
}

StgStatus CCompoundStorage::SetElementTimes(const char* name, const std::uint64_t* created,
                                            const std::uint64_t* accessed, const std::uint64_t* modified)
{
    StgStatus status = CheckWritable();
    if (StgFailed(status))
        return status;
    StgNode* node = m_node.get();
    // A null or empty name means this storage itself. Below, a null time leaves that time as it
    // is.
    if (name && *name) {
        std::string utf8;
        if (StgFailed(status = ValidateName(name, &utf8)))
            return status;
        auto found = m_node->Find(utf8);
        if (!found)
            return STG_E_FILENOTFOUND;
        node = found.get();
    }
    if (created)
        node->created = *created;
    if (accessed)
        node->accessed = *accessed;
    if (modified)
        node->modified = *modified;
    m_doc->dirty = true;
    return STG_S_OK;
}

StgStatus CCompoundStorage::SetClass(const std::uint8_t clsid[16])
{
    const StgStatus status = CheckWritable();
    if (StgFailed(status))
        return status;
    std::memcpy(m_node->clsid, clsid, 16);
    m_doc->dirty = true;
    return STG_S_OK;
}

StgStatus CCompoundStorage::SetStateBits(std::uint32_t bits, std::uint32_t mask)
{
    const StgStatus status = CheckWritable();
    if (StgFailed(status))
        return status;
    // Only bits set in the mask change: state 1100 with mask 0110 and bits 0010 keeps 1000 and
    // takes 0010, which gives 1010.
    m_node->stateBits = (m_node->stateBits & ~mask) | (bits & mask);
    m_doc->dirty = true;
    return STG_S_OK;
}

StgStatus CCompoundStorage::Stat(StgStat* stat) const
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    FillStat(*m_node, m_mode, stat);
    // The root reports the path of its file in place of its element name; a document without a
    // path keeps the element name.
    if (IsRoot() && !m_doc->path.empty()) {
        // The file's path in the program's text; kept as the system has it
        // when a folder above the file has a name the program cannot hold.
        CString name;
        stat->name = kalvix::afx::FromSystemPath(m_doc->path, name) ? name.str() : m_doc->path;
    }
    return STG_S_OK;
}

// ---------------------------------------------------------------------------
// Enumeration

struct CCompoundEnum::Impl
{
    // Copies taken when the enumeration starts, so elements added, renamed or removed later do not
    // change what Next returns.
    std::vector<StgStat> items;
    std::size_t next = 0;
};

CCompoundEnum::CCompoundEnum() : m_impl(std::make_unique<Impl>()) {}
CCompoundEnum::~CCompoundEnum() = default;

StgStatus CCompoundStorage::EnumElements(CCompoundEnum** out)
{
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    try {
        auto* walker = new CCompoundEnum;
        for (const auto& child : m_node->Sorted()) {
            StgStat stat;
            FillStat(*child, 0, &stat);
            walker->m_impl->items.push_back(std::move(stat));
        }
        *out = walker;
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return STG_S_OK;
}

StgStatus CCompoundEnum::Next(StgStat* stat)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    // The end is STG_S_FALSE, with *stat left alone; a loop should run while the result is
    // STG_S_OK.
    if (m_impl->next >= m_impl->items.size())
        return STG_S_FALSE;
    *stat = m_impl->items[m_impl->next++];
    return STG_S_OK;
}

void CCompoundEnum::Release()
{
    delete this;
}

// ---------------------------------------------------------------------------
// Streams

CCompoundStream::CCompoundStream(std::shared_ptr<StgDocument> doc, std::shared_ptr<StgNode> node, std::uint32_t mode)
    : m_doc(std::move(doc)), m_node(std::move(node)), m_mode(mode)
{
}

CCompoundStream::~CCompoundStream() = default;

void CCompoundStream::AddRef()
{
    ++m_refs;
}

std::uint32_t CCompoundStream::Release()
{
    if (m_refs > 1)
        return --m_refs;
    ReleaseChecked();
    return 0;
}

// Streams count as handles of the document like storages do, so a stream released after its root
// is what triggers the save, and its status comes back here.
StgStatus CCompoundStream::ReleaseChecked()
{
    if (--m_refs > 0)
        return STG_S_OK;
    std::shared_ptr<StgDocument> doc = m_doc;
    delete this;
    if (--doc->handles == 0)
        return doc->Close();
    return STG_S_OK;
}

StgStatus CCompoundStream::CheckLive() const
{
    return m_node->removed ? STG_E_REVERTED : STG_S_OK;
}

// Reads from the handle's position and may return fewer bytes than asked for; at or past the end
// it is STG_S_OK with *read at 0. A stream still in the file is served through m_ahead, one in
// memory from data.
StgStatus CCompoundStream::Read(void* buffer, std::uint32_t count, std::uint32_t* read)
{
    if (read)
        *read = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    if (m_node->dropped)
        return STG_E_REVERTED;
    if (m_node->Pending()) {
        const std::uint64_t size = m_node->pendingSize;
        if (m_pos >= size)
            return STG_S_OK;
        const std::uint64_t n = std::min<std::uint64_t>(count, size - m_pos);
        // The kept bytes must hold the whole read. With 8192 bytes kept from 1000 on, a read at
        // 9000 is 8000 into them with 192 left: 100 bytes are served from here, 200 go to the
        // file.
        if (m_pos >= m_aheadAt && m_pos - m_aheadAt <= m_ahead.size() && n <= m_ahead.size() - (m_pos - m_aheadAt)) {
            // Read ahead already.
            std::memcpy(buffer, m_ahead.data() + (m_pos - m_aheadAt), static_cast<std::size_t>(n));
        } else {
            StgStatus got;
            try {
                if (n < kReadAhead) {
                    // A small read: the bytes from here on, into the buffer
                    // kept for the reads that follow.
                    m_ahead.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kReadAhead, size - m_pos)));
                    m_aheadAt = m_pos;
                    got = m_node->ReadPending(m_pos, m_ahead.data(), m_ahead.size());
                    if (!StgFailed(got))
                        std::memcpy(buffer, m_ahead.data(), static_cast<std::size_t>(n));
                } else {
                    // A large read straight into the reader's buffer, and
                    // what follows it into the kept one in the same read.
                    const std::uint64_t end = m_pos + n;
                    // In a stream of 20000 bytes a read of 10000 from 0 ends at 10000, and the
                    // next 8192 are kept. Near the end of the stream fewer are, down to none.
                    m_ahead.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kReadAhead, size - end)));
                    m_aheadAt = end;
                    got = m_node->ReadPendingSplit(m_pos, buffer, static_cast<std::size_t>(n), m_ahead.data(),
                                                   m_ahead.size());
                }
            } catch (const std::bad_alloc&) {
                got = STG_E_INSUFFICIENTMEMORY;
            }
            if (StgFailed(got)) {
                // The buffer may hold part of a failed read, so it is emptied before a later read
                // can be served from it. The position has not moved, and the read can be repeated.
                m_ahead.clear();
                return got;
            }
        }
        m_pos += n;
        if (read)
            *read = static_cast<std::uint32_t>(n);
        return STG_S_OK;
    }
    const auto& data = m_node->data;
    if (m_pos >= data.size())
        return STG_S_OK;
    const std::uint64_t n = std::min<std::uint64_t>(count, data.size() - m_pos);
    std::memcpy(buffer, data.data() + m_pos, static_cast<std::size_t>(n));
    m_pos += n;
    if (read)
        *read = static_cast<std::uint32_t>(n);
    return STG_S_OK;
}

// Writes at the handle's position and grows the stream as needed. The change is made in memory and
// marks the document dirty; the file changes when the document is saved.
StgStatus CCompoundStream::Write(const void* buffer, std::uint32_t count, std::uint32_t* written)
{
    if (written)
        *written = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    if (!WantsWrite(m_mode) || !m_doc->writable)
        return STG_E_ACCESSDENIED;
    // Writing nothing leaves the time and the dirty flag alone and does not bring a pending stream
    // into memory.
    if (count == 0)
        return STG_S_OK;
    if (StgFailed(status = m_node->LoadPending()))
        return status;
    auto& data = m_node->data;
    const std::uint64_t end = m_pos + count;
    // Tested before the casts to size_t below; PTRDIFF_MAX is more than the vector could ever
    // hold.
    if (end > static_cast<std::uint64_t>(PTRDIFF_MAX))
        return STG_E_MEDIUMFULL;
    try {
        // Room first (growing geometrically), so that nothing below fails.
        if (end > data.capacity())
            data.reserve(std::max<std::size_t>(static_cast<std::size_t>(end), 2 * data.capacity()));
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    // A gap left by a seek past the end reads as zeros; the bytes written
    // are copied once, without filling their place first.
    if (m_pos > data.size())
        data.resize(static_cast<std::size_t>(m_pos), 0);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The part that falls on existing bytes is overwritten and the rest appended: 10 bytes at
    // position 95 of 100 overwrite 5 and append 5, which leaves 105.
    const std::size_t overlap = static_cast<std::size_t>(std::min<std::uint64_t>(count, data.size() - m_pos));
    std::memcpy(data.data() + m_pos, bytes, overlap);
    data.insert(data.end(), bytes + overlap, bytes + count);
    m_pos = end;
    m_node->modified = StgNowFileTime();
    m_doc->dirty = true;
    if (written)
        *written = count;
    return STG_S_OK;
}

// Takes over the caller's block as the whole content without copying it. Bytes still in the file
// are given up unread, and the position goes to the end, as it would after writing them all.
StgStatus CCompoundStream::Assign(StgBytes&& bytes)
{
    StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    if (!WantsWrite(m_mode) || !m_doc->writable)
        return STG_E_ACCESSDENIED;
    m_node->data = std::move(bytes);
    m_node->source.reset();
    m_node->extents.clear();
    m_node->pendingSize = 0;
    m_pos = m_node->data.size();
    m_node->modified = StgNowFileTime();
    m_doc->dirty = true;
    return STG_S_OK;
}

// Hands out a pointer into the node's own memory, loading a pending stream first. It holds only
// until the content changes, through any handle, by Write, Assign, SetSize or DropContent, or
// until the node goes.
StgStatus CCompoundStream::View(const std::uint8_t** data, std::uint64_t* size) const
{
    if (!data || !size)
        return STG_E_INVALIDPOINTER;
    StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    if (m_node->dropped)
        return STG_E_REVERTED;
    if (StgFailed(status = m_node->LoadPending()))
        return status;
    *data = m_node->data.data();
    *size = m_node->data.size();
    return STG_S_OK;
}

// Frees the stream's bytes for good: later reads and views, also through other handles, give
// STG_E_REVERTED. A writable document needs the bytes for its next save, so there the call does
// nothing and answers STG_S_FALSE.
StgStatus CCompoundStream::DropContent()
{
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    if (m_doc->writable)
        return STG_S_FALSE;
    if (!m_node->dropped) {
        // Has to come first, while the content is still there to be measured.
        m_node->droppedSize = m_node->StreamSize();
        m_node->dropped = true;
        // Swapping with an empty block gives the memory back; clear would keep the capacity.
        StgBytes().swap(m_node->data);
        m_node->source.reset();
        std::vector<StgExtent>().swap(m_node->extents);
        m_node->pendingSize = 0;
    }
    return STG_S_OK;
}

StgStatus CCompoundStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition)
{
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    std::int64_t base;
    switch (origin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<std::int64_t>(m_pos);
        break;
    case STREAM_SEEK_END:
        base = static_cast<std::int64_t>(m_node->StreamSize());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    // Refuses a position below 0 and a sum above INT64_MAX, and leaves the position as it was. A
    // position past the end is allowed: reads there give nothing, and a write fills the gap with
    // zeros.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        return STG_E_INVALIDFUNCTION;
    m_pos = static_cast<std::uint64_t>(base + offset);
    if (newPosition)
        *newPosition = m_pos;
    return STG_S_OK;
}

// Cuts the stream or extends it with zeros. The position does not move, even when it now lies past
// the end.
StgStatus CCompoundStream::SetSize(std::uint64_t size)
{
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    if (!WantsWrite(m_mode) || !m_doc->writable)
        return STG_E_ACCESSDENIED;
    if (size > static_cast<std::uint64_t>(PTRDIFF_MAX))
        return STG_E_MEDIUMFULL;
    const StgStatus loaded = m_node->LoadPending();
    if (StgFailed(loaded))
        return loaded;
    try {
        m_node->data.resize(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    m_node->modified = StgNowFileTime();
    m_doc->dirty = true;
    return STG_S_OK;
}

StgStatus CCompoundStream::Stat(StgStat* stat) const
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    FillStat(*m_node, m_mode, stat);
    return STG_S_OK;
}

// Makes a second handle on the same node: content is shared, while the position starts at this
// one's and then moves on its own. The copy counts as a handle of the document and has to be
// released too.
StgStatus CCompoundStream::Clone(CCompoundStream** out)
{
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    const StgStatus status = CheckLive();
    if (StgFailed(status))
        return status;
    ++m_doc->handles;
    auto* copy = new CCompoundStream(m_doc, m_node, m_mode);
    copy->m_pos = m_pos;
    *out = copy;
    return STG_S_OK;
}
