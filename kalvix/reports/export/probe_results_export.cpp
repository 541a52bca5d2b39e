/*
 * Writes a run's probe readings as a text table in one of several layouts: under a full header of
 * '#key = value' lines, under a compact one, with plain titles, or in the m_bComsolLayout form.
 * Init builds a view data table for the run and takes from it the exported probes, the time range
 * and the row step. Write then picks the layout, writes what stands above the table and hands over
 * to WriteRows. Titles and rows read the same column flags, which must not change between them.
 * WriteEmbeddedHeader lends the full header alone to other exports.
 */
#include "kalvix/reports/export/probe_results_export.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/prediction/predictor/predictor.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace probe_results_export {

constexpr int kHumidityMeasurement = 3;
constexpr unsigned kTextTitle = 1162;
constexpr unsigned kTextTimeColumn = 33478;
constexpr unsigned kTextNumberColumn = 1505;
constexpr unsigned kTextRunSuffix = 33653;
constexpr unsigned kTextBaseRun = 33846;
constexpr int kCalibrationRecordLoggerType = 19;
constexpr unsigned kTextCurveBlock = 543;
constexpr unsigned kTextPeriod = 33649;
constexpr unsigned kTextTimePattern = 33129;
constexpr unsigned kTextZoneSetting = 1066;
constexpr unsigned kTextFirstSetting = 382;
constexpr unsigned kTextSecondSetting = 381;

// Fills up to two strings into a format. Callers with one value pass an empty second one, which a
// format with a single %s ignores; the result is cut at 2047 characters.
std::string Printf(const char* format, const std::string& a, const std::string& b)
{
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str());
    return buffer;
}

// The file name without folder and extension.
std::string TitleOf(const CString& path)
{
    // The folder goes first, so that a dot in a folder name is not taken for the extension. Only
    // the last extension is cut: C:\runs\a.b.vek gives a.b, and a name that only begins with a dot
    // is kept whole.
    std::string name = path.str();
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}

// The unit key's value of a probe, empty when it has none.
std::string ProbeUnitText(const CProbeResult& probe, int humidityUnit)
{
    // Asked before the kind of measurement, so such a probe gives CJ whatever it measures.
    if (probe.GetProbeType() == 7)
        return "CJ";
    switch (probe.GetMeasurementType()) {
    case 3: {
        static const char* const units[] = {"%RH", "g/m3", "%Mv", "ppm", "DP"};
        return humidityUnit >= 0 && humidityUnit < 5 ? units[humidityUnit] : "";
    }
    case 6: return "I";
    case 5: return "V";
    default: return {};
    }
}

}  // namespace probe_results_export


CProbeResultsExport::CProbeResultsExport(void* parent, CUnitsFormatter* formatter, int csv, bool externalBuffer)
    : CClipboardTextExport(parent, formatter, csv, externalBuffer), m_units(formatter)
{
}

// Gives the shared formatter its own decimal separator back. The formatter therefore has to
// outlive this object, and until then everything else that formats with it uses the '.' set by
// Init.
CProbeResultsExport::~CProbeResultsExport()
{
    if (m_bUSLocaleActive && m_units)
        m_units->SetDecimalSeparator(m_savedDecimalSeparator);
}

// Must run before Write. m_bComsolLayout and m_bIncludeDerived are read here and have to be set
// beforehand; the two declare flags can only be cleared afterwards, as Init sets them to 1.
// Without a formatter nothing is prepared, and Write returns 0.
void CProbeResultsExport::Init(CVekfile* run, int interval, CPredictor* predictor,
                               const SProbeExportSettings& settings)
{
    if (!m_units)
        return;
    m_settings = settings;
    m_predictor = predictor;
    m_run = run;
    SetSeparator(m_units->GetListSeparator());
    m_table = std::make_unique<CViewDataTable>();
    m_table->SetUnitsFormatter(m_units);
    m_table->SetPositionFeatures(settings.positionFeatures);
    m_table->SetKilnPushes(settings.kilnPushes);
    m_table->SetRun(run, true);
    m_start = m_table->GetFirstRowTime();
    m_end = m_table->GetLastRowTime();
    m_step = m_table->GetRowStep();

    // Three lists kept in step: entry k of each belongs to the same exported probe. m_gridColumns
    // leads back to the table's column, whose number differs once a column is skipped: with column
    // 1 disabled, columns 0 and 2 become entries 0 and 1.
    m_probes.clear();
    m_overlayIndexes.clear();
    m_gridColumns.clear();
    for (int c = 0; c < m_table->GetColumnCount(); ++c) {
        int overlay = -1;
        CProbeResult* probe = m_table->GetColumnProbe(c, overlay);
        if (!probe || !probe->IsEnabled() || (probe->IsDerived() && !m_bIncludeDerived))
            continue;
        m_probes.push_back(probe);
        m_gridColumns.push_back(c);
        m_overlayIndexes.push_back(overlay);
    }

    m_interval = interval > 0 ? interval : 1;
    // A run without positions along the line (a retort's) has no distance
    // column to fill, on screen or here.
    m_bDistanceColumn = settings.showDistance && m_table->HasPositionFeatures() && ViewDataRunHasPositions(run) ? 1 : 0;
    m_bDeclareDistance = 1;
    m_bTimeColumn = settings.showTime;
    m_bDeclareTime = 1;
    // Stands after the general settings because it overrules them: no time, distance or zone
    // columns, and a blank as separator.
    if (m_bComsolLayout) {
        m_bDistanceColumn = 0;
        m_bTimeColumn = 0;
        m_nZoneSettings = 0;
        SetSeparator(' ');
    }
    // The decimal separator is saved only at the first switch; a second Init would otherwise store
    // '.' as the user's own, and the destructor would restore that. The comma also replaces the
    // blank of the layout above when both are chosen.
    if (settings.useUSLocale && !m_bUSLocaleActive) {
        m_bUSLocaleActive = 1;
        SetSeparator(',');
        m_savedDecimalSeparator = m_units->GetDecimalSeparator();
        m_units->SetDecimalSeparator('.');
    }
}

