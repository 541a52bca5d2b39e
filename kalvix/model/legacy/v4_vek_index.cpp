/*
 * Keeps a list of the .VEK files in one folder with their descriptions, dates, processes and
 * products, and stores it as a text index. Refresh checks the stored index against the folder,
 * then either loads it or scans the files and writes a new one. Scanned and loaded lines alike
 * pass through the CV4IndexEntry constructor, so both get the same field clean-up and kinds.
 * Refreshing, rebuilding, reading and writing need the global switch on and a folder set; the
 * lookups by text or file name use only the entries in memory.
 */
#include "kalvix/model/legacy/v4_vek_index.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/legacy/v4_vek_converter.h"
#include "kalvix/model/legacy/v4_vek_helper.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// Off at the start: until SetV4IndexEnabled gets a nonzero value, Refresh, Rebuild, ReadIndexFile
// and WriteIndexFile return 0 without touching the entries.
int g_nV4IndexEnabled = 0;

std::string V4Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "/" becomes "-" and ":" a blank, then the field is trimmed.
CString V4IndexField(const std::string& text, bool replace)
{
    std::string out = text;
    if (replace) {
        std::replace(out.begin(), out.end(), '/', '-');
        std::replace(out.begin(), out.end(), ':', ' ');
    }
    CString s(out.c_str());
    s.Trim();
    return s;
}

std::string V4NoCommas(const CString& text)
{
    // A comma inside a field would be taken for a separator on reading and push the later fields
    // out of place. "A, B" is stored as "A; B".
    std::string s = text.GetString();
    std::replace(s.begin(), s.end(), ',', ';');
    return s;
}

}  // namespace

bool IsV4IndexEnabled()
{
    return g_nV4IndexEnabled != 0;
}

void SetV4IndexEnabled(int enabled)
{
    g_nV4IndexEnabled = enabled;
}

CV4IndexEntry::CV4IndexEntry(const char* line)
{
    const std::string text = line ? line : "";
    const size_t eq = text.find('=');
    if (eq == std::string::npos)
        return;
    std::string fields[4];
    size_t from = eq + 1;
    for (int f = 0; f < 4 && from != std::string::npos; ++f) {
        // The fourth field takes the rest of the line, commas included; when the commas run out
        // early, the remaining fields stay empty. "a.vek=Test,05/12/24" gives the description
        // "Test", the date "05-12-24" and no process or product.
        const size_t comma = f < 3 ? text.find(',', from) : std::string::npos;
        fields[f] = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? std::string::npos : comma + 1;
    }
    m_strFileName = V4IndexField(text.substr(0, eq), false);
    m_strDescription = V4IndexField(fields[0], true);
    m_strDateText = V4IndexField(fields[1], true);
    m_strProcessName = V4IndexField(fields[2], true);
    m_strProductName = V4IndexField(fields[3], true);
    const std::string date = m_strDateText.GetString();
    // The tags hold neither "/" nor ":", so they come through the replacement unchanged. Any other
    // text, even an empty one, means a run.
    m_nKind = date == "-TOL-" ? 4 : date == "-IDL-" ? 3 : date == "-PROC-" ? 2 : 1;
}

CString CV4IndexEntry::FormatLine() const
{
    const std::string line = std::string(m_strFileName.GetString()) + "=" + V4NoCommas(m_strDescription) + ","
        + V4NoCommas(m_strDateText) + "," + V4NoCommas(m_strProcessName) + "," + V4NoCommas(m_strProductName);
    return CString(line.c_str());
}

CV4VekIndex::CV4VekIndex(const char* folder) : m_strFolder(folder ? folder : "") {}

CString CV4VekIndex::JoinFolder(const char* fileName) const
{
    std::string path = m_strFolder.GetString();
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return CString((path + fileName).c_str());
}

std::vector<CString> CV4VekIndex::ListRunFiles() const
{
    std::vector<CString> names;
    std::vector<kalvix::afx::SFolderEntry> entries;
    kalvix::afx::ListFolder(m_strFolder, entries);
    for (const kalvix::afx::SFolderEntry& entry : entries) {
        const std::string name = entry.name.str();
        // The length test keeps substr within the name and drops a file called just ".vek".
        // Raising the ending lets "a.Vek" count too.
        if (!entry.folder && name.size() > 4 && V4Upper(name.substr(name.size() - 4)) == ".VEK")
            names.push_back(entry.name);
    }
    return names;
}

