// The alarm summary of a run report's first page and the alarms section
// after the result grids: which alarms, numbered how, and how a long list
// is set in blocks side by side and continued on the next pages.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/alarm_description.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/tests/limits_fixture.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <set>

namespace print_view_alarms_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Tests here fill the run with alarms, construct an SPlannedJob from the job and read the planned
// grids, rectangles and page blocks from its view. Some then print the same job to a PDF and
// search its text. A plan shows the run and options as they were when it was built, so a test that
// changes either one builds another SPlannedJob before checking again. The constructor asks for
// the standard report with both the summary and the section; a test of another report overrides
// these options first.
struct PrintAlarmsFixture : PrintFixture
{
    PrintAlarmsFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_ALARM_SUMMARY | ITEM_ALARMS;
    }
    // An alarm titled "Alarm <n>" on the probe index given.
    void AddAlarm(int n, bool raised, int probe = 0)
    {
        CAlarm alarm;
        CString title;
        title.Format("Alarm %d", n);
        alarm.SetText(title);
        // The warning flag is what makes an alarm count as raised; the summary takes raised alarms
        // only, while the section lists both kinds.
        alarm.SetWarning(raised ? 1 : 0);
        alarm.SetMeasuredValue(200.0 + n);
        alarm.m_nProbe = probe;
        run->AddAlarm(alarm);
    }
};

TEST_F(PrintAlarmsFixture, SummaryHoldsTheFirstFourRaisedAlarmsInOrder)
{
    // Alarms 1, 3, 5, 6, 7 and 8 are raised, so two raised alarms are left over once the summary
    // has its four rows.
    for (int n = 1; n <= 8; ++n)
        AddAlarm(n, n != 2 && n != 4);   // six raised, two not
    SPlannedJob planned(job);
    CReportGrid* summary = planned.view.GetAlarmSummaryGrid();
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->GetRowCount(), 4);
    // Zero-based indices into the run's alarms: 0, 2, 4 and 5 are "Alarm 1", "Alarm 3", "Alarm 5"
    // and "Alarm 6". Indices 1 and 3 are the alarms not raised.
    const int raisedIndices[] = {0, 2, 4, 5};
    for (int row = 0; row < 4; ++row) {
        // The summary numbers its own rows and ignores the alarm's place in the run: "Alarm 5"
        // stands in the third row and is numbered 3.
        EXPECT_EQ(summary->GetCell(row, 0)->text, CString(std::to_string(row + 1).c_str()));
        EXPECT_EQ(summary->GetCell(row, 1)->text,
                  FormatAlarmDescription(run.get(), run->GetAlarm(raisedIndices[row]), &units, false, nullptr));
    }
    const CRect block = planned.view.GetAlarmSummaryRect();
    EXPECT_FALSE(block.IsRectEmpty());
    EXPECT_TRUE(planned.view.GetProbeMapRect().IsRectEmpty()) << "the summary takes the product block's place";

    CReportGrid* alarms = planned.view.GetAlarmsGrid();
    ASSERT_NE(alarms, nullptr);
    // Two rows come before the first alarm in the section's grid, so the alarm at index k is in
    // row 2 + k, and "Alarm 8" (index 7) is in row 9.
    EXPECT_EQ(alarms->GetRowCount(), 8 + 2) << "the section lists every alarm";
    EXPECT_EQ(alarms->GetCell(2 + 7, 2)->text, CString("Alarm 8"));
    // Unlike the summary, the section counts the alarms that were not raised, so the eighth alarm
    // keeps the number 8.
    EXPECT_EQ(alarms->GetCell(2 + 7, 1)->text, CString("8"));
    // Column 3 names the probe counted from one: probe index 0 reads "#1".
    EXPECT_EQ(alarms->GetCell(2, 3)->text, CString("#1"));
}