// Writes a run's '#' header into another export's file through a short-lived export on the same
// formatter. Returns 0 when the run, the formatter or the shared file is missing, or when the run
// has no probe to export.
int CProbeResultsExport::WriteEmbeddedHeader(CClipboardTextExport& target, CVekfile* run, CUnitsFormatter* formatter,
                                             bool useUSLocale)
{
    if (!run || !formatter || !target.GetSharedFile())
        return 0;
    CProbeResultsExport header(nullptr, formatter, 0, true);
    SProbeExportSettings settings;
    settings.useUSLocale = useUSLocale;
    header.Init(run, 1, nullptr, settings);
    // These follow Init, which switches both declarations on. The target writes columns of its
    // own, so the header must not announce time, distance or zone columns for it.
    header.m_nZoneSettings = 0;
    header.m_bDeclareTime = 0;
    header.m_bDeclareDistance = 0;
    header.AttachSharedFile(target.GetSharedFile());
    // Also after Init, which chose a separator itself; the '#list separator' line has to name the
    // one the target writes with.
    header.SetSeparator(target.GetSeparator());
    return header.Write(1, 0, 0, 1);
}

void CProbeResultsExport::AddLine(const std::string& text)
{
    // The header's "#key = value" lines are comment lines, written whole.
    if (!text.empty() && text.front() == '#') {
        AddTitleLine(text);
        return;
    }
    AddField(text);
    EndLine();
}

std::string CProbeResultsExport::TimeLength(long long milliseconds) const
{
    return m_units->FormatTime(static_cast<std::int64_t>(milliseconds));
}

// Decides between one and two set-temperature cells per row. The header key, the column titles and
// the rows all ask here and so agree. No run, no recipe, no zones or equal temperatures mean one
// cell.
bool CProbeResultsExport::IsSingleZoneSetting() const
{
    const CRecipe* recipe = m_run ? m_run->GetRecipe() : nullptr;
    return !recipe || recipe->GetOvenSettings().GetZoneCount() == 0 || recipe->GetOvenSettings().HasEqualTemperatures();
}

// Gives each exported probe the number its header lines use. The first run's probes, and all
// probes of a multi-logger run, keep their own; each later run continues after the last number
// written. Base probes 1, 2, 3, overlay probes 1, 2 and a second overlay's probe 1 become 1 to 6,
// with bases 3 and 5 for the overlays. This relies on the probes of a run standing together in
// rising order.
std::vector<int> CProbeResultsExport::WrittenProbeNumbers() const
{
    std::vector<int> numbers(m_probes.size(), 0);
    const bool numberedAcross = m_run && m_run->IsMultiLoggerRun();
    int blockBase = 0;
    for (std::size_t i = 0; i < m_probes.size(); ++i) {
        const int own = m_probes[i]->GetProbeNumber();
        if (numberedAcross || i == 0 || m_overlayIndexes[i] == m_overlayIndexes[0]) {
            numbers[i] = own;
            continue;
        }
        if (m_overlayIndexes[i] != m_overlayIndexes[i - 1])
            blockBase = numbers[i - 1];
        numbers[i] = own + blockBase;
    }
    return numbers;
}

