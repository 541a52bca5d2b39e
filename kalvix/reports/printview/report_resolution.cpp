/*
 * Settles which report a job prints by passing one result through ordered steps. ResolveReport
 * first corrects the requested type against the facts, then ResolveItems picks the sections and
 * may change the type once more, and ResolveRunSections fits them to what the run holds. Later
 * steps read the type left by earlier ones, so their order matters. The functions keep no state
 * between jobs.
 */
#include "kalvix/reports/printview/report_resolution.h"

#include "kalvix/reports/printview/report_types.h"

bool IsPortraitReportType(int type)
{
    switch (type) {
    case REPORT_VIEW_DATA:
    case REPORT_AUDIT_TRAIL:
    case REPORT_CO:
    case REPORT_FURNACE_SURVEY:
    case REPORT_EXPORT_SETTINGS:
    case REPORT_F0:
    case REPORT_BAKE_CHART:
    case REPORT_BASELINE_SURVEY:
    case REPORT_SPC_FILE_LIST:
    case REPORT_CORRECTION_DETAILS:
    case REPORT_LMO:
    case REPORT_CALIBRATION_CERTIFICATE:
        return true;
    default:
        return false;
    }
}

SProbePicturePages PlanProbePicturePages(int pictureCount)
{
    SProbePicturePages pages;
    if (pictureCount <= 0)
        return pages;
    pages.planned = true;
    // The 1 is the product's cell and the 3 rounds up: 12 pictures make 13 cells, so 4 rows, 2
    // pages, 1 row on the last page and a last page number of 3.
    pages.rows = (pictureCount + 1 + 3) / 4;
    pages.pages = (pages.rows + 2) / 3;
    pages.rowsOnLastPage = pages.rows - 3 * (pages.pages - 1);
    pages.lastPage = pages.pages + 1;
    return pages;
}

namespace {

bool IsSurveyRunType(int runType)
{
    return runType == 6 || runType == 7;
}

// Without a run these types print the trend analysis instead.
bool IsRunReportType(int type)
{
    switch (type) {
    case 0: case 1: case 2: case 4: case 6: case 8: case 9: case 10: case 12: case 13: case 19:
        return true;
    default:
        return false;
    }
}

// Types in neither list keep their value. Type 3 becomes a graph here, before ResolveReport turns
// a remaining 3 into the standard report.
void ApplyFurnaceFamily(const SReportFacts& f, SResolvedReport& r)
{
    switch (r.reportType) {
    case 0: case 1: case 2: case 4: case 6: case 19:
        r.reportType = f.furnaceSurveyReady ? REPORT_FURNACE_SURVEY : REPORT_GRAPH;
        break;
    case 3: case 8: case 9: case 10: case 12: case 13: case 18:
        r.reportType = REPORT_GRAPH;
        break;
    default:
        break;
    }
}

// Items come in holding the view's sections, and the cases that return without setting them let
// these through.
void ResolveItems(const SReportFacts& f, SResolvedReport& r)
{
    // The trend may be missing as well: type 2 with neither run nor trend turns into the trend
    // report here and into the standard report below.
    if (!f.hasRun && IsRunReportType(r.reportType))
        r.reportType = REPORT_TREND;
    switch (r.reportType) {
    case REPORT_TREND:
        if (f.hasTrend) {
            r.items = f.spcItems;
        } else {
            r.reportType = REPORT_STANDARD;
            r.items = f.runItems;
        }
        return;
    case REPORT_CO: case REPORT_EXPORT_SETTINGS: case REPORT_SPC_FILE_LIST:
    case REPORT_CORRECTION_DETAILS: case REPORT_LMO: case REPORT_CALIBRATION_CERTIFICATE:
        return;
    case REPORT_RESULTS:
        r.items = 0;
        return;
    case REPORT_BASELINE_SURVEY:
        return;
    case REPORT_BAKE_CHART:
        if (f.bakeChartPrintable) {
            // 0x7 sets run details, notes and probe map whatever the options say; the options
            // decide on the bake chart data.
            r.items = 0x7 | (f.runItems & ITEM_BAKE_CHART_DATA);
        } else {
            r.reportType = REPORT_STANDARD;
            r.items = f.runItems;
        }
        return;
    case REPORT_BAKE_CHART_GRAPH:
        if (f.bakeChartPrintable) {
            r.items = 0;
        } else {
            r.reportType = REPORT_STANDARD;
            r.items = f.runItems;
        }
        return;
    case REPORT_F0:
        r.items = f.runItems;
        if (!(f.f0Printable && f.f0FeatureShown))
            r.reportType = REPORT_STANDARD;
        return;
    default:
        r.items = f.runItems;
        return;
    }
}

void ResolveRunSections(const SReportFacts& f, SResolvedReport& r)
{
    const int type = r.reportType;
    if (type == REPORT_BASELINE_SURVEY)
        r.items &= ~ITEM_AUDIT_TRAIL;
    if (type == REPORT_F0)
        r.items |= ITEM_RUN_DETAILS | ITEM_PROBE_MAP;
    if (type == REPORT_BASELINE_SURVEY)
        r.items |= ITEM_RUN_DETAILS | ITEM_NOTES;
    const bool settingsFromFiles = f.runType == 6 && f.ovenAndRecipeFiles;
    if (type == REPORT_SURVEY) {
        const unsigned before = r.items;
        // Starts from two fixed sections, so before is needed to bring back the operator bit of a
        // survey run.
        r.items = ITEM_RUN_DETAILS | ITEM_NOTES;
        if (settingsFromFiles)
            r.items |= ITEM_OVEN_SETTINGS;
        if (IsSurveyRunType(f.runType))
            r.items |= before & ITEM_SURVEY_OPERATOR;
    } else if (IsSurveyRunType(f.runType) && !settingsFromFiles) {
        r.items &= ~ITEM_OVEN_SETTINGS;
    }
    // Placed after the survey case, since it can take back the oven settings just added.
    if (type == REPORT_BASELINE_SURVEY || f.ovenZoneCount <= 2)
        r.items &= ~ITEM_OVEN_SETTINGS;
    if (!f.feature368Shown)
        r.items &= ~(ITEM_OVEN_SETTINGS | ITEM_ALARM_LIMITS);
    if (type == REPORT_BASELINE_SURVEY || f.probeMapEmpty)
        r.items &= ~ITEM_PROBE_MAP;
    // Tests the probe map bit after an empty map has cleared it; the planned picture pages then
    // replace the map section.
    if (type == REPORT_STANDARD && (r.items & ITEM_PROBE_MAP) && f.probePicturePages && f.probePictureCount > 0) {
        r.pictures = PlanProbePicturePages(f.probePictureCount);
        r.items &= ~ITEM_PROBE_MAP;
    }
    if (!f.feature368Shown)
        r.pictures = SProbePicturePages{};
    if (!f.hasPassFailLimits)
        r.items &= ~ITEM_PASS_FAIL_LIMITS;
    if (type == REPORT_RESULTS_BAKE_CHART)
        r.items &= ITEM_BAKE_CHART_DATA;
}

} // namespace

