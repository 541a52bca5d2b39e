/*
 * Ties the shared reset summary page to a uniformity survey, adding a table of loggers and probe
 * numbers and a print of the same set-up. The constructor points the base page at the survey
 * wizard's own members, so both work on one set of data and the wizard must outlive the page.
 * Entering the page forward with every probe covered fills the table from the wizard's logger
 * lists. Printing reads the wizard again through BuildPrintData and does not depend on the table.
 * Table and print take each logger's first probe number from the same range function, so their
 * numbering agrees.
 */
#include "kalvix/workflows/ui/survey_inform_logger_reset_page.h"

#include "grid/grid.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/logger/logger_sensor_types.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/multiple_logger_print_data.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "platform/ui/command.h"

#include <QPushButton>

#include <algorithm>

namespace survey_inform_logger_reset_page {
namespace {
constexpr int kSurveyResetWizardKind = 11;
constexpr int kSurveyLoggersReport = 15;
constexpr UINT kProbeNumberPrefix = 433;
constexpr UINT kLoggerRowFormat = 1510;
constexpr UINT kLoggerTableWidths = 1508;
constexpr int kLoggerTableDefaultWidths[] = {190, 24, 80};
constexpr ROWCOL kLoggerTableRows = 4;
constexpr int kGridFontFace = 510;
// Serves for a group without a known type and for a logger without a colour. FillLoggerTable also
// compares with it to decide on the border, so a type whose own colour is white is bordered too.
constexpr COLORREF kNoTypeColour = RGB(255, 255, 255);

CString SurveyProbeNumbers(unsigned first, unsigned last)
{
    // The prefix stands before both ends of a range. With the fallback "T", probes 1 to 4 give
    // "T1-T4" and a single probe 5 gives "T5".
    const CString prefix = OperatorModeText(kProbeNumberPrefix, "T");
    CString text;
    if (first == last)
        text.Format("%s%u", prefix.GetString(), first);
    else
        text.Format("%s%u-%s%u", prefix.GetString(), first, prefix.GetString(), last);
    return text;
}
} // namespace
} // namespace survey_inform_logger_reset_page

CSurveyWizardInformLoggerReset::CSurveyWizardInformLoggerReset(CTempUniformitySurveyWizardDlg* wizard, ICommsLink* comms)
    : CWizardInformLoggerReset(wizard, comms, kInstalledFamily, 3402), m_pSurvey(wizard)
{
    m_nWizardKind = survey_inform_logger_reset_page::kSurveyResetWizardKind;
    // Addresses are taken, not copies, so what the wizard changes later is seen by the base page.
    // Without a wizard the base's pointers are left as its constructor set them.
    if (wizard != nullptr) {
        m_pMultipleLoggers = &wizard->m_bMultipleLoggers;
        m_pLoggerNames = &wizard->m_loggerSerials;
        m_pProbesPerLogger = &wizard->m_loggerProbeCounts;
        m_pRequiredProbeTotal = &wizard->m_nProbeCount;
        m_pLoggerTypes = &wizard->m_loggerTypes;
        m_ppRax21 = &wizard->m_pRadioModule;
    }
    if (auto* print = GetDlgItemAs<QPushButton>(IDC_RESET_SUMMARY_PRINT))
        connect(print, &QPushButton::clicked, this, [this] { PrintLoggerSetup(); });
}

int CSurveyWizardInformLoggerReset::GetNextChoice()
{
    // A survey with one logger has no next logger to connect, so it goes on at once; with several,
    // the choice turns to 1 only when the probes are all covered.
    if (m_pSurvey == nullptr || !m_pSurvey->m_bMultipleLoggers)
        return 1;
    return m_pSurvey->AreAllProbesCovered() ? 1 : 0;
}

void CSurveyWizardInformLoggerReset::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardInformLoggerReset::OnActivatePage(activate, forward);
    // The base page runs first, then the table is filled on top of it. Coming back to the page
    // does not fill it again.
    if (activate && forward && m_pSurvey != nullptr && m_pSurvey->AreAllProbesCovered())
        FillLoggerTable();
}