void CProbeResultsExport::WriteHeader()
{
    CVekfile* run = m_run;
    AddKeyLine("#title", probe_results_export::TitleOf(run->GetFilename()));
    AddKeyLine("#vekfile start date", m_units->FormatDate(run->GetStartDateTime()));
    AddKeyLine("#vekfile start time", m_units->FormatClockTime(run->GetStartDateTime(), false));
    // Written with its sign turned: a first start at 5000 ms goes out as the length of -5000 ms. A
    // run without a start time counts as starting at 0.
    const long long firstStart = run->GetStartTimeCount() > 0 ? run->GetStartTime(0).GetMilliseconds() : 0;
    AddKeyLine("#start time", TimeLength(-firstStart));
    AddKeyLine("#logger", run->GetLoggerName().str());
    // A run of the logger that keeps calibration records names each, by
    // its place in the run's list.
    if (run->GetLoggerType() == probe_results_export::kCalibrationRecordLoggerType) {
        CString record;
        // The list ends at the first missing record. A record without a number is passed over but
        // keeps its place, so records 0 and 2 give '#TI ID1' and '#TI ID3'.
        for (int i = 0; run->GetCalCertInfo(i) != nullptr; ++i)
            if (run->GetCalCertNumberText(i, record) && !record.IsEmpty())
                AddKeyLine("#TI ID" + std::to_string(i + 1), record.str());
    }
    AddKeyLine("#operator", run->GetOperatorName().str());
    // The process, so that the run imported again keeps it.
    if (const CProcessFile* process = run->GetProcessFile(); process != nullptr && !process->GetProcessName().IsEmpty())
        AddKeyLine("#process", process->GetProcessName().str());
    // The spacing of the written rows, not of the samples: a table step of 500 ms with a row
    // factor of 4 gives 2000 ms.
    AddKeyLine("#interval", TimeLength(m_step.GetMilliseconds() * m_interval));
    AddKeyLine("#number of channels", std::to_string(run->GetProbeCount(false, true, false, run->IsMultiLoggerRun())));
    AddKeyLine("#number of enabled probes", std::to_string(m_probes.size()));
    // The first loop leads from a probe's place to its written number, the second from that number
    // to its label: '#probe number #2' may hold 5, and '#5' then holds the label. The unit lines
    // at the end use the written number too.
    const std::vector<int> numbers = WrittenProbeNumbers();
    for (std::size_t k = 0; k < numbers.size(); ++k)
        AddKeyLine("#probe number #" + std::to_string(k + 1), std::to_string(numbers[k]));
    for (std::size_t k = 0; k < numbers.size(); ++k)
        AddKeyLine("#" + std::to_string(numbers[k]), HeaderLabel(*m_probes[k], m_overlayIndexes[k], numbers[k]));
    AddKeyLine("#note #1", OneLineText(run->GetNotes().str()));
    // The separators go out as character codes, ';' as 59, so that the sign itself does not stand
    // in the line. The cast through unsigned char keeps codes above 127 from turning negative.
    AddKeyLine("#list separator", std::to_string(static_cast<unsigned char>(GetSeparator())));
    AddKeyLine("#decimal separator", std::to_string(static_cast<unsigned char>(m_units->GetDecimalSeparator())));
    AddKeyLine("#time format", m_units->LocalizeTimePattern(LoadStringText(probe_results_export::kTextTimePattern)));
    AddKeyLine("#time length format", m_units->GetTimeUnitText());
    AddKeyLine("#date format", m_units->GetShortDateFormat());
    AddKeyLine("#use time of day", m_units->IsTimeOfDayFormat() ? "1" : "0");
    if (m_bDeclareTime)
        AddKeyLine("#time column", m_bTimeColumn ? "1" : "0");
    if (m_bDeclareDistance)
        AddKeyLine("#distance column", m_bDistanceColumn ? "1" : "0");
    if (m_nZoneSettings)
        AddKeyLine("#zone setting column", IsSingleZoneSetting() ? "1" : "2");
    AddKeyLine("#temperature unit", m_units->GetTemperatureUnit() == 1 ? "F" : "C");
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const std::string unit = probe_results_export::ProbeUnitText(*m_probes[k], m_units->GetHumidityUnit());
        if (!unit.empty())
            AddKeyLine("#probe unit #" + std::to_string(numbers[k]), unit);
    }
}

// Unlike the full header, this one writes the process, product and site lines even when they are
// empty, and it changes neither the column flags nor the titles; Write does that afterwards.
void CProbeResultsExport::WriteCompactHeader()
{
    CVekfile* run = m_run;
    AddKeyLine("#interval", TimeLength(m_step.GetMilliseconds() * m_interval));
    AddKeyLine("#number of channels", std::to_string(run->GetProbeCount(false, true)));
    AddKeyLine("#vekfile start date", m_units->FormatDate(run->GetStartDateTime()));
    AddKeyLine("#vekfile start time", m_units->FormatClockTime(run->GetStartDateTime(), false));
    const long long firstStart = run->GetStartTimeCount() > 0 ? run->GetStartTime(0).GetMilliseconds() : 0;
    AddKeyLine("#start time", TimeLength(-firstStart));
    AddKeyLine("#title", probe_results_export::TitleOf(run->GetFilename()));
    AddKeyLine("#operator", run->GetOperatorName().str());
    CProcessFile* process = run->GetProcessFile();
    CProduct* product = run->GetProduct();
    AddKeyLine("#process", process ? process->GetProcessName().str() : std::string());
    AddKeyLine("#product", product ? product->GetProductName().str() : std::string());
    AddKeyLine("#site", process ? process->GetSiteText().str() : std::string());
    const int count = run->GetProbeCount(false, true);
    for (int g = 0; g < count; ++g) {
        CProbeResult* probe = run->GetProbeResultGlobal(g, true);
        if (!probe || !probe->IsEnabled() || (probe->IsDerived() && !m_bIncludeDerived))
            continue;
        int probeIndex = 0, overlay = -1;
        if (!run->LocateProbe(probeIndex, overlay, g, true))
            overlay = -1;
        // Keyed by the probe's global place, not by WrittenProbeNumbers: with the second of three
        // probes disabled, the lines are '#1' and '#3'.
        AddKeyLine("#" + std::to_string(g + 1), HeaderLabel(*probe, overlay, g + 1));
    }
}