TEST_F(PrintAlarmsFixture, NoAlarmsNoSections)
{
    AddAlarm(1, false);
    SPlannedJob quiet(job);
    EXPECT_EQ(quiet.view.GetAlarmSummaryGrid(), nullptr) << "no raised alarm";
    EXPECT_TRUE(quiet.view.GetAlarmSummaryRect().IsRectEmpty());
    EXPECT_NE(quiet.view.GetAlarmsGrid(), nullptr) << "the section lists alarms that were not raised as well";

    // Removing index 0 until the count is zero empties the run whatever it held; the plan built
    // after it then has no alarm of either kind.
    while (run->GetAlarmCount() > 0)
        run->RemoveAlarm(0);
    SPlannedJob none(job);
    EXPECT_EQ(none.view.GetAlarmsGrid(), nullptr);
    EXPECT_TRUE(none.view.GetAlarmPages().empty());
    // The fixture asked for both items, but the view clears the bits of sections that have nothing
    // to show, so its mask can differ from the print options.
    EXPECT_EQ(none.view.GetItemsToInclude() & (ITEM_ALARMS | ITEM_ALARM_SUMMARY), 0u);
}

// The alarms of a multi-logger set: each logger's rows carry its badge in
// the logger's colour, as its probe labels do; a comparison of two runs and
// the alarms of a single logger carry none.
TEST_F(PrintAlarmsFixture, TheAlarmsOfEachLoggerOfASetCarryItsBadge)
{
    AddAlarm(1, true, 0);
    AddAlarm(2, false, -1);   // no probe: the badge alone
    // This alarm refers to probe 0 of run 0 and probe 1 of run 1. It belongs to no single logger,
    // which is why no badge is expected for it once the run is part of a set.
    CAlarm compared;
    compared.SetText("Compared");
    compared.SetAnalysisType(25);
    compared.m_nProbe = 0;
    compared.m_nSecondProbe = 1;
    compared.m_nRunIndex = 0;
    compared.m_nSecondRunIndex = 1;
    run->AddAlarm(compared);
    {
        // Planned before the second logger is added: the probe cell is plain text here, and the
        // same row becomes a number box further down.
        SPlannedJob single(job);
        ASSERT_NE(single.view.GetAlarmsGrid(), nullptr);
        EXPECT_EQ(single.view.GetAlarmsGrid()->GetCell(2, 3)->kind, REPORT_CELL_TEXT) << "a single logger";
    }
    std::unique_ptr<CVekfile> memberRun =
        MakeSampleRun(6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) - 20.0; }, true);
    // Both runs carry the multi-logger flag. Without it an added run is treated as an ordinary
    // overlay, whose probes are marked with the run's name instead of a badge.
    memberRun->m_bMultiLogger = 1;
    run->m_bMultiLogger = 1;
    CAlarm memberAlarm;
    memberAlarm.SetText("Member");
    memberAlarm.SetWarning(1);
    memberAlarm.m_nProbe = 2;
    memberRun->AddAlarm(memberAlarm);
    // The call receives the released pointer, so memberRun is empty afterwards. The expected 0 is
    // the overlay's index; as the base run is logger 0, this overlay is logger 1 and its badge
    // shows 2.
    ASSERT_EQ(run->AddOverlay(memberRun.release(), false), 0);
    SPlannedJob planned(job);
    CReportGrid* alarms = planned.view.GetAlarmsGrid();
    ASSERT_NE(alarms, nullptr);
    // Two heading rows, the base run's three alarms and the member's one.
    ASSERT_EQ(alarms->GetRowCount(), 2 + 4);
    const CLoggerColors* loggers = options.GetLoggerColors();
    ASSERT_NE(loggers, nullptr);
    struct SCase
    {
        int row;
        const char* name;
        int kind;
        int number;
        int logger;   // the colour's logger; -1: no badge
        const char* probes;
    };
    // The badge number is the logger index plus one. "Alarm 2" has probe -1, so its text is a
    // single blank beside the badge. For "Compared" only the name and the cell kind are checked:
    // logger -1 skips number and colour, and the null pointer skips the text.
    const SCase cases[] = {
        {2, "Alarm 1", REPORT_CELL_NUMBER_BOX, 1, 0, "#1"},
        {3, "Alarm 2", REPORT_CELL_NUMBER_BOX, 1, 0, " "},
        {4, "Compared", REPORT_CELL_TEXT, 0, -1, nullptr},
        {5, "Member", REPORT_CELL_NUMBER_BOX, 2, 1, "#3"},
    };
    for (const SCase& c : cases) {
        const SCellInfo* cell = alarms->GetCell(c.row, 3);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(alarms->GetCell(c.row, 2)->text, CString(c.name)) << c.row;
        EXPECT_EQ(cell->kind, c.kind) << c.name;
        if (c.logger >= 0) {
            EXPECT_EQ(cell->number, c.number) << c.name;
            EXPECT_EQ(cell->numberBoxColour, loggers->GetLoggerColour(c.logger)) << c.name;
        }
        if (c.probes != nullptr) {
            EXPECT_EQ(cell->text, CString(c.probes)) << c.name;
        }
    }
    // If both loggers had the same colour, the colour checks above would pass even for a badge of
    // the wrong logger.
    EXPECT_NE(loggers->GetLoggerColour(0), loggers->GetLoggerColour(1)) << "the fixture tells the loggers apart";
    // The base run hidden: the second logger keeps its own badge.
    run->m_bShowBaseRun = 0;
    {
        // With the base run hidden its alarms drop out and "Member" moves up to the first alarm
        // row, row 2. The badge must still be 2: it follows the logger, not the position among the
        // runs shown.
        SPlannedJob hidden(job);
        ASSERT_NE(hidden.view.GetAlarmsGrid(), nullptr);
        const SCellInfo* cell = hidden.view.GetAlarmsGrid()->GetCell(2, 3);
        EXPECT_EQ(hidden.view.GetAlarmsGrid()->GetCell(2, 2)->text, CString("Member"));
        EXPECT_EQ(cell->number, 2);
        EXPECT_EQ(cell->numberBoxColour, loggers->GetLoggerColour(1));
    }
    // The base run is shown again so that the PDF is printed from the whole set.
    run->m_bShowBaseRun = 1;
    const std::string path = PathIn("set_alarms.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("Member"), std::string::npos);
}

