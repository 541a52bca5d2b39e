/*
 * Writes the trended SPC values as a table through the base text export: a heading line, then one
 * line per run. SetTrendAnalysis has to come before Export, since it collects the results and
 * picks the separators. It may change the decimal separator of the caller's formatter until the
 * destructor puts it back, so the formatter has to outlive this object.
 */
#include "kalvix/spc/ui/spc_results_export.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/afx/file.h"

#include <ctime>

namespace spc_results_export {
constexpr UINT kValuesHeading = 1162;

CString TextOf(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The run's date and time, empty when the stamp does not convert or lies
// before 1977.
std::string RunDateText(const CFileStatus& status, const CUnitsFormatter& formatter)
{
    const time_t stamp = static_cast<time_t>(status.m_ctime.GetTime());
    struct tm parts {};
    // tm_year counts from 1900, so 76 means 1976 and gives no date. The null test stands before it
    // because parts is only filled when the conversion succeeds.
    if (stamp <= 0 || localtime_r(&stamp, &parts) == nullptr || parts.tm_year + 1900 < 1977)
        return std::string();
    return formatter.FormatDateFromTm(parts) + " " + formatter.FormatTimeOfDayFromTm(parts, false);
}
} // namespace spc_results_export

CSPCResultsExport::CSPCResultsExport(void* ownerWindow, CUnitsFormatter* formatter, bool csv)
    : CClipboardTextExport(ownerWindow, formatter, csv ? 1 : 0), m_pFormatter(formatter)
{
}

CSPCResultsExport::~CSPCResultsExport()
{
    // The flag is set only when a separator was saved, so a formatter that was not changed is left
    // alone.
    if (m_bUSLocale && m_pFormatter != nullptr)
        m_pFormatter->SetDecimalSeparator(m_savedDecimal);
}

void CSPCResultsExport::SetTrendAnalysis(const CTrendAnalysis* trend, const CGlobalOptions* options)
{
    if (trend == nullptr)
        return;
    m_pTrend = trend;
    // Without options or a formatter no results are collected, and a first Export then returns
    // false.
    if (options == nullptr || m_pFormatter == nullptr)
        return;
    SetSeparator(m_pFormatter->GetListSeparator());
    if (options->GetUseUSLocaleForExport() && !m_bUSLocale) {
        m_bUSLocale = 1;
        SetSeparator(',');
        // Read before the next line overwrites it. The flag keeps a second call from saving '.' in
        // place of the user's own character.
        m_savedDecimal = m_pFormatter->GetDecimalSeparator();
        m_pFormatter->SetDecimalSeparator('.');
    }
    m_results.clear();
    // Every probe gets an entry, even one that will not be shown, so that the position in
    // m_results is also the probe number the column heading needs.
    for (int p = 0; p < trend->GetProbeCount(); ++p)
        m_results.push_back(trend->GetResult(trend->GetSelectedParameters(), p));
}

bool CSPCResultsExport::Export()
{
    using namespace spc_results_export;
    if (m_pTrend == nullptr || m_pFormatter == nullptr || m_results.empty())
        return false;
    const int item = m_pTrend->GetSelectedParameters();
    const CTrendAnalysisParameters* parameters = m_pTrend->GetParameters(item);
    const CAnalysis* analysis = parameters != nullptr ? parameters->GetAnalysis() : nullptr;
    const CString unit = BuildTrendUnitSuffix(m_pTrend, m_pFormatter, false, true, item);
    AddField((TextOf(kValuesHeading) + " " + unit).GetString());
    // Headings and run lines use this same test, which keeps each value under its own probe.
    auto shown = [](const CTrendAnalysisResult* result) {
        return result != nullptr && result->IsUsed() && result->IsActive();
    };
    for (size_t k = 0; k < m_results.size(); ++k)
        if (shown(m_results[k]))
            AddTextField(TrendColumnHeading(m_pTrend, static_cast<int>(k), *m_pFormatter, false).GetString());
    EndLine();
    if (m_pTrend->GetFileList() == nullptr)
        return false;
    // Written in place of an invalid value, so the line keeps its number of columns.
    const std::string invalid = m_pFormatter->GetInvalidValueText();
    for (int run = 0; run < m_pTrend->GetFileCount(); ++run) {
        AddField(RunDateText(*m_pTrend->GetFileAt(run), *m_pFormatter));
        for (const CTrendAnalysisResult* result : m_results) {
            if (!shown(result))
                continue;
            const double value = result->GetValue(run);
            AddField(IsValidValue(value) ? std::string(FormatTrendValue(analysis != nullptr ? analysis->GetType() : 0,
                                                                        static_cast<unsigned>(parameters->GetResultItem()),
                                                                        value, m_pFormatter, false)
                                                           .GetString())
                                         : invalid);
        }
        EndLine();
    }
    return Finish();
}