// Tells which run a probe belongs to, by a prefix or a suffix but never both. Merged multi-logger
// runs take the bracketed prefix, their index plus 2, so index 0 gives [2]. Other overlays take
// the suffix text, and the probes of an unmerged base run get neither.
void CProbeResultsExport::GetRunTags(int overlay, std::string& prefix, std::string& suffix) const
{
    prefix.clear();
    suffix.clear();
    const bool merged = m_run->IsMultiLoggerRun();
    if (overlay < 0) {
        if (merged)
            prefix = "[" + std::to_string(m_run->GetMultiLoggerIndex() + 2) + "]";
        return;
    }
    const CVekfile* overlayRun = m_run->GetOverlay(overlay);
    if (merged && overlayRun && overlayRun->IsMultiLoggerRun()) {
        prefix = "[" + std::to_string(overlayRun->GetMultiLoggerIndex() + 2) + "]";
        return;
    }
    // The overlay's own number counts. Its place, 1 for overlay 0, stands in when the overlay is
    // missing or is a multi-logger run under a base run that is not.
    const int number = overlayRun && !overlayRun->IsMultiLoggerRun() ? overlayRun->GetOverlayNumber() : overlay + 1;
    suffix = probe_results_export::Printf(LoadStringText(probe_results_export::kTextRunSuffix).c_str(),
                                          std::to_string(number), "");
}

std::string CProbeResultsExport::HeaderLabel(const CProbeResult& probe, int overlay, int writtenNumber) const
{
    // A probe without a label of its own is named by the number the header
    // gives it, which a reader takes for no label; an overlay's is named as
    // the screen names it, by its number in its run ("#1 (run 1)").
    std::string label = probe.GetLabel().str();
    std::string prefix, suffix;
    GetRunTags(overlay, prefix, suffix);
    if (label.find_first_not_of(' ') == std::string::npos) {
        // Returned before the prefix is added, so an unlabelled probe of a merged run is named by
        // the bare number.
        if (suffix.empty())
            return "#" + std::to_string(writtenNumber);
        label = "#" + std::to_string(probe.GetProbeNumber());
    }
    if (!suffix.empty())
        label += " " + suffix;
    if (!prefix.empty())
        label = prefix + " " + label;
    return label;
}