void CSurveyWizardInformLoggerReset::FillLoggerTable()
{
    using namespace survey_inform_logger_reset_page;
    CGXGrid* grid = GetGrid();
    if (grid == nullptr || m_pSurvey == nullptr)
        return;
    const auto& serials = m_pSurvey->m_loggerSerials;
    const auto& counts = m_pSurvey->m_loggerProbeCounts;
    const auto& sensors = m_pSurvey->m_loggerSensorTypes;
    // Probes are numbered on across the loggers, and inside a logger from
    // group to group.
    struct SSurveyTableRow
    {
        CString logger;
        int loggerNumber;
        COLORREF typeColour;
        unsigned first, last;
    };
    std::vector<SSurveyTableRow> rows;
    const auto ranges = uniformity_survey::LoggerProbeRanges(counts);
    // The shorter of the two lists ends the loop, so a serial without a probe range gets no row.
    for (std::size_t logger = 0; logger < serials.size() && logger < ranges.size(); ++logger) {
        // Numbering restarts from the logger's own range, so the group sizes of one logger cannot
        // shift the numbers of the next.
        unsigned next = ranges[logger].first;
        std::vector<int> groups;
        std::vector<int> types;
        if (logger < sensors.size()) {
            groups = sensors[logger].m_channelCounts;
            for (ESensorAttribute type : sensors[logger].m_probeTypes)
                types.push_back(static_cast<int>(type));
        }
        // Without channel groups the logger's whole probe count makes one row.
        if (groups.empty())
            groups.push_back(counts[logger]);
        for (std::size_t group = 0; group < groups.size(); ++group) {
            const int probes = groups[group];
            // An empty group gets no row, but the index still advances, so types[group] stays
            // matched to its group: with groups 4, 0, 2 the last one takes the third type.
            if (probes <= 0)
                continue;
            CString count;
            count.Format("%d", probes);
            const int type = group < types.size() ? types[group] : -1;
            const CString letter = type >= 0 ? GetThermocoupleTypeLetter(type) : CString();
            const CString text = FillWizardFormat(OperatorModeText(kLoggerRowFormat, "%s: %s probes %s"),
                                                  {serials[logger], count, letter});
            // The last number is included, hence the - 1: a group of 4 starting at 1 covers 1 to
            // 4, and the next group starts at 5.
            rows.push_back({text, static_cast<int>(logger) + 1,
                            type >= 0 ? CThermocoupleTypeColors::GetDefaultTypeColour(type) : kNoTypeColour, next,
                            next + static_cast<unsigned>(probes) - 1});
            next += static_cast<unsigned>(probes);
        }
    }
    // Drawing is held while the cells are rebuilt. The early returns all lie above this call, so
    // the unlocking below is always reached; a return added in between would have to unlock first.
    grid->LockUpdate(TRUE);
    ApplyOptionsGridFont(grid, kGridFontFace, FALSE);
    grid->SetRowCount(static_cast<ROWCOL>(rows.size()));
    grid->SetColCount(3);
    // Each logger's number is drawn on its logger's colour.
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CLoggerColors* loggerColours = options != nullptr ? options->GetLoggerColors() : nullptr;
    grid->SetSpecialStaticColorMode(1);
    for (int logger = 0; logger < static_cast<int>(serials.size()); ++logger) {
        const COLORREF colour = loggerColours != nullptr ? loggerColours->GetLoggerColour(logger) : kNoTypeColour;
        // The colour list outlives a fill, so known entries are overwritten and only further ones
        // appended. Three loggers at first append three; a later fill with four overwrites 0 to 2
        // and appends the fourth. The index here counts from 0, while the number shown in a row
        // counts from 1.
        if (logger < m_nLoggerColours) {
            grid->SetSpecialStaticNumberBkColor(logger, colour);
        } else {
            grid->AddSpecialStaticNumberBkColor(colour);
            ++m_nLoggerColours;
        }
    }
    // A read-only list without headings, its widths from the resource list.
    grid->EnableHeaders(FALSE, FALSE);
    for (int column = 1; column <= 3; ++column) {
        int width = GetResourceListWidth(column - 1, kLoggerTableWidths, kLoggerTableDefaultWidths[column - 1]);
        grid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width);
    }
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    // The logger column grows to its longest line in the grid's font (a
    // serial and a thermocouple type do not fit the listed width in every
    // font); it never shrinks below the listed width.
    int loggerWidth = grid->GetColWidth(1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<ROWCOL>(i + 1);
        // The marker at the start of the text is the place where the logger's number is drawn; the
        // number itself is set by the next call.
        grid->MakeCellASpecialStatic(row, 1, "<<1>> " + rows[i].logger);
        grid->SetSpecialStaticNumber(row, 1, 1, rows[i].loggerNumber);
        // The thermocouple type's colour; white is bordered to be seen.
        grid->MakeCellAMarker(row, 2, 0, TRUE);
        grid->SetMarkerColor(row, 2, rows[i].typeColour);
        grid->SetMarkerBorder(row, 2, rows[i].typeColour == kNoTypeColour ? 1 : 0);
        grid->SetValueRange(CGXRange(row, 3), SurveyProbeNumbers(rows[i].first, rows[i].last));
        constexpr int kCellMargins = 8;
        // The number's box is narrower than its marker text.
        loggerWidth = std::max(loggerWidth, static_cast<int>(grid->GetTextExtentInStyle(
                                                                 grid->GetCellText(row, 1), grid->LookupStyleRowCol(row, 1))
                                                                 .cx) +
                                                kCellMargins);
    }
    grid->SetColWidth(1, 1, loggerWidth);
    grid->EnableAllCells(FALSE);
    grid->LockUpdate(FALSE);
    // As high as its rows, at most four; more scroll.
    int height = 2 * grid->frameWidth();
    // With 7 rows the heights of rows 1 to 4 are added. With no rows the sum is the frame alone,
    // and the maximum below leaves one pixel inside it.
    for (ROWCOL row = 1; row <= std::min<ROWCOL>(static_cast<ROWCOL>(rows.size()), kLoggerTableRows); ++row)
        height += grid->GetRowHeight(row);
    grid->setFixedHeight(std::max(height, 2 * grid->frameWidth() + 1));
}