// Runs opened over the run as overlays (not loggers of a set): the section
// lists their alarms after the run's own, each probe named with its run, as
// the results pages mark the overlays' rows; a hidden overlay's are left out.
TEST_F(PrintAlarmsFixture, TheAlarmsOfEveryShownOverlayAreListedWithTheirRun)
{
    AddAlarm(1, true, 0);
    const char* names[] = {"/runs/Second Pass.vek", "/runs/Third Pass.vek"};
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<CVekfile> overlay =
            MakeSampleRun(6, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) + 30.0; }, true);
        // The probe cell is expected to show the file name without folder and extension:
        // "/runs/Second Pass.vek" gives "(Second Pass)".
        overlay->SetFilename(names[k]);
        CAlarm alarm;
        CString title;
        title.Format("Overlay alarm %d", k + 1);
        alarm.SetText(title);
        alarm.SetWarning(1);
        // Overlay 0 has its alarm on probe index 0 and overlay 1 on index 1, so the cells read
        // "#1" and "#2". The first repeats the base run's "#1", and only the run name tells them
        // apart.
        alarm.m_nProbe = k;
        overlay->AddAlarm(alarm);
        ASSERT_EQ(run->AddOverlay(overlay.release(), false), k);
    }
    {
        SPlannedJob planned(job);
        CReportGrid* alarms = planned.view.GetAlarmsGrid();
        ASSERT_NE(alarms, nullptr);
        ASSERT_EQ(alarms->GetRowCount(), 2 + 3);
        const struct
        {
            const char* name;
            const char* probes;
        } rows[] = {{"Alarm 1", "#1"}, {"Overlay alarm 1", "#1 (Second Pass)"}, {"Overlay alarm 2", "#2 (Third Pass)"}};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(alarms->GetCell(2 + r, 2)->text, CString(rows[r].name)) << r;
            EXPECT_EQ(alarms->GetCell(2 + r, 3)->text, CString(rows[r].probes)) << r;
            // Numbering does not restart with each run: the base run's alarm is 1 and the
            // overlays' alarms are 2 and 3.
            EXPECT_EQ(alarms->GetCell(2 + r, 1)->text, CString(std::to_string(r + 1).c_str())) << "numbered on";
        }
    }
    // Index 1 is the second overlay, "Third Pass"; the base run's alarm and that of "Second Pass"
    // remain, which makes 2 + 2 rows.
    run->SetOverlayVisible(1, FALSE);
    SPlannedJob hidden(job);
    ASSERT_NE(hidden.view.GetAlarmsGrid(), nullptr);
    EXPECT_EQ(hidden.view.GetAlarmsGrid()->GetRowCount(), 2 + 2) << "the hidden overlay's alarm is not listed";
}