std::string CProbeResultsExport::GetColumnTitle(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return {};
    const CProbeResult* probe = m_probes[static_cast<std::size_t>(column)];
    std::string suffix, prefix;
    GetRunTags(m_overlayIndexes[static_cast<std::size_t>(column)], prefix, suffix);
    // A column's name never begins or ends with a blank, and never stands
    // empty: a probe without a label is named by its number.
    const auto trimmed = [](std::string text) {
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    const std::string number = "#" + std::to_string(probe->GetProbeNumber());
    std::string label = trimmed(probe->GetLabel().str());
    const std::string type = trimmed(m_table ? m_table->GetTypeText(probe->GetMeasurementType()) : std::string());
    const bool unlabelled = label.empty();
    if (unlabelled)
        label = number;
    const auto withType = [&type](const std::string& name) { return type.empty() ? name : name + " (" + type + ")"; };
    std::string title;
    // With number 4, label Roof and type Air, the styles 0 to 5 give '#4', 'Roof', 'Roof (#4)',
    // '#4 (Air)', 'Roof (Air)' and 'Roof (#4) - Air'. Without a label the number stands once, not
    // as '#4 (#4)'. Any other style leaves the title empty, and the column's place then names it.
    switch (m_settings.labelStyle) {
    case 0: title = number; break;
    case 1: title = label; break;
    case 2: title = unlabelled ? number : label + " (" + number + ")"; break;
    case 3: title = withType(number); break;
    case 4: title = withType(label); break;
    case 5: title = (unlabelled ? number : label + " (" + number + ")") + (type.empty() ? std::string() : " - " + type); break;
    default: break;
    }
    if (title.empty())
        title = "#" + std::to_string(column + 1);
    if (!suffix.empty())
        title += " " + suffix;
    if (!prefix.empty())
        title = prefix + " " + title;
    return title;
}

// Has to name exactly the cells that WriteRows writes, in the same order: time or sample number,
// distance, one or two zone settings, probes. leadingCell is false for the compact layout, whose
// rows carry no sample number.
void CProbeResultsExport::WriteColumnTitles(bool leadingCell)
{
    if (m_bTimeColumn)
        AddTextField(FormatMessageText(LoadStringText(probe_results_export::kTextTimeColumn), {m_units->GetTimeUnitText()}));
    else if (leadingCell) {
        // The sample numbers' column is named too.
        const std::string number = LoadStringText(probe_results_export::kTextNumberColumn);
        AddTextField(number.empty() ? std::string("No.") : number);
    }
    if (m_bDistanceColumn && m_table)
        AddField(m_table->GetTitleText());
    if (m_nZoneSettings) {
        const std::string unit = m_units->GetTemperatureUnitText();
        const std::string zone = LoadStringText(probe_results_export::kTextZoneSetting);
        if (IsSingleZoneSetting()) {
            AddTextField(zone + " (" + unit + ")");
        } else {
            AddTextField(zone + " - " + probe_results_export::Printf(LoadStringText(probe_results_export::kTextFirstSetting).c_str(), unit, ""));
            AddTextField(zone + " - " + probe_results_export::Printf(LoadStringText(probe_results_export::kTextSecondSetting).c_str(), unit, ""));
        }
    }
    for (int c = 0; c < GetColumnCount(); ++c)
        AddTextField(GetColumnTitle(c));
    EndLine();
}

// Writes a curve as two columns, time and value, under a heading. The readings are those of the
// curve run's probe with index 2; without that probe only the heading lines are written.
void CProbeResultsExport::WriteCurveBlock(const CVekfile* curve)
{
    EndLine();
    AddLine(LoadStringText(probe_results_export::kTextCurveBlock));
    AddLine(FormatMessageText(LoadStringText(probe_results_export::kTextPeriod), {m_units->GetTimeUnitName(false, 0, false)}));
    const CProbeResult* probe = curve ? curve->GetProbeResult(2) : nullptr;
    if (!probe)
        return;
    for (int s = 0; s < probe->GetSampleIntervalCount(); ++s) {
        int first = 0, last = 0;
        CMilliseconds start, end;
        if (!probe->GetSegmentBounds(s, first, start, last, end, 0, 0))
            continue;
        const long long interval = probe->GetSegmentInterval(s).GetMilliseconds();
        // Times are counted up from the segment's start, not read per sample: start 1000 ms and
        // interval 500 ms give 1000, 1500, 2000. The samples first and last both belong to the
        // segment.
        long long t = start.GetMilliseconds();
        for (int i = first; i <= last; ++i, t += interval) {
            const double value = probe->GetValue(static_cast<unsigned>(i));
            AddField(TimeLength(t));
            AddField(m_table && IsValidFiniteValue(value) ? m_table->FormatValue(value, probe->GetMeasurementType())
                                                          : std::string());
            EndLine();
        }
    }
    EndLine();
}

// The first layout that applies wins: m_bComsolLayout, compact, full header, then the table with
// plain titles; if none does, the rows follow directly. headerOnly matters only with the full
// header. Returns 0 when there is nothing to export or the row step is not positive, and Finish is
// then not called.
int CProbeResultsExport::Write(int header, int compact, int userZoom, int headerOnly)
{
    if (m_probes.empty() || !m_run || !m_units)
        return 0;
    if (m_bComsolLayout) {
        const long long readings =
            static_cast<long long>(m_run->GetProbeSampleCount(0)) * static_cast<long long>(m_probes.size());
        AddLine(" NumReading=" + std::to_string(readings));
    } else if (compact) {
        WriteCompactHeader();
        // Switched off before the titles are written, so that titles and rows both leave these
        // columns out.
        m_bTimeColumn = 0;
        m_bDistanceColumn = 0;
        // The '#' lines are the header; the table's own columns are named
        // in one row before the data, as a spreadsheet or script reads it.
        WriteColumnTitles(false);
    } else if (header) {
        WriteHeader();
        // Neither rows nor Finish: the header's text is left for the export that asked for it to
        // complete.
        if (headerOnly)
            return 1;
        WriteColumnTitles(true);
    } else if (m_bCurveAndTitleBlock) {
        // CSV without the header is one table, as a spreadsheet or a script
        // reads it: the row of column names, then the data. The text export
        // keeps the curves and the title above its table.
        if (GetClipboardFormat() != kCsvFormat) {
            CRecipe* recipe = m_run->GetRecipe();
            if (recipe && recipe->GetToleranceCurveCount() > 0)
                WriteCurveBlock(recipe->GetToleranceCurve(0));
            if (const CVekfile* predicted = m_predictor ? m_predictor->GetPredictedCurve() : nullptr)
                WriteCurveBlock(predicted);
            if (!m_settings.disableTitle)
                AddTitleLine(LoadStringText(probe_results_export::kTextTitle));
        }
        WriteColumnTitles(true);
    }
    if (!WriteRows(compact, userZoom))
        return 0;
    Finish();
    return 1;
}

// Prepares what the rows share, namely probe offsets, zone windows, reading cursors and the zone
// count at each block's start, and then formats the rows in blocks. The block callback only reads
// the shared part and copies what moves. Returns 0 only for a step that is not positive; a table
// in which no row is kept still gives 1.
int CProbeResultsExport::WriteRows(int compact, int userZoom)
{
    const long long step = m_step.GetMilliseconds() * m_interval;
    if (step <= 0)
        return 0;
    const COleDateTime startDate = m_run->GetStartDateTime();
    const long long duration = m_run->GetRunDuration().GetMilliseconds();
    const long long firstStart = m_run->GetStartTimeCount() > 0 ? m_run->GetStartTime(0).GetMilliseconds() : 0;
    const CZoom& zoom = m_run->GetUserZoom();
    // A user zoom without length counts as no zoom, and no row is left out for its time.
    const bool hasZoom = userZoom && zoom.GetEndTime().GetMilliseconds() > zoom.GetStartTime().GetMilliseconds();

    std::vector<long long> offsets(m_probes.size(), 0);
    for (std::size_t k = 0; k < m_probes.size(); ++k) {
        const int column = m_gridColumns[k];
        CVekfile* run = m_table->GetColumnRun(column);
        CMilliseconds offset;
        if (run && run->GetProbeTimeOffset(m_table->GetColumnProbeIndex(column), offset))
            offsets[k] = offset.GetMilliseconds();
    }

    // The zone-setting cells: the oven's zone windows, the set temperatures
    // of the zone a row's time lies in (counted from the first zone inside
    // the oven as the windows are passed).
    std::vector<CZoom> zoneWindows;
    const COven* oven = m_nZoneSettings ? m_run->GetOven() : nullptr;
    const CRecipe* recipe = m_nZoneSettings ? m_run->GetRecipe() : nullptr;
    const bool single = IsSingleZoneSetting();
    if (m_nZoneSettings)
        m_run->BuildZoneZooms(zoneWindows, false, 0);
    // The count starts at zone 0 without an oven. The last window starts at 0 as well, so rows in
    // window 0 keep the starting zone: with a first inside zone of 2, window 0 gives zone 2 and a
    // move on to window 1 gives zone 3.
    int zoneCounter = oven ? oven->GetFirstInsideZoneIndex() : 0;
    int lastWindow = 0;

    // Each row is gathered field by field and written whole, and only when
    // one of its probes has a reading there. A plain reading (a temperature
    // to fixed decimals) is written straight into the row; the others take
    // the formatter's text.
    const char separator = GetSeparator();
    const char decimal = m_units->GetDecimalSeparator();
    // Readings go out with the digits that give them back when the file is
    // read again (the user's decimals where those do).
    const CTemperatureTextWriter temperatures(*m_units, true);
    // The direct way puts a number into the row without AppendField and its quoting, so it is
    // closed to decimal signs that would upset a field, above all one equal to the separator. The
    // compact and m_bComsolLayout forms pad or scale their values and cannot use it either.
    const bool plainNumbers = !compact && !m_bComsolLayout && decimal != separator && decimal != '"' &&
                              decimal != '#' && decimal != '\r' && decimal != '\n';
    const long long span = m_end.GetMilliseconds() - m_start.GetMilliseconds();
    if (span >= 0)
        Reserve(static_cast<std::size_t>(span / step + 1) * (m_probes.size() * 7 + 16));
    // A probe of one sampling interval is read by a cursor that steps with
    // the rows (the reading at a row's time, if there is one there, found
    // as CProbeResult::GetValueAtTime finds it, without a search and a
    // division per reading); any other probe by GetValueAtTime.
    struct SCursor
    {
        const double* values = nullptr;
        long long count = 0, first = 0, interval = 0;
        long long since = 0;        // the row's time less the interval's start
        long long whole = 0, part = 0; // since = whole * interval + part, 0 <= part < interval
        long long wholeStep = 0, partStep = 0;
    };
    std::vector<SCursor> cursors(m_probes.size());
    // Each probe's kind of reading, asked once rather than per reading.
    std::vector<int> types(m_probes.size());
    for (std::size_t k = 0; k < m_probes.size(); ++k) {
        const CProbeResult* probe = m_probes[k];
        types[k] = probe->GetMeasurementType();
        const CMeasurements* measurements = probe->GetMeasurements();
        const CSampleInterval* segment = probe->GetSampleIntervalCount() == 1 ? probe->GetSampleIntervalSegment(0)
                                                                              : nullptr;
        // A probe failing one of these tests keeps a null values pointer, which sends its reads to
        // GetValueAtTime. The interval has to be positive because it is a divisor below.
        if (!segment || !measurements || measurements->GetCount() <= 0 || segment->GetInterval().GetMilliseconds() <= 0)
            continue;
        SCursor& cursor = cursors[k];
        cursor.interval = segment->GetInterval().GetMilliseconds();
        cursor.values = measurements->GetValuePointer(0);
        cursor.count = measurements->GetCount();
        cursor.first = segment->GetFirstSampleIndex();
        // Where row 0 lies in the probe's interval, negative when the probe starts later. The
        // whole and part members are filled only when a block places its copy.
        cursor.since = m_start.GetMilliseconds() + offsets[k] - segment->GetStartTime().GetMilliseconds();
        // The row step split into whole intervals and a rest. A step of 1000 ms over an interval
        // of 400 ms gives 2 and 200: row 1 stands at whole 2, part 200 and has no reading; row 2
        // stands at whole 5, part 0 and has one.
        cursor.wholeStep = step / cursor.interval;
        cursor.partStep = step % cursor.interval;
    }
    // A cursor placed at a row: the row's time less its interval's start, in
    // whole intervals and the rest.
    const auto place = [step](SCursor& cursor, long long row) {
        cursor.since += row * step;
        cursor.whole = cursor.since / cursor.interval;
        cursor.part = cursor.since % cursor.interval;
        // Integer division rounds towards zero, so a negative time needs a step down: -300 over
        // 200 gives whole -1 and part -100, corrected to whole -2 and part 100.
        if (cursor.part < 0) {
            cursor.part += cursor.interval;
            --cursor.whole;
        }
    };
    const auto advance = [](std::vector<SCursor>& cursors, long long step) {
        for (SCursor& cursor : cursors) {
            if (!cursor.values)
                continue;
            cursor.since += step;
            cursor.whole += cursor.wholeStep;
            cursor.part += cursor.partStep;
            // One carry is enough, since both parts were below the interval before they were
            // added.
            if (cursor.part >= cursor.interval) {
                cursor.part -= cursor.interval;
                ++cursor.whole;
            }
        }
    };

    const long long firstTime = m_start.GetMilliseconds();
    // Both ends count: a span of 10000 ms in steps of 1000 ms has 11 rows.
    const long long rows = span >= 0 ? span / step + 1 : 0;
    // The rows go in blocks of some 256 KB of text each, formatted side by
    // side (CClipboardTextExport::WriteRowBlocks).
    const long long rowsPerBlock = RowsPerBlock(m_probes.size());
    // Which zone a row is in counts the zone windows passed from the first
    // row on: each block starts from the count at its first row.
    struct SZoneCount
    {
        int counter = 0, lastWindow = 0;
    };
    // Each change to another window moves the count on by one, whatever the window's number; a
    // time in no window leaves it alone. The result tells whether the time lies in a window.
    const auto zoneStep = [&](long long t, SZoneCount& zone, int& window) {
        window = -1;
        const bool found = CVekfile::FindZoneAtTime(CMilliseconds(t), zoneWindows, window);
        if (found && window != zone.lastWindow) {
            ++zone.counter;
            zone.lastWindow = window;
        }
        return found;
    };
    const auto inZoom = [&](long long t) {
        return !hasZoom || (t >= zoom.GetStartTime().GetMilliseconds() && t <= zoom.GetEndTime().GetMilliseconds());
    };
    std::vector<SZoneCount> blockZones;
    // Goes over the rows in order first, because a block cannot know how many windows the rows
    // before it have passed. It leaves out rows outside the zoom just as the blocks do; if the two
    // differed, blocks would start from a wrong count.
    if (m_nZoneSettings) {
        SZoneCount zone{zoneCounter, lastWindow};
        for (long long r = 0; r < rows; ++r) {
            if (r % rowsPerBlock == 0)
                blockZones.push_back(zone);
            int window = -1;
            if (inZoom(firstTime + r * step))
                zoneStep(firstTime + r * step, zone, window);
        }
    }

    WriteRowBlocks(rows, rowsPerBlock, [&](long long firstRow, long long endRow, STextBlock& block) {
        // Each block moves cursors of its own, since the blocks are formatted side by side.
        std::vector<SCursor> blockCursors = cursors;
        for (SCursor& cursor : blockCursors)
            if (cursor.values)
                place(cursor, firstRow);
        SZoneCount zone = m_nZoneSettings ? blockZones[static_cast<std::size_t>(firstRow / rowsPerBlock)] : SZoneCount{};
        // A row is gathered field by field at the block's end and kept only
        // when one of its probes has a reading there. A reading is written
        // into it in place; any other field is formatted, quoted as AddField
        // would, and copied in.
        std::string field;
        std::size_t rowStart = 0;
        const auto put = [&](std::string_view text) {
            field.clear();
            AppendField(field, text, separator);
            block.Append(field);
        };
        const auto putSeparator = [&] {
            *block.Room(1) = separator;
            ++block.used;
        };
        long long t = firstTime + firstRow * step;
        // Sample numbers count from 1 and rise by the row factor: with a factor of 5, row 2 is
        // sample 11.
        long long sample = 1 + firstRow * m_interval;
        // The cursors advance in the loop's own step, so that a continue for a row left out or
        // dropped moves them too.
        for (long long r = firstRow; r < endRow; ++r, t += step, sample += m_interval, advance(blockCursors, step)) {
            if (!inZoom(t))
                continue;
            rowStart = block.used;
            if (m_bTimeColumn)
                put(m_units->FormatRunTime(startDate, firstStart, duration, t, false, 0));
            else if (!compact && !m_bComsolLayout) {
                // Room is called first because making room may move the bytes; the used length is
                // then counted from the buffer's current start. 24 characters hold any 64-bit
                // number with its sign.
                char* at = block.Room(24);
                block.used = static_cast<std::size_t>(std::to_chars(at, at + 24, sample).ptr - block.bytes.data());
                putSeparator();
            }
            if (m_bDistanceColumn)
                put(m_table->GetDistanceText(CMilliseconds(t)));
            if (m_nZoneSettings) {
                int window = -1;
                CDegreesC first, second;
                int timed = 0;
                // Runs for each row in the zoom, even one dropped later for want of readings, to
                // stay equal to the count made beforehand.
                bool found = zoneStep(t, zone, window);
                found = found && recipe && recipe->GetOvenSettings().GetZoneSettings(zone.counter, first, second, timed);
                // The text is empty when the row lies in no window, the recipe has no setting for
                // the zone or the temperature is unset. The cell is written all the same, so the
                // probe columns do not shift.
                const auto setting = [&](const CDegreesC& value) {
                    return found && IsValidFiniteValue(value.GetCelsius()) ? m_table->FormatValue(value.GetCelsius(), 0)
                                                                           : std::string();
                };
                put(setting(first));
                if (!single)
                    put(setting(second));
            }
            bool rowHasData = false;
            // Room for the row's readings written in place (a longer text of
            // another kind of reading makes more).
            block.Room(m_probes.size() * (CTemperatureTextWriter::kRoom + 1));
            for (std::size_t k = 0; k < m_probes.size(); ++k) {
                const CProbeResult* probe = m_probes[k];
                double value = 0.0;
                bool read = false;
                if (const SCursor& cursor = blockCursors[k]; cursor.values) {
                    const long long index = cursor.whole + cursor.first;
                    // There is a reading only exactly on a sample time. The test of since keeps a
                    // row before the interval's start from reaching samples that lie in front of
                    // its first one.
                    read = cursor.since >= 0 && cursor.part == 0 && index >= 0 && index < cursor.count;
                    if (read) {
                        // The index fetched ahead is held to the last sample, so its address stays
                        // inside the readings.
                        value = cursor.values[index];
                        // The rows read across every probe's readings: fetched
                        // ahead, each probe's readings come as one stream.
                        __builtin_prefetch(cursor.values + std::min(index + 64, cursor.count - 1));
                    }
                } else {
                    int index = 0;
                    read = probe->GetValueAtTime(CMilliseconds(t + offsets[k]), value, index) != 0;
                }
                if (!read) {
                    putSeparator();
                    continue;
                }
                // Set before the value is tested: a row whose samples are all without a reading is
                // kept with empty fields, while a row without any sample is dropped.
                rowHasData = true;
                // A sample without a reading (a lost packet, a status marker)
                // is an empty field, never a number.
                if (!IsValidFiniteValue(value)) {
                    putSeparator();
                    continue;
                }
                const int type = types[k];
                if (plainNumbers && type == 0) {
                    constexpr std::size_t kRoom = CTemperatureTextWriter::kRoom + 1;
                    char* at = block.bytes.size() - block.used >= kRoom ? block.bytes.data() + block.used
                                                                         : block.Room(kRoom);
                    // A null result leaves the value unwritten, and it goes through FormatValue
                    // below instead.
                    if (char* end = temperatures.Write(at, value)) {
                        *end++ = separator;
                        block.used = static_cast<std::size_t>(end - block.bytes.data());
                        continue;
                    }
                }
                std::string text;
                if (type == probe_results_export::kHumidityMeasurement) {
                    // Shown in the user's humidity unit, which needs the
                    // bulb's and the reference probe's temperatures then.
                    const int column = m_gridColumns[k];
                    const CVekfile* owner = m_table->GetColumnRun(column);
                    double temperature = 0.0, reference = 0.0;
                    if (owner == nullptr
                        || !owner->GetHumidityReference(m_table->GetColumnProbeIndex(column),
                                                        CMilliseconds(t + offsets[k]), temperature, reference)) {
                        putSeparator();
                        continue;
                    }
                    // With m_bComsolLayout a value goes out as value * 10 + 2000 with a blank in
                    // front: 25.0 becomes 2250.
                    text = m_table->FormatHumidityValue(m_bComsolLayout ? value * 10.0 + 2000.0 : value, temperature,
                                                        reference);
                    if (m_bComsolLayout)
                        text.insert(0, 1, ' ');
                } else if (m_bComsolLayout)
                    text = " " + m_table->FormatValue(value * 10.0 + 2000.0, type);
                else
                    text = m_table->FormatValue(value, type);
                // Short texts are filled up with blanks on the left to six characters, so 25.5
                // gets two; longer ones stay as they are.
                if (compact && text.size() < 6)
                    text.insert(0, 6 - text.size(), ' ');
                put(text);
            }
            // Setting the length back takes the whole row out again, its time and zone cells
            // included.
            if (!rowHasData) {
                block.used = rowStart;
                continue;
            }
            // Each field is followed by the separator but the last.
            if (block.used > rowStart && block.bytes[block.used - 1] == separator)
                --block.used;
            // By now only the last field's own separator is gone. An empty last field still has
            // the one before it, so the kept rows all have the same number of fields.
            block.Append("\r\n");
        }
    });
    return 1;
}