CString CV4VekIndex::GetFileName(int i) const
{
    return i >= 0 && i < GetEntryCount() ? m_entries[static_cast<size_t>(i)]->GetFileName() : CString();
}

CString CV4VekIndex::GetDescription(int i) const
{
    return i >= 0 && i < GetEntryCount() ? m_entries[static_cast<size_t>(i)]->GetDescription() : CString();
}

int CV4VekIndex::GetKind(int i) const
{
    return i >= 0 && i < GetEntryCount() ? m_entries[static_cast<size_t>(i)]->GetKind() : 0;
}

void CV4VekIndex::SetDescription(int i, const char* text)
{
    if (i >= 0 && i < GetEntryCount())
        m_entries[static_cast<size_t>(i)]->SetDescription(text);
}

int CV4VekIndex::Refresh(const char* folder)
{
    if (folder && *folder)
        m_strFolder = folder;
    if (m_strFolder.IsEmpty() || !IsV4IndexEnabled())
        return 0;
    // IsStale must run first: through FindIndexFile it sets the path without which ReadIndexFile
    // returns 0.
    return IsStale() ? Rebuild() : ReadIndexFile();
}

CString CV4VekIndex::GetKindLabel(int kind)
{
    switch (kind) {
    case CV4VekHelper::kindRun:
        return LoadStringText(33412).c_str();
    case CV4VekHelper::kindSetup:
        return LoadStringText(33414).c_str();
    case CV4VekHelper::kindIdealCurve:
        return LoadStringText(33413).c_str();
    case CV4VekHelper::kindToleranceCurve:
        return LoadStringText(33415).c_str();
    default:
        return CString();
    }
}

bool CV4VekIndex::FindFileNameByDisplayText(const char* text, CString& fileName) const
{
    std::string rest = text ? text : "";
    for (int kind : {CV4VekHelper::kindRun, CV4VekHelper::kindIdealCurve, CV4VekHelper::kindToleranceCurve,
                     CV4VekHelper::kindSetup}) {
        // A label without a text would cut the first character of any text.
        const std::string label = GetKindLabel(kind).GetString();
        // One character more than the label is cut, for the separator: with a label "Run", "Run
        // Oven 3" becomes "Oven 3". The rest must then equal a description exactly, case included.
        if (!label.empty() && rest.compare(0, label.size(), label) == 0)
            rest.erase(0, std::min(rest.size(), label.size() + 1));
    }
    for (const auto& entry : m_entries) {
        if (rest == entry->GetDescription().GetString()) {
            fileName = entry->GetFileName();
            return true;
        }
    }
    return false;
}

int CV4VekIndex::FindByFileName(const char* fileName, CString& description) const
{
    // Case is ignored here, unlike in the search by display text. The first match wins; without
    // one the result is -1 and description keeps its value.
    const std::string wanted = V4Upper(fileName ? fileName : "");
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (V4Upper(m_entries[i]->GetFileName().GetString()) == wanted) {
            description = m_entries[i]->GetDescription();
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CV4VekIndex::FindIndexFile(const char* folder)
{
    if (folder && *folder)
        m_strFolder = folder;
    if (m_strFolder.IsEmpty())
        return false;
    const CString path = JoinFolder(kIndexFileName);
    if (kalvix::afx::IsFilePath(path)) {
        m_strIndexFile = path;
        return true;
    }
    // Forgetting the old path keeps ReadIndexFile from loading the index of an earlier folder.
    m_strIndexFile.Empty();
    return false;
}

bool CV4VekIndex::IsStale()
{
    const std::vector<CString> files = ListRunFiles();
    // A folder without run files counts as stale, so that Refresh goes on to Rebuild, which
    // removes an index left behind.
    if (files.empty() || !FindIndexFile())
        return true;
    // The entries are loaded here to be checked against the folder by name. Contents and file
    // times are not compared, so a file rewritten under the same name does not make the index
    // stale.
    ReadIndexFile();
    for (const CString& file : files) {
        const std::string found = file.GetString();
        const bool listed = std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
            return found.find(entry->GetFileName().GetString()) != std::string::npos;
        });
        if (!listed)
            return true;
    }
    for (const auto& entry : m_entries) {
        if (!kalvix::afx::PathExists(JoinFolder(entry->GetFileName())))
            return true;
    }
    return false;
}