// A condition over every heated zone of the oven is named by the oven's
// zone group, as the alarms page on screen names it.
TEST_F(PrintAlarmsFixture, ConditionsNameTheOvensZoneGroups)
{
    const COven* oven = run->GetOven();
    ASSERT_NE(oven, nullptr);
    // A condition over a group of zones needs an oven with more than one heated zone, so a change
    // to the sample oven stops the test here.
    ASSERT_GT(oven->GetHeatedZoneCount(), 1);
    CAlarm alarm;
    alarm.SetWarning(1);
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.m_nProbe = 0;
    alarm.SetFirstZone(0);
    // Zone indices start at zero, so count - 2 ends the range one zone before the oven's last:
    // with 8 zones it covers indices 0 to 6.
    alarm.SetLastZone(oven->GetZoneCount() - 2);
    run->AddAlarm(alarm);
    std::vector<COvenZoneGroup> groups;
    oven->BuildZoneGroups(groups, "full");
    const CString grouped = FormatAlarmDescription(run.get(), run->GetAlarm(0), &units, true, &groups);
    // These two checks guard the last one: the group's name must appear in the expected text, and
    // that text must differ from the ungrouped description. Otherwise the cell could match without
    // any zone group having been used.
    ASSERT_NE(grouped.Find(" - full"), -1) << grouped.GetString();
    ASSERT_NE(grouped, FormatAlarmDescription(run.get(), run->GetAlarm(0), &units, false, nullptr));
    SPlannedJob planned(job);
    ASSERT_NE(planned.view.GetAlarmsGrid(), nullptr);
    EXPECT_EQ(planned.view.GetAlarmsGrid()->GetCell(2, 4)->text, grouped);
}

