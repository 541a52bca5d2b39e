/*
 * Builds a small text from the last sample of each probe of a run and puts it in a file in the
 * export folder. Export collects one header line and one line per probe that has a sample, all
 * under a single time stamp, then hands the text to ReplaceFile under the name GetPath joins.
 * Nothing is written unless at least one probe has a sample.
 */
#include "kalvix/reports/export/auto_export.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace auto_export {

std::string Stamp(const COleDateTime& when)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 gives an empty name instead of reading past the table; 5 March 2024,
    // 07:08:09 gives "05-Mar-2024 07:08:09".
    const int month = when.GetMonth();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d-%s-%d %02d:%02d:%02d", when.GetDay(),
                  month >= 1 && month <= 12 ? months[month - 1] : "", when.GetYear(), when.GetHour(),
                  when.GetMinute(), when.GetSecond());
    return buffer;
}

// Writes the text beside the target and renames it over the target; false
// (and the old file untouched) when that fails.
bool ReplaceFile(const std::string& path, const std::string& text, bool overwrite)
{
    std::string whole;
    // Without overwrite the old content goes in front of the new text; a file that cannot be
    // opened counts as empty.
    if (!overwrite) {
        if (FILE* old = kalvix::afx::OpenStream(path.c_str(), "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, old)) > 0;)
                whole.append(buffer, n);
            std::fclose(old);
        }
    }
    whole += text;
    const std::string temporary = path + ".tmp~";
    FILE* file = kalvix::afx::OpenStream(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(whole.data(), 1, whole.size(), file) == whole.size();
    // The fclose stands first in the condition so that the file is closed even after a short
    // write; its result counts because buffered data may only reach the disk here.
    ok = std::fclose(file) == 0 && ok;
    if (ok && kalvix::afx::RenamePath(temporary.c_str(), path.c_str()) == 0)
        return true;
    kalvix::afx::RemovePath(temporary.c_str());
    return false;
}

}  // namespace auto_export

CAutoExport::CAutoExport(const CString& folder, const CUnitsFormatter* formatter)
    : m_formatter(formatter), m_folder(folder)
{
}

CString CAutoExport::GetPath() const
{
    // The program's folders are the system's: one '/' joins them (a folder
    // given with a trailing separator of either kind gives the same path).
    std::string path = m_folder.str();
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '/';
    return CString((path + m_fileName.str()).c_str());
}

int CAutoExport::Export(const CVekfile* run)
{
    if (!run || !m_formatter)
        return 1;
    const int count = run->GetProbeCount(true);
    const COleDateTime start = run->GetStartDateTime();
    std::string logger = run->GetLoggerName().str();
    if (count <= 0 || logger.empty())
        return 1;
    StripLoggerNamePrefix(logger);
    const char separator = m_formatter->GetListSeparator();
    std::string text;
    std::string stamp;
    for (int p = 0; p < count; ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        double value = 0.0;
        CMilliseconds time;
        if (!probe || !probe->GetLastSample(value, time))
            continue;
        // The first probe with a sample sets the stamp for the whole file, whatever the later
        // probes' own times. A start of 10:00:00 and a sample at 90.4 s give 10:01:30, since the
        // milliseconds are dropped.
        if (stamp.empty()) {
            int days = 0, hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
            time.SplitDays(days, hours, minutes, seconds, milliseconds);
            COleDateTime when = start;
            when += COleDateTimeSpan(days, hours, minutes, seconds);
            stamp = auto_export::Stamp(when);
            text += m_loggerTag.str() + separator + stamp + separator + logger + "\r\n";
        }
        text += m_probeTag.str() + std::to_string(static_cast<unsigned>(probe->GetProbeNumber())) + separator + stamp +
                separator + m_formatter->FormatReadingField(value) + "\r\n";
    }
    if (text.empty())
        return 1;
    auto_export::ReplaceFile(GetPath().str(), text, m_bOverwrite != 0);
    return 1;
}
