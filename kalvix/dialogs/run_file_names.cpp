/*
 * Builds the names under which run files are saved, archived or recovered, and works out when an
 * archive falls due. The name builders only return text; whether a file exists is asked through a
 * callback that the caller passes in. For the timing, a period becomes a timer interval and a tick
 * count, and a countdown made from that schedule expects one tick per interval.
 */
#include "kalvix/dialogs/run_file_names.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

CString BuildTimestampedFileName(const char* path, const std::tm& when)
{
    const CString folder = GetDirectoryFromPath(path);
    const CString name = GetFileNameFromPath(path);
    const CString extension = GetFileExtension(path);
    // Without an extension there is nothing to search for, and the whole name is kept in front of
    // the stamp.
    const int at = extension.IsEmpty() ? -1 : name.Find(extension);
    CString result = folder + (at >= 0 ? name.Left(at) : name);
    // The empty test must come first, because the last character of an empty text would be read at
    // index -1.
    if (result.IsEmpty() || result[result.GetLength() - 1] != ' ')
        result += " ";
    // The stamp has 16 characters for a four-digit year. Hyphens separate hours and minutes
    // because Windows allows no colon in a file name.
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M", &when);
    return result + stamp + extension;
}

CString BuildTimestampedFileName(const char* path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return BuildTimestampedFileName(path, local);
}

unsigned GetRunFileExtensionStringId(int runType)
{
    switch (runType) {
    case 4:
    case 6: return 784;
    case 5:
    case 7: return 786;
    default: return 761;
    }
}

CString BuildVekfileFileName(const char* runFileName, int runType, const char* folderPath)
{
    const CString extension(LoadStringText(GetRunFileExtensionStringId(runType)).c_str());
    const CString name = RemoveFileExtension(GetFileNameFromPath(runFileName));
    CString result = GetDirectoryFromPath(folderPath) + name;
    if (extension.IsEmpty() || name.Find(extension) < 0)
        result += extension;
    return result;
}

double ProgramVersionNumber(const char* versionText)
{
    if (!versionText)
        return 0.0;
    long parts[3] = {0, 0, 0};
    int count = 0;
    const char* p = versionText;
    while (count < 3) {
        // The digit test comes before strtol, which would also take leading blanks and a sign. A
        // text such as "8." stops here with one number read and so gives 0.
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            break;
        char* end = nullptr;
        parts[count++] = std::strtol(p, &end, 10);
        p = end;
        if (*p != ',' && *p != '.')
            break;
        ++p;
    }
    if (count < 2)
        return 0.0;
    // The second number counts hundredths, so "8.1" gives 8.01 and not 8.1.
    double version = parts[0] + parts[1] / 100.0;
    if (count == 3 && parts[2] != 0)
        version += parts[2] / 1000.0;
    return version;
}

CString BuildArchiveFileName(const char* runFileName, const char* runFileFolder, int loggerNumber,
                             const char* extension, const std::function<bool(const CString&)>& exists)
{
    CString folder = GetDirectoryFromPath(runFileName);
    if (folder.IsEmpty())
        folder = runFileFolder ? runFileFolder : "";
    AppendBackslash(folder);
    CString base = RemoveFileExtension(GetFileNameFromPath(runFileName));
    if (loggerNumber > 0) {
        CString logger;
        logger.Format(" [%d]", loggerNumber);
        base += logger;
    }
    const CString ext(extension ? extension : "");
    CString name = folder + base + ext;
    // Each try is rebuilt from the base name, so counters replace one another: "A [2].vk", "A
    // [2](1).vk", "A [2](2).vk". Without a callback the first name is taken. The loop has no upper
    // limit and ends only when the callback returns false.
    for (int n = 1; exists && exists(name); ++n) {
        CString counter;
        counter.Format("(%d)", n);
        name = folder + base + counter + ext;
    }
    return name;
}

CString BuildRecoveredRunFileName(const char* badFileName, const char* storedRunFileName, const char* extension)
{
    const CString bad(badFileName ? badFileName : "");
    CString title;
    if (bad.Find('~') >= 0 && storedRunFileName && *storedRunFileName) {
        // The stored name comes from the file: only its last component, and
        // only when it is a plain file title, names the file.
        title = RemoveFileExtension(GetFileNameFromPath(storedRunFileName));
        title.Trim();
        const std::string_view text(title.GetString(), static_cast<std::size_t>(title.GetLength()));
        // The cast keeps bytes above 0x7F, which are negative where char is signed, from counting
        // as control characters.
        const bool control = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (control || !IsValidFileTitle(title))
            title.Empty();
    }
    // A rejected stored name ends up here too. The last four characters are cut without a look at
    // what they are, and a name of four or fewer leaves only the extension.
    if (title.IsEmpty())
        title = bad.GetLength() > 4 ? bad.Left(bad.GetLength() - 4) : CString();
    return title + (extension ? extension : "");
}

SArchiveSchedule GetArchiveSchedule(long long periodMs)
{
    constexpr long long kMinute = 60000;
    constexpr long long kTenSeconds = 10000;
    // Remainders are dropped: 150,000 ms gives 2 ticks of a minute and 25,000 ms gives 2 ticks of
    // ten seconds. A period of 3,000 ms is raised to one tick of ten seconds.
    if (periodMs >= kMinute)
        return {static_cast<int>(periodMs / kMinute), static_cast<int>(kMinute)};
    return {static_cast<int>(std::max(periodMs, kTenSeconds) / kTenSeconds), static_cast<int>(kTenSeconds)};
}

bool CArchiveCountdown::Tick(bool canArchive)
{
    // The count runs on while archiving is blocked. With 3 ticks per archive and ticks 3 and 4
    // blocked, an allowed tick 5 returns true at once, and the next period starts from 0.
    ++m_ticks;
    if (m_ticks < m_ticksPerArchive || !canArchive)
        return false;
    m_ticks = 0;
    return true;
}