TEST_F(PrintAlarmsFixture, LongListSetSideBySideThenContinued)
{
    constexpr int kAlarms = 150;
    for (int n = 1; n <= kAlarms; ++n)
        AddAlarm(n, true, n % 6);
    SPlannedJob planned(job);
    const CPrintView& view = planned.view;
    const std::vector<SAlarmsPageInfo>& blocks = view.GetAlarmPages();
    ASSERT_FALSE(blocks.empty());
    // Every alarm row is placed once, in order.
    int next = 2;
    int sideBySide = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const SAlarmsPageInfo& b = blocks[i];
        // A negative start row marks an entry that holds no alarm rows, so it takes no part in the
        // row count or the comparison with its neighbour.
        if (b.startRow < 0)
            continue;
        // A block may begin with the heading rows 0 and 1, so its start is raised to 2 before
        // comparing. A block of rows 0 to 40, for example, counts from 2 and makes 41 the next row
        // expected; a gap or a repeated row fails here.
        EXPECT_EQ(std::max(b.startRow, 2), next) << "block " << i;
        next = b.endRow + 1;
        EXPECT_LE(b.rect.right, view.GetContentRect().right);
        EXPECT_LE(b.rect.bottom, view.GetContentRect().bottom);
        // Two consecutive entries on the same page, both with rows, are neighbours: they share top
        // and height, and the later one starts to the right of the earlier one.
        if (i > 0 && blocks[i - 1].page == b.page && blocks[i - 1].startRow >= 0) {
            ++sideBySide;
            EXPECT_EQ(b.rect.top, blocks[i - 1].rect.top);
            EXPECT_EQ(b.rect.Height(), blocks[i - 1].rect.Height());
            EXPECT_GT(b.rect.left, blocks[i - 1].rect.right);
        }
    }
    // The last alarm is in row 151, so the next row would be 152; a smaller value means the list
    // was cut short.
    EXPECT_EQ(next, kAlarms + 2);
    EXPECT_GT(sideBySide, 0) << "the landscape page takes blocks side by side";
    EXPECT_GT(view.GetLastAlarmsPage(), 1);
    // The alarms are the last section of this report, so their last page is also the job's last
    // page.
    EXPECT_EQ(view.GetPageCount(), view.GetLastAlarmsPage());

    const std::string path = PathIn("alarms.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), view.GetPageCount());
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Alarm Summary", "Alarms", "Alarm 1", "Alarm 150", "Description"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(PrintAlarmsFixture, TheF0ReportListsItsAlarmsAfterItsResults)
{
    for (int n = 1; n <= 3; ++n)
        AddAlarm(n, true);
    CResultsSet set;
    CF0Analysis f0;
    set.AddAnalysis(&f0);
    run->AddResultsSet(set);
    // The F0 parameters are put in the recipe, and their alarm parameters removed, before the
    // results sets are reset and the run is calculated.
    limits_fixture::AddF0Parameters(*run->GetRecipe(), 1)->DeleteAlarmParameters();
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    CPrintOptions& print = options.GetPrintOptions();
    print.ReportType = print.JobReportType = REPORT_F0;
    // No alarm summary is asked for, so the alarm texts found in the PDF below come from the
    // section.
    print.ItemsToInclude = ITEM_RUN_DETAILS | ITEM_ALARMS;
    SPlannedJob planned(job);
    ASSERT_EQ(planned.view.GetReportType(), REPORT_F0);
    ASSERT_NE(planned.view.GetAlarmsGrid(), nullptr);
    EXPECT_GE(planned.view.GetLastAlarmsPage(), 1);
    // One page of results: the alarms span the page from its left edge.
    int placed = 0;
    for (const SAlarmsPageInfo& block : planned.view.GetAlarmPages()) {
        if (block.startRow < 0)
            continue;
        ++placed;
        EXPECT_EQ(block.rect.left, planned.view.GetContentRect().left);
        EXPECT_EQ(block.rect.Width(), planned.view.GetPageRect().Width());
    }
    EXPECT_EQ(placed, 1) << "three alarms in one block";
    const std::string path = PathIn("f0_alarms.pdf");
    const int pages = CPrintManager::PrintToPdf(job, path);
    ASSERT_GE(pages, 1);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Alarm 1", "Alarm 3", "Description"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    // Lethality alarms of the set the report prints only; every other alarm.
    for (const int set : {0, 1}) {
        CAlarm lethality;
        CString title;
        title.Format("Lethality %d", set);
        lethality.SetText(title);
        lethality.SetAnalysisType(10);
        // The item index ties each alarm to a lethality set; the three alarms added earlier have
        // no such tie set here.
        lethality.m_nItemIndex = set;
        lethality.m_nProbe = 0;
        run->AddAlarm(lethality);
    }
    // Choosing set 1 keeps "Lethality 1" and drops "Lethality 0", while "Alarm 2" is printed
    // whichever set is chosen. The job is printed again to the same path, so the text read next is
    // that of the second print.
    job.f0LethalitySet = 1;
    print.JobReportType = REPORT_F0;
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
    const std::string shown = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(shown.find("Lethality 1"), std::string::npos);
    EXPECT_EQ(shown.find("Lethality 0"), std::string::npos) << "another lethality set's alarm";
    EXPECT_NE(shown.find("Alarm 2"), std::string::npos);
}

} // namespace print_view_alarms_test