std::unique_ptr<CMultipleLoggerPrintData> CSurveyWizardInformLoggerReset::BuildPrintData() const
{
    auto data = std::make_unique<CMultipleLoggerPrintData>();
    if (m_pSurvey == nullptr)
        return data;
    // The calibration is copied only when the survey has a calibration mode and a calibration. The
    // print data gets its own copy and does not point into the wizard.
    if (m_pSurvey->GetCalibrationMode() != 0 && m_pSurvey->GetProbeCalibration() != nullptr)
        data->SetProbeCalibration(new CMeasurementCorrection(*m_pSurvey->GetProbeCalibration()));
    const auto ranges = uniformity_survey::LoggerProbeRanges(m_pSurvey->m_loggerProbeCounts);
    for (int i = 0; i < m_pSurvey->GetLoggerCount(); ++i) {
        auto* logger = new CMultipleLoggerData;
        logger->m_nLoggerType = m_pSurvey->GetLoggerType(i);
        logger->m_strSerial = m_pSurvey->GetLoggerSerial(i);
        if (const CMeasurementCorrection* offsets = m_pSurvey->GetLoggerOffsets(i))
            logger->SetMeasurementOffsets(new CMeasurementCorrection(*offsets));
        // First and last probe number are stored as two consecutive entries. A logger beyond the
        // ranges is still added, with no numbers.
        if (i < static_cast<int>(ranges.size())) {
            logger->m_probeRanges.push_back(ranges[static_cast<std::size_t>(i)].first);
            logger->m_probeRanges.push_back(ranges[static_cast<std::size_t>(i)].second);
        }
        data->AddLogger(logger);
    }
    return data;
}

void CSurveyWizardInformLoggerReset::PrintLoggerSetup()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr || m_pSurvey == nullptr)
        return;
    CPrintOptions& print = options->GetPrintOptions();
    // This one print only: the user's report type stays as it was.
    print.JobReportType = survey_inform_logger_reset_page::kSurveyLoggersReport;
    // The page gives up the print data here: release leaves the raw pointer with the print
    // options. Report type and data must both be set before the print command runs, as the command
    // gets no arguments of its own.
    print.SetMultipleLoggerPrintData(BuildPrintData().release());
    CCommandRouter::Instance().Execute(ID_PRINT_FROM_TOOLBAR);
}
