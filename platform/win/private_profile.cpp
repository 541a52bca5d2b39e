/*
 * Reads and edits INI-style settings files in the manner of the Windows private profile calls. The
 * text is held as a list of lines that each lookup parses afresh, so an edit leaves the text of
 * the other lines as it was. Callers pass Windows-1252 text while the lines hold UTF-8; names are
 * converted before they are compared, results after they are found. The Windows-style functions
 * load the file, look up or change lines, and save it whole through a temporary file. Saving,
 * probing and the lock class work together through advisory flock locks.
 */
#include "platform/win/private_profile.h"

#include "platform/afx/system_path.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvix::win {
namespace {

using kalvix::afx::Cp1252ToUtf8;

// The file's form of a text of the program's.
std::string OnDisk(const std::string& text)
{
    return Cp1252ToUtf8(text);
}

// The program's form of a text of the file; false when it cannot be held.
bool FromDisk(const std::string& text, std::string& out)
{
    return kalvix::afx::Utf8ToCp1252Exact(text, out);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Folds A to Z only and leaves the bytes of multi-byte UTF-8 characters alone, so accented letters
// in names must match in case.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

enum class LineKind
{
    blank,
    comment,
    section,
    entry
};

struct ParsedLine
{
    LineKind kind = LineKind::blank;
    std::string name;   // section or key name
    std::string value;  // raw value (trimmed), entries only
    bool hasEquals = false;
};

// Classifies one line by its first non-blank character; anything that is not blank, ';' or '[' is
// an entry, even without '='. "k = a=b" splits at the first '=' into the name "k" and the value
// "a=b".
ParsedLine Parse(const std::string& line)
{
    ParsedLine p;
    const std::string t = Trim(line);
    if (t.empty())
        return p;
    if (t[0] == ';') {
        p.kind = LineKind::comment;
        return p;
    }
    if (t[0] == '[') {
        p.kind = LineKind::section;
        size_t close = t.find(']');
        // A header without ']' takes the rest of the line as its name. For "[ab]" close is 3, so
        // close - 1 gives the two characters between the brackets.
        p.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return p;
    }
    p.kind = LineKind::entry;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
        p.name = t;
        return p;
    }
    p.hasEquals = true;
    p.name = Trim(t.substr(0, eq));
    p.value = Trim(t.substr(eq + 1));
    return p;
}

// Windows takes off one pair of matching quotes around a value it reads.
std::string StripQuotes(const std::string& v)
{
    // The length test keeps a lone quote character from being taken as both ends of a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Builds a list in which each name ends in a NUL and one more NUL ends the list: "a" and "b" give
// 5 bytes, a NUL b NUL NUL. No names give two NULs.
std::string NameList(const std::vector<std::string>& names)
{
    if (names.empty())
        return std::string(2, '\0');
    std::string out;
    for (const std::string& n : names) {
        out += n;
        out += '\0';
    }
    out += '\0';
    return out;
}

// Cuts the text to fit and always terminates it; the count returned leaves out the NUL. "hello"
// into a buffer of 4 stores "hel" and returns 3.
unsigned long CopyOut(const std::string& text, char* buffer, unsigned long size)
{
    if (!buffer || size == 0)
        return 0;
    unsigned long n = static_cast<unsigned long>(text.size());
    if (n > size - 1)
        n = size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// A name list that does not fit is cut and still ends with two NULs; the
// result is then size - 2, as the Windows function reports it.
unsigned long CopyList(const std::string& list, char* buffer, unsigned long size)
{
    if (!buffer || size == 0)
        return 0;
    if (list.size() <= size) {
        std::memcpy(buffer, list.data(), list.size());
        // The count leaves out the list's final NUL: the 5 bytes for "a" and "b" return 4. An
        // empty list returns 0.
        return list[0] == '\0' ? 0 : static_cast<unsigned long>(list.size() - 1);
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// A rename onto a symbolic link would replace the link itself, so the file it points to becomes
// the target.
std::string ResolvedTarget(const std::string& fileName)
{
    char resolved[4096];
    struct stat st;
    if (lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(fileName.c_str(), resolved))
        return resolved;
    return fileName;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        // A write may take only part of the data, so the loop goes on from what was accepted and
        // retries when a signal interrupts it.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The name extends the target's own path, which puts the temporary file in the same folder; rename
// cannot move a file across file systems. Process id, counter and random number keep concurrent
// savers apart.
std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%08x.tmp", int(getpid()), counter++, unsigned(rd()));
    return target + suffix;
}

// Replaces the file in one step: the text goes to a temporary file that is then renamed over the
// target, so a reader sees either the old content or the new. On failure before the rename the
// target is unchanged and the temporary file is removed.
bool WriteFileWhole(const std::string& fileName, const std::string& text)
{
    if (fileName.empty())
        return false;
    const std::string target = ResolvedTarget(kalvix::afx::ToSystemPath(fileName));

    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            return false;
        // A read-only file stays read-only, also for a privileged user.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            return false;
        // Another program that holds the file locked is not overwritten.
        int lockFd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd >= 0) {
            // This only tests for a lock: closing the descriptor gives it up again. flock locks
            // belong to the open file, so a CProfileFileLock held on the target by this same
            // process also makes the save fail.
            bool busy = ::flock(lockFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(lockFd);
            if (busy)
                return false;
        }
    }

    const std::string temp = TemporaryName(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, text);
    // The rename brings in a new file with default permissions, so the old file's mode is copied
    // to it first.
    if (ok && exists)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (ok)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. The new content is already
    // in place, so a failure here does not fail the save.
    int dirFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CPrivateProfile

bool CPrivateProfile::Load(const std::string& fileName)
{
    m_lines.clear();
    // A file that does not exist yet will be written with CRLF line ends.
    m_crlf = true;
    if (fileName.empty())
        return false;
    FILE* f = kalvix::afx::OpenStream(fileName.c_str(), "rb");
    // A missing file counts as an empty profile, which lets the write calls create it. Other
    // errors return false, so that those calls do not replace a file they could not read.
    if (!f)
        return errno == ENOENT;
    std::string text;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return false;
    SetText(text);
    return true;
}

void CPrivateProfile::SetText(const std::string& bytes)
{
    // Files are UTF-8; one that is not (an older file in Windows-1252) is
    // read in that code page and written in UTF-8 from then on.
    const std::string text = kalvix::afx::IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
    m_lines.clear();
    size_t firstEnd = text.find('\n');
    // The first line end decides for the whole file: "a\nb\r\n" is written back with LF
    // throughout. Text without a line end gets CRLF.
    m_crlf = firstEnd == std::string::npos || (firstEnd > 0 && text[firstEnd - 1] == '\r');
    size_t start = 0;
    // A final line end does not add an empty line, because start then equals the text's size and
    // the loop stops.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// Ends every line with the chosen line end, so a last line that had none gains one.
std::string CPrivateProfile::GetText() const
{
    const char* eol = m_crlf ? "\r\n" : "\n";
    std::string out;
    for (const std::string& line : m_lines) {
        out += line;
        out += eol;
    }
    return out;
}

// Returns the index of the first matching header, or -1. When a section name occurs twice, lookups
// and edits reach only the first one.
int CPrivateProfile::FindSection(const std::string& section) const
{
    const std::string wanted = Trim(OnDisk(section));
    for (size_t i = 0; i < m_lines.size(); ++i) {
        ParsedLine p = Parse(m_lines[i]);
        if (p.kind == LineKind::section && EqualNoCase(p.name, wanted))
            return static_cast<int>(i);
    }
    return -1;
}

// Gives the lines after the header as a half-open range, up to the next header or the end of the
// file. header must be a valid index from FindSection, so callers turn -1 away first.
void CPrivateProfile::SectionBody(int header, int& first, int& end) const
{
    first = header + 1;
    end = first;
    while (end < static_cast<int>(m_lines.size()) && Parse(m_lines[end]).kind != LineKind::section)
        ++end;
}

// The first of several equal keys wins. Comments are not entries, so a key behind ';' is not
// found.
int CPrivateProfile::FindKeyLine(int header, const std::string& key) const
{
    int first, end;
    SectionBody(header, first, end);
    const std::string wanted = Trim(OnDisk(key));
    for (int i = first; i < end; ++i) {
        ParsedLine p = Parse(m_lines[i]);
        if (p.kind == LineKind::entry && EqualNoCase(p.name, wanted))
            return i;
    }
    return -1;
}

// Leaves value untouched when it returns false. A key with nothing after '=', or with no '=' at
// all, is found with an empty value.
bool CPrivateProfile::Find(const std::string& section, const std::string& key, std::string& value) const
{
    int header = FindSection(section);
    if (header < 0)
        return false;
    int line = FindKeyLine(header, key);
    if (line < 0)
        return false;
    // A value the program cannot hold reads as missing (and stays in the
    // file as it is).
    std::string held;
    if (!FromDisk(StripQuotes(Parse(m_lines[line]).value), held))
        return false;
    value = std::move(held);
    return true;
}

bool CPrivateProfile::HasSection(const std::string& section) const
{
    return FindSection(section) >= 0;
}

// Lists names in file order, repeats included, and leaves out those the program's code page cannot
// hold.
std::vector<std::string> CPrivateProfile::GetSectionNames() const
{
    std::vector<std::string> names;
    for (const std::string& line : m_lines) {
        ParsedLine p = Parse(line);
        std::string name;
        if (p.kind == LineKind::section && FromDisk(p.name, name))
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> CPrivateProfile::GetKeyNames(const std::string& section) const
{
    std::vector<std::string> names;
    int header = FindSection(section);
    if (header < 0)
        return names;
    int first, end;
    SectionBody(header, first, end);
    for (int i = first; i < end; ++i) {
        ParsedLine p = Parse(m_lines[i]);
        std::string name;
        if (p.kind == LineKind::entry && FromDisk(p.name, name))
            names.push_back(name);
    }
    return names;
}

// Changes the key's line, or adds the key, or adds both section and key at the end of the file.
// The whole line is rewritten, so the key takes the caller's spelling and spaces around '=' go.
bool CPrivateProfile::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    // A line break would split the entry into further lines, a ']' would cut the section name
    // short when read back, and a '=' in the key would move part of it into the value.
    auto breaksLine = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value) || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos || Trim(key).empty())
        return false;
    const std::string entry = Trim(OnDisk(key)) + "=" + OnDisk(value);
    int header = FindSection(section);
    if (header < 0) {
        m_lines.push_back("[" + Trim(OnDisk(section)) + "]");
        m_lines.push_back(entry);
        return true;
    }
    int line = FindKeyLine(header, key);
    if (line >= 0) {
        m_lines[line] = entry;
        return true;
    }
    // A new key goes after the last non-blank line of the section.
    int first, end;
    SectionBody(header, first, end);
    // With "[A]", "x=1", "", "[B]" the range is 1 to 3 and at steps back to 2, so the new key
    // lands before the blank line that separates the sections.
    int at = end;
    while (at > first && Trim(m_lines[at - 1]).empty())
        --at;
    m_lines.insert(m_lines.begin() + at, entry);
    return true;
}

bool CPrivateProfile::DeleteKey(const std::string& section, const std::string& key)
{
    int header = FindSection(section);
    if (header < 0)
        return false;
    int line = FindKeyLine(header, key);
    if (line < 0)
        return false;
    m_lines.erase(m_lines.begin() + line);
    return true;
}

// Removes the header and everything up to the next one, comments and blank lines included.
bool CPrivateProfile::DeleteSection(const std::string& section)
{
    int header = FindSection(section);
    if (header < 0)
        return false;
    int first, end;
    SectionBody(header, first, end);
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
    return true;
}

// Comments move ahead of the new entries wherever they stood, and blank lines between old entries
// are dropped. Entries are stored as whole lines, without the checks SetValue makes.
void CPrivateProfile::ReplaceSection(const std::string& section, const std::vector<std::string>& programEntries)
{
    std::vector<std::string> entries;
    for (const std::string& entry : programEntries)
        entries.push_back(OnDisk(entry));
    int header = FindSection(section);
    if (header < 0) {
        m_lines.push_back("[" + Trim(OnDisk(section)) + "]");
        m_lines.insert(m_lines.end(), entries.begin(), entries.end());
        return;
    }
    int first, end;
    SectionBody(header, first, end);
    // Comments and the blank lines that end the section stay.
    std::vector<std::string> kept;
    for (int i = first; i < end; ++i)
        if (Parse(m_lines[i]).kind == LineKind::comment)
            kept.push_back(m_lines[i]);
    int trailing = end;
    while (trailing > first && Trim(m_lines[trailing - 1]).empty())
        --trailing;
    // The new body is put together before the erase, since it copies lines from the range about to
    // be removed.
    std::vector<std::string> body = kept;
    body.insert(body.end(), entries.begin(), entries.end());
    body.insert(body.end(), m_lines.begin() + trailing, m_lines.begin() + end);
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + end);
    m_lines.insert(m_lines.begin() + first, body.begin(), body.end());
}

bool CPrivateProfile::Save(const std::string& fileName) const
{
    return WriteFileWhole(fileName, GetText());
}

// ---------------------------------------------------------------------------
// Windows-style calls

unsigned long GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                      unsigned long size, const char* fileName)
{
    if (!buffer || size == 0)
        return 0;
    CPrivateProfile profile;
    // The result of Load is not needed: after a failure the profile is empty and the lookup falls
    // through to the default.
    if (fileName && *fileName)
        profile.Load(fileName);
    if (!section)
        return CopyList(NameList(profile.GetSectionNames()), buffer, size);
    if (!key) {
        return CopyList(NameList(profile.GetKeyNames(section)), buffer, size);
    }
    std::string value;
    if (profile.Find(section, key, value))
        return CopyOut(value, buffer, size);
    // The default is used only when the key is not found or its value cannot be held; an empty
    // value in the file is returned as empty.
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && IsBlank(def.back()))
        def.pop_back();
    return CopyOut(def, buffer, size);
}

int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName)
{
    if (!section || !fileName || !*fileName)
        return 0;
    CPrivateProfile profile;
    if (!profile.Load(fileName))
        return 0;
    // A null key deletes the section, whatever value is, and a null value deletes the key.
    // Deleting something absent still saves the file and counts as success.
    if (!key) {
        profile.DeleteSection(section);
    } else if (!value) {
        profile.DeleteKey(section, key);
    } else if (!profile.SetValue(section, key, value)) {
        return 0;
    }
    return profile.Save(fileName) ? 1 : 0;
}

int WritePrivateProfileSection(const char* section, const char* text, const char* fileName)
{
    if (!section || !fileName || !*fileName)
        return 0;
    CPrivateProfile profile;
    if (!profile.Load(fileName))
        return 0;
    std::vector<std::string> entries;
    // The text is a run of NUL-terminated entries closed by an empty one. Null or empty text
    // removes the entries but leaves the header, or adds it if it was missing.
    if (text) {
        const char* p = text;
        while (*p) {
            entries.emplace_back(p);
            p += std::strlen(p) + 1;
        }
    }
    profile.ReplaceSection(section, entries);
    return profile.Save(fileName) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Probing and locking

ProfileOpenResult ProbeProfileFile(const std::string& fileName)
{
    if (fileName.empty())
        return ProfileOpenResult::failed;
    int fd = kalvix::afx::OpenPath(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ProfileOpenResult::missing : ProfileOpenResult::failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ProfileOpenResult::failed;
    }
    ProfileOpenResult result = ProfileOpenResult::ok;
    // A shared lock lets several probes run at once and fails only against an exclusive holder.
    // LOCK_NB makes it report that instead of waiting, and closing the descriptor ends the lock.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        result = errno == EWOULDBLOCK ? ProfileOpenResult::sharingViolation : ProfileOpenResult::failed;
    ::close(fd);
    return result;
}

CProfileFileLock::CProfileFileLock(const std::string& fileName)
{
    // m_fd stays open for as long as the lock is held, and -1 means no lock, whether the file
    // could not be opened or another holder has it. The lock binds only code that also uses flock.
    m_fd = kalvix::afx::OpenPath(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CProfileFileLock::~CProfileFileLock()
{
    Release();
}

void CProfileFileLock::Release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        // Resetting to -1 makes a second call harmless, such as the destructor's after an explicit
        // Release.
        m_fd = -1;
    }
}

}  // namespace kalvix::win