int CV4VekIndex::Rebuild()
{
    if (!IsV4IndexEnabled() || m_strFolder.IsEmpty())
        return 0;
    if (!ScanFolder())
        return 0;
    if (m_entries.empty()) {
        // No run file left: the old index goes, and none is written.
        if (FindIndexFile())
            kalvix::afx::RemovePath(m_strIndexFile);
        return 1;
    }
    // The result is not passed on: when the index cannot be written, the scanned entries stay in
    // memory and the return value is still 1.
    WriteIndexFile();
    return 1;
}

int CV4VekIndex::ScanFolder()
{
    RemoveAllEntries();
    for (const CString& name : ListRunFiles()) {
        CV4VekConverter converter;
        if (!converter.Open(JoinFolder(name), 1))
            continue;
        const std::string plainName = std::filesystem::path(converter.GetPath().GetString()).filename().string();
        CString description = converter.GetRunName();
        if (description.IsEmpty()) {
            const size_t dot = plainName.rfind('.');
            description = plainName.substr(0, dot).c_str();
        }
        CString date;
        switch (converter.GetFileKind()) {
        case 1: date = converter.GetFileDate().Format("%x"); break;
        case 2: date = "-PROC-"; break;
        case 3: date = "-IDL-"; break;
        case 4: date = "-TOL-"; break;
        default: break;
        }
        // Commas must go before the joining, as the constructor splits at them. The detour through
        // a text line gives the entry the same replacements and kind as one read from the index.
        const std::string line = plainName + "=" + V4NoCommas(description) + "," + V4NoCommas(date) + ","
            + V4NoCommas(converter.GetProcessName()) + "," + V4NoCommas(converter.GetProductName());
        m_entries.push_back(std::make_unique<CV4IndexEntry>(line.c_str()));
    }
    NumberDuplicateDescriptions();
    return 1;
}

int CV4VekIndex::ReadIndexFile()
{
    if (!IsV4IndexEnabled() || m_strIndexFile.IsEmpty())
        return 0;
    std::ifstream in(kalvix::afx::ToFsPath(m_strIndexFile.str()), std::ios::binary);
    if (!in)
        return 0;
    // Cleared only once the file is open, so a failed open leaves the previous entries in place.
    RemoveAllEntries();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_entries.push_back(std::make_unique<CV4IndexEntry>(line.c_str()));
    }
    NumberDuplicateDescriptions();
    return 1;
}

int CV4VekIndex::WriteIndexFile()
{
    if (!IsV4IndexEnabled() || m_strFolder.IsEmpty())
        return 0;
    if (m_entries.empty())
        return 1;
    const std::string path = JoinFolder(kIndexFileName).GetString();
    // The lines go to a second file that is renamed at the end, so a failed write leaves the
    // previous index as it was.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(kalvix::afx::ToFsPath(temporary), std::ios::binary | std::ios::trunc);
        for (const auto& entry : m_entries)
            out << entry->FormatLine().GetString() << "\r\n";
        // Buffered output may fail only when it is flushed, so the state is tested afterwards. The
        // end of this block closes the stream before the rename.
        out.flush();
        if (!out) {
            out.close();
            kalvix::afx::RemovePath(temporary.c_str());
            return 0;
        }
    }
    std::error_code ec;
    std::filesystem::rename(kalvix::afx::ToFsPath(temporary), kalvix::afx::ToFsPath(path), ec);
    if (ec) {
        kalvix::afx::RemovePath(temporary.c_str());
        return 0;
    }
    m_strIndexFile = path.c_str();
    return 1;
}

void CV4VekIndex::NumberDuplicateDescriptions()
{
    for (size_t a = 0; a < m_entries.size(); ++a) {
        // A copy is needed, since SetDescription changes the entry it came from. "Oven", "Cure",
        // "Oven" become "Oven ( 1 )", "Cure", "Oven ( 2 )"; the renamed entries no longer share a
        // text, so the outer loop does not number the second one again.
        const std::string name = m_entries[a]->GetDescription().GetString();
        std::vector<size_t> group {a};
        for (size_t b = a + 1; b < m_entries.size(); ++b) {
            if (name == m_entries[b]->GetDescription().GetString())
                group.push_back(b);
        }
        if (group.size() < 2)
            continue;
        for (size_t j = 0; j < group.size(); ++j) {
            CString numbered;
            numbered.Format("%s ( %d )", name.c_str(), static_cast<int>(j + 1));
            m_entries[group[j]]->SetDescription(numbered);
        }
    }
}
