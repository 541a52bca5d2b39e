// Which report a job prints: the type a request falls back to, the sections
// it keeps, the probe order and the page orientation.
#include "kalvix/reports/printview/report_resolution.h"
#include "kalvix/reports/printview/report_types.h"

#include <gtest/gtest.h>

namespace {

// Facts that trip no fallback by themselves: three runs shown keep the sort order and six zones
// keep the oven settings. A test changes one fact and can put a different result down to it.
SReportFacts RunFacts(int type)
{
    SReportFacts f;
    f.reportType = type;
    f.hasRun = true;
    f.runItems = ITEM_RUN_DETAILS | ITEM_NOTES | ITEM_OVEN_SETTINGS | ITEM_AUDIT_TRAIL | ITEM_SIGNATURE_LINE;
    f.spcItems = ITEM_TREND_GRID;
    f.sortBy = 0;
    f.shownRunCount = 3;
    f.ovenZoneCount = 6;
    return f;
}

TEST(ReportResolution, TypeFallbacks)
{
    struct Case
    {
        const char* name;
        SReportFacts facts;
        int type;
        unsigned items;
    };
    // No run is set, so the run's items must be dropped and the SPC items taken whole.
    SReportFacts trendOnly;
    trendOnly.hasTrend = true;
    trendOnly.spcItems = ITEM_TREND_GRID | ITEM_TREND_ANALYSIS_GRIDS;
    trendOnly.runItems = ITEM_RUN_DETAILS;
    SReportFacts nothing;
    nothing.runItems = ITEM_RUN_DETAILS | ITEM_NOTES;
    SReportFacts three = RunFacts(3);
    SReportFacts threeFurnace = RunFacts(3);
    threeFurnace.furnaceFamily = true;
    SReportFacts bake = RunFacts(9);
    SReportFacts certificates = RunFacts(17);
    SReportFacts ownCertificates = RunFacts(17);
    ownCertificates.runCertificates = 2;
    // Being printable is not enough for the F0 report; the feature also has to be shown, and here
    // it is left at its default.
    SReportFacts f0Hidden = RunFacts(8);
    f0Hidden.f0Printable = true;
    const Case cases[] = {
        {"no run, a trend: the trend report with the SPC items", trendOnly, REPORT_TREND,
         ITEM_TREND_GRID | ITEM_TREND_ANALYSIS_GRIDS},
        {"nothing at all: an empty standard report", nothing, REPORT_STANDARD, ITEM_RUN_DETAILS | ITEM_NOTES},
        {"type 3 is never printed", three, REPORT_STANDARD, three.runItems},
        {"type 3 in a furnace installation", threeFurnace, REPORT_GRAPH, three.runItems & ~ITEM_SIGNATURE_LINE},
        {"bake chart report without a bake chart", bake, REPORT_STANDARD, bake.runItems},
        {"certificates on neither side", certificates, REPORT_STANDARD, certificates.runItems},
        {"the run's own certificates", ownCertificates, REPORT_CALIBRATION_CERTIFICATE, 0},
        {"F0 report with the F0 feature hidden", f0Hidden, REPORT_STANDARD, f0Hidden.runItems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SResolvedReport r = ResolveReport(c.facts);
        EXPECT_EQ(r.reportType, c.type);
        // The whole mask is compared, so a section gained or lost by a fallback fails too, such as
        // the signature line that the graph report drops.
        EXPECT_EQ(r.items, c.items);
    }
    EXPECT_TRUE(ResolveReport(ownCertificates).runCertificates);
}

TEST(ReportResolution, SingleRunSortsByRunWhateverTheOptionsSay)
{
    SReportFacts f = RunFacts(0);
    EXPECT_EQ(ResolveReport(f).sortBy, 0);
    f.shownRunCount = 1;
    EXPECT_EQ(ResolveReport(f).sortBy, 1);
    // Starts again from three runs, so that the run type alone forces the sort by run.
    f = RunFacts(0);
    f.runType = 6;  // survey runs print base-run first
    EXPECT_EQ(ResolveReport(f).sortBy, 1);
}

TEST(ReportResolution, OrientationPerType)
{
    for (int type = 0; type <= 19; ++type) {
        // Spelled out in numbers and not with the report constants, so that a constant given
        // another number does not quietly change what is expected here.
        const bool portrait = type == 2 || (type >= 4 && type <= 9) || type == 12 || (type >= 14 && type <= 17);
        EXPECT_EQ(IsPortraitReportType(type), portrait) << type;
    }
    EXPECT_EQ(ResolveReport(RunFacts(REPORT_AUDIT_TRAIL)).orientation, REPORT_PORTRAIT);
    EXPECT_EQ(ResolveReport(RunFacts(REPORT_GRAPH)).orientation, REPORT_LANDSCAPE);
}

TEST(ReportResolution, SectionsFollowTheRun)
{
    SReportFacts f = RunFacts(0);
    f.ovenZoneCount = 2;
    EXPECT_FALSE(ResolveReport(f).items & ITEM_OVEN_SETTINGS) << "an oven of two zones has no settings grid";
    // Three zones is the lowest count that keeps the settings grid. The feature switch below
    // removes it even then.
    f.ovenZoneCount = 3;
    EXPECT_TRUE(ResolveReport(f).items & ITEM_OVEN_SETTINGS);
    f.feature368Shown = false;
    EXPECT_FALSE(ResolveReport(f).items & ITEM_OVEN_SETTINGS);

    // Of the five run items the audit trail report keeps only its own section.
    EXPECT_EQ(ResolveReport(RunFacts(REPORT_AUDIT_TRAIL)).items, ITEM_AUDIT_TRAIL);
    EXPECT_FALSE(ResolveReport(RunFacts(REPORT_GRAPH)).items & ITEM_SIGNATURE_LINE);
    EXPECT_TRUE(ResolveReport(RunFacts(REPORT_STANDARD)).items & ITEM_SIGNATURE_LINE);

    // Corrections need three things together: the item asked for, a count above zero and the
    // feature shown. The steps build on each other, so their order matters.
    SReportFacts corrections = RunFacts(0);
    corrections.runItems |= ITEM_CORRECTIONS;
    EXPECT_FALSE(ResolveReport(corrections).items & ITEM_CORRECTIONS) << "no run carries a correction";
    corrections.lmoCount = 1;
    EXPECT_TRUE(ResolveReport(corrections).items & ITEM_CORRECTIONS);
    corrections.feature2422Shown = false;
    EXPECT_FALSE(ResolveReport(corrections).items & ITEM_CORRECTIONS);
}

TEST(ReportResolution, ProbePicturePages)
{
    struct Case
    {
        int pictures, rows, pages, lastRows;
    };
    // The numbers fit one cell more than there are pictures, four to a row and three rows to a
    // page. With 11 pictures that is 12 cells, 3 rows and one page; with 12 it is 13 cells, 4 rows
    // and a second page holding one row.
    for (const Case& c : {Case{3, 1, 1, 1}, Case{11, 3, 1, 3}, Case{12, 4, 2, 1}}) {
        SCOPED_TRACE(c.pictures);
        SReportFacts f = RunFacts(0);
        // The probe map must be asked for and not be empty, as the pictures are printed in its
        // place.
        f.runItems |= ITEM_PROBE_MAP;
        f.probeMapEmpty = false;
        f.probePicturePages = true;
        f.probePictureCount = c.pictures;
        const SResolvedReport r = ResolveReport(f);
        EXPECT_TRUE(r.pictures.planned);
        EXPECT_EQ(r.pictures.rows, c.rows);
        EXPECT_EQ(r.pictures.pages, c.pages);
        EXPECT_EQ(r.pictures.rowsOnLastPage, c.lastRows);
        // Picture pages follow page 1, so two of them end on page 3.
        EXPECT_EQ(r.pictures.lastPage, c.pages + 1);
        EXPECT_FALSE(r.items & ITEM_PROBE_MAP) << "the pictures take the probe map's place";
    }
}

} // namespace