SResolvedReport ResolveReport(const SReportFacts& f)
{
    SResolvedReport r;
    r.reportType = f.reportType;
    r.items = f.viewItems;
    r.sortBy = f.sortBy;

    if (f.shownRunCount < 2)
        r.sortBy = 1;
    if (f.baselineSurveyReports && f.hasRun && (f.runType == 4 || f.runType == 5))
        r.reportType = REPORT_BASELINE_SURVEY;
    // Certificates from the options win over the run's own; with neither, the job falls back to
    // the standard report.
    if (r.reportType == REPORT_CALIBRATION_CERTIFICATE) {
        if (f.optionCertificates > 0)
            r.runCertificates = false;
        else if (f.hasRun && f.runCertificates > 0)
            r.runCertificates = true;
        else
            r.reportType = REPORT_STANDARD;
    }
    if (f.furnaceFamily && f.hasRun)
        ApplyFurnaceFamily(f, r);
    if (r.reportType == REPORT_UNUSED_3)
        r.reportType = REPORT_STANDARD;
    if (r.reportType == REPORT_FURNACE_SURVEY && !f.furnaceFamily)
        r.reportType = REPORT_STANDARD;
    if (r.reportType == REPORT_SURVEY) {
        // With the survey family but no run the type passes here, and ResolveItems then moves it
        // to the trend or the standard report.
        if (!f.surveyFamily || (f.hasRun && !IsSurveyRunType(f.runType)))
            r.reportType = REPORT_STANDARD;
        if (f.hasRun)
            r.sortBy = 1;
    }

    ResolveItems(f, r);

    // Has to follow ResolveItems, which can itself fall back to the standard report.
    if ((r.reportType == REPORT_STANDARD || r.reportType == REPORT_RESULTS_BAKE_CHART) && f.hasRun &&
        IsSurveyRunType(f.runType))
        r.sortBy = 1;

    if (r.reportType == REPORT_FURNACE_SURVEY && f.hasRun) {
        r.coCount = f.coCount;
        r.lmoCount = f.lmoCount;
        r.correctionNote = f.coCount > 0 || f.lmoCount > 0;
        r.equaliseGridRows = false;
    } else if (r.reportType == REPORT_STANDARD && (r.items & ITEM_CORRECTIONS)) {
        // A hidden feature counts as 0 entries; with both counts at 0 the section would be empty
        // and goes.
        r.coCount = f.feature962Shown ? f.coCount : 0;
        r.lmoCount = f.feature2422Shown ? f.lmoCount : 0;
        if (r.coCount == 0 && r.lmoCount == 0)
            r.items &= ~ITEM_CORRECTIONS;
    }
    if (r.reportType == REPORT_AUDIT_TRAIL)
        r.items = ITEM_AUDIT_TRAIL;
    if (f.hasRun && r.reportType != REPORT_SPC_FILE_LIST)
        ResolveRunSections(f, r);
    if (r.reportType != REPORT_STANDARD)
        r.items &= ~ITEM_SIGNATURE_LINE;
    // Taken last, once no step can change the type any more.
    r.orientation = IsPortraitReportType(r.reportType) ? REPORT_PORTRAIT : REPORT_LANDSCAPE;
    return r;
}
