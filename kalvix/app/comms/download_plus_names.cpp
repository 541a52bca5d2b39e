/*
 * Builds the paths of saved run files from a rule that gathers options, language strings and the
 * clock up front, so composing a name reads no options itself. The path grows from folder, prefix,
 * local time and optional run letter to the extension, and is then tested against existing files.
 */
#include "kalvix/app/comms/download_plus_names.h"

#include "kalvix/options/global_options.h"
#include "platform/afx/system_path.h"

#include <sys/stat.h>

#include <string>

namespace {

CString FormatLocalTime(std::time_t when, const char* format)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, format, &local);
    return CString(text);
}

bool FileExistsOnDisk(const CString& path)
{
    struct stat st {};
    return kalvix::afx::StatPath(static_cast<const char*>(path), st) == 0;
}

CString LoadedString(UINT id, const char* fallback)
{
    CString text;
    // A string that loads but is empty counts as missing too.
    if (!text.LoadString(id) || text.IsEmpty())
        text = fallback;
    return text;
}

} // namespace

SDownloadPlusNameRule DownloadPlusNameRuleFromOptions(const CGlobalOptions& options)
{
    SDownloadPlusNameRule rule;
    rule.mode = options.GetProcessFileSelection();
    rule.prefix = options.GetDownloadPlusPrefix();
    rule.runFolder = options.GetVekfileDir();
    rule.defaultPrefix = LoadedString(kDownloadPlusDefaultPrefixString, "Run");
    rule.extension = LoadedString(kRunFileExtensionString, ".vek");
    rule.now = std::time(nullptr);
    return rule;
}

CString DownloadPlusPrefixOfProcessFile(const CString& processFile)
{
    std::string name = static_cast<const char*>(processFile);
    // Both separators count, and only the last dot ends the name: "C:\jobs\oven.v2.prf" gives
    // "oven.v2". A name such as ".prf" gives an empty prefix, which the caller replaces by the
    // default.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    if (name.size() > static_cast<size_t>(kDownloadPlusPrefixLength))
        name.resize(static_cast<size_t>(kDownloadPlusPrefixLength));
    return CString(name.c_str());
}

CString MakeDownloadPlusFileName(const SDownloadPlusNameRule& rule, const CString& processFile, int suffixFlag,
                                 int runPosition, CString* folder)
{
    CString prefix = rule.mode == 0 ? DownloadPlusPrefixOfProcessFile(processFile) : rule.prefix;
    if (prefix.IsEmpty())
        prefix = rule.defaultPrefix;
    CString directory = rule.runFolder;
    const std::string text = static_cast<const char*>(directory);
    if (text.empty() || (text.back() != '/' && text.back() != '\\'))
        directory += "/";
    if (folder != nullptr)
        *folder = directory;
    CString stem = directory + prefix + FormatLocalTime(rule.now, " %Y-%m-%d %H-%M");
    // The letter follows the minute directly: position 1 at 14:07 ends the stem in "14-07b".
    if (suffixFlag) {
        const char letter[2] = {static_cast<char>('a' + runPosition), '\0'};
        stem += letter;
    }
    // Calling an empty std::function would throw, so a rule without its own test gets the disk
    // test.
    const auto exists = rule.exists ? rule.exists : FileExistsOnDisk;
    CString path = stem + rule.extension;
    // The letter goes after the stem, not after the previous try: if "14-07b.vek" is taken,
    // "14-07ba.vek" is next, then "14-07bb.vek".
    for (char extra = 'a'; exists(path) && extra <= 'z'; ++extra) {
        const char letter[2] = {extra, '\0'};
        path = stem + letter + rule.extension;
    }
    return path;
}

CString DownloadPlusExampleName(const CString& prefix, const CString& defaultPrefix, std::time_t now)
{
    return (prefix.IsEmpty() ? defaultPrefix : prefix) + FormatLocalTime(now, " %y-%m-%d %H-%M");
}
