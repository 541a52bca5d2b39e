// The furnace survey details while attached to a run: values read from the
// run and its survey details, write-through, user items shared with the run.

#include "kalvix/reports/furnace_survey_details.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/tests/survey_plateau_trace.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <string>

namespace furnace_survey_details_run_test {

namespace {

// Checks CFurnaceSurveyDetails mostly while it is attached to a CVekfile: what an item shows,
// where an edit ends up, and what attaching, copying, applying and refreshing move between record
// and run. Items go by id, which IndexOf turns into a list position; ItemShown reads label and
// value through GetItem, which can work them out from the run, while Items() gives the stored
// texts. Computed texts need both a run and a formatter, so the tests attach the run and set the
// formatter before reading them. The string table is scoped, so each test keeps it in a local
// variable.
CScopedStringTable RunLabels()
{
    return CScopedStringTable({{2391, "Correction ids"}, {2877, "Spool correction"}, {2505, "None"},
                               {2078, "No text"}, {2412, "Retired kind"}, {33153, "mm:ss"}});
}

// Returns the first match, or -1 for an id that is not in the list. The user items stand after the
// fixed ones, and id 0 finds the first of them. Callers pass the result straight on to GetItem or
// SetItem, so they have to ask for an id that exists.
int IndexOf(const CFurnaceSurveyDetails& d, int itemId)
{
    for (int i = 0; i < d.GetItemCount(); ++i)
        if (d.Items()[static_cast<size_t>(i)].itemId == itemId)
            return i;
    return -1;
}

// Holds std::string copies, which compare directly with literals and are printed readably when a
// check fails.
struct Shown
{
    std::string label;
    std::string value;
};

// The two flags and the id are there because GetItem needs somewhere to put them; they are not
// looked at. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value. After a failed read the texts are whatever GetItem left in them.
Shown ItemShown(const CFurnaceSurveyDetails& d, int itemId)
{
    CString label, value;
    BOOL le = 0, ve = 0;
    int id = 0;
    EXPECT_TRUE(d.GetItem(IndexOf(d, itemId), label, value, le, ve, id));
    return {std::string(label), std::string(value)};
}

} // namespace

TEST(FurnaceSurveyDetailsRun, DetachedReadsStoredAndSetItemChangesNothing)
{
    auto strings = RunLabels();
    CFurnaceSurveyDetails d;
    d.AddUserItem("Batch", "B-7");
    CUnitsFormatter formatter;
    d.SetFormatter(&formatter);
    // A copy and not a reference, so the comparison below would notice a change to the list.
    const auto before = d.Items();
    // One edit goes to a fixed item and one to the user item at the end of the list: without a run
    // both are dropped, even though a formatter is set.
    d.SetItem(IndexOf(d, 1), "x", "Furnace 4");
    d.SetItem(d.GetItemCount() - 1, "Lot", "L-1");
    ASSERT_EQ(d.Items().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(d.Items()[i].label, before[i].label) << i;
        EXPECT_EQ(d.Items()[i].value, before[i].value) << i;
    }
    EXPECT_EQ(ItemShown(d, 3).label, "Correction ids");
    EXPECT_EQ(ItemShown(d, 0).value, "B-7");
}

TEST(FurnaceSurveyDetailsRun, AttachedRunWithoutSurveyDetails)
{
    auto strings = RunLabels();
    CVekfile run;
    // A new run has no survey details until SetFurnaceSurveyRun is called, so the edits below have
    // just the record to go to.
    ASSERT_EQ(run.GetFurnaceSurveyDetails(), nullptr);
    run.SetOperatorName("Ann");
    run.SetLoggerName("LOG 1234");
    CUnitsFormatter formatter;

    CFurnaceSurveyDetails d;
    d.AttachRun(&run, TRUE);
    d.SetFormatter(&formatter);
    // Stored values go in while attached: the value is stored in the record.
    for (int id : {1, 2, 8, 15, 16, 19, 9, 10})
        d.SetItem(IndexOf(d, id), "", CString(("stored " + std::to_string(id)).c_str()));

    EXPECT_EQ(ItemShown(d, 1).value, "stored 1");
    EXPECT_EQ(ItemShown(d, 2).value, "stored 2");
    EXPECT_EQ(ItemShown(d, 8).value, "stored 8");
    // Unlike items 1, 2 and 8, these show nothing while the run has no survey details, although
    // the loop above has set them.
    for (int id : {15, 16, 19})
        EXPECT_EQ(ItemShown(d, id).value, "") << id;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(ItemShown(d, 17).value, formatter.FormatDate(now));
    // The clock can move on between two readings, so the time is checked just for being there and
    // not for its value.
    EXPECT_FALSE(ItemShown(d, 18).value.empty());
    // No correction: the computed text, the plain label.
    EXPECT_EQ(ItemShown(d, 3).value, "None");
    EXPECT_EQ(ItemShown(d, 3).label, "Correction ids");
    // Nothing reached the run.
    EXPECT_EQ(std::string(run.GetOperatorName()), "Ann");
    EXPECT_EQ(std::string(run.GetLoggerName()), "LOG 1234");
    EXPECT_EQ(ItemShown(d, 9).value, "Ann");
    EXPECT_EQ(ItemShown(d, 10).value, "LOG 1234");
}

TEST(FurnaceSurveyDetailsRun, ItemThreeLabelFollowsTheSpoolFlagAndIsCached)
{
    auto strings = RunLabels();
    CVekfile run;
    run.SetFurnaceSurveyRun(true, false);
    ASSERT_NE(run.GetFurnaceSurveyDetails(), nullptr);
    auto* correction = new CMeasurementCorrection;
    // The set without an identifier goes between the other two. It has to be skipped when the
    // identifiers are joined, or the text would read "TC-A, , TC-B".
    CMeasurementCorrectionProbes a, b, empty;
    a.m_strProbeIdentifier = "TC-A";
    b.m_strProbeIdentifier = "TC-B";
    correction->AddCorrectionProbes(&a);
    correction->AddCorrectionProbes(&empty);
    correction->AddCorrectionProbes(&b);
    run.SetMeasurementCorrection(correction, false);
    CUnitsFormatter formatter;

    CFurnaceSurveyDetails d;
    d.AttachRun(&run, FALSE);
    d.SetFormatter(&formatter);
    EXPECT_EQ(ItemShown(d, 3).label, "Correction ids");
    EXPECT_EQ(ItemShown(d, 3).value, "TC-A, TC-B");
    // Read, the text is not kept as typed: it follows the correction the
    // run carries, also one applied later.
    EXPECT_TRUE(run.GetFurnaceSurveyDetails()->GetItemText(3).IsEmpty());
    {
        // Starts as a copy of the correction the run carries and changes the first identifier
        // before it is handed over. The run thus gets a new object, and item 3 has to follow it
        // with no new AttachRun or refresh.
        auto* later = new CMeasurementCorrection(*run.GetProbeCalibrationOffsets());
        later->GetCorrectionProbes(0)->m_strProbeIdentifier = "TC-C";
        run.SetMeasurementCorrection(later, false);
        EXPECT_EQ(ItemShown(d, 3).value, "TC-C, TC-B");
        // Stored back as shown (the details pages store every row), it
        // still follows the run; typed otherwise, it stands.
        d.SetItem(IndexOf(d, 3), CString(), "TC-C, TC-B");
        EXPECT_TRUE(run.GetFurnaceSurveyDetails()->GetItemText(3).IsEmpty());
        // This text differs from the computed one, so it is stored and hides the identifiers until
        // the computed text is written back.
        d.SetItem(IndexOf(d, 3), CString(), "Spools 4 and 5");
        EXPECT_EQ(ItemShown(d, 3).value, "Spools 4 and 5");
        d.SetItem(IndexOf(d, 3), CString(), "TC-C, TC-B");
    }

    // The attribute selects the label: with 1 it is string 2877 instead of 2391. ItemShown picks
    // up the change at once, without a refresh.
    run.GetProbeCalibrationOffsets()->m_nAttribute = 1;
    EXPECT_EQ(ItemShown(d, 3).label, "Spool correction");
    d.RefreshFromRun(FALSE);
    // Items() gives the stored label, not one worked out on reading. After the refresh it holds
    // the spool label, which is also what shows once the formatter is gone.
    EXPECT_EQ(std::string(d.Items()[static_cast<size_t>(IndexOf(d, 3))].label), "Spool correction");

    // Without a formatter the stored texts show.
    d.SetFormatter(nullptr);
    EXPECT_EQ(ItemShown(d, 3).label, "Spool correction");
}

TEST(FurnaceSurveyDetailsRun, WritesThroughToTheRunAndItsDetails)
{
    auto strings = RunLabels();
    CVekfile run;
    run.SetFurnaceSurveyRun(true, false);
    // Points into the run, so the checks below see what SetItem writes without fetching the
    // details again.
    CFurnaceSurveyVekfileDetails* rd = run.GetFurnaceSurveyDetails();
    CUnitsFormatter formatter;
    CFurnaceSurveyDetails d;
    d.AttachRun(&run, TRUE);
    d.SetFormatter(&formatter);

    struct Case
    {
        int id;
        const char* value;
    };
    for (const Case& c : {Case{1, "Furnace 4"}, Case{2, "Hall B"}, Case{3, "Set 9"}, Case{5, "Type K"},
                          Case{8, "Class 2"}, Case{15, "Ben"}, Case{16, "Cleo"}, Case{19, "Rack"}})
    {
        // A fixed item takes the value and drops the label. The text then has to turn up twice: in
        // the run's survey details and in the item as shown.
        d.SetItem(IndexOf(d, c.id), "ignored", c.value);
        EXPECT_EQ(std::string(rd->GetItemText(c.id)), c.value) << c.id;
        EXPECT_EQ(ItemShown(d, c.id).value, c.value) << c.id;
    }
    // The operator's name is kept on the run itself, so item 9 is checked there and not in the
    // survey details.
    d.SetItem(IndexOf(d, 9), "", "Dan");
    EXPECT_EQ(std::string(run.GetOperatorName()), "Dan");

    // The fixed labels stay.
    EXPECT_NE(ItemShown(d, 1).label, "ignored");

    // A downloaded run keeps its logger text; one that was not takes edits.
    run.SetLoggerName("LOG 1");
    run.SetSourceType(0);
    d.SetItem(IndexOf(d, 10), "", "LOG 2");
    d.SetItem(IndexOf(d, 11), "", "REF 2");
    EXPECT_EQ(std::string(run.GetLoggerName()), "LOG 1");
    // With source type 0 the edit of item 10 was dropped; with 1 the same edit goes through. Item
    // 10 sets the logger name and item 11 the correction text.
    run.SetSourceType(1);
    d.SetItem(IndexOf(d, 10), "", "LOG 2");
    d.SetItem(IndexOf(d, 11), "", "REF 2");
    EXPECT_EQ(std::string(run.GetLoggerName()), "LOG 2");
    EXPECT_EQ(std::string(run.GetCorrectionText()), "REF 2");

    // Date and time edits change their half of the survey date only.
    COleDateTime start;
    start.SetDateTime(2024, 3, 5, 10, 20, 30);
    rd->m_surveyDate = start;
    // The text is made from a time on 1 January 2000, but it carries the clock time alone: the
    // hour goes from 10 to 14 while year 2024 and day 5 stay.
    d.SetItem(IndexOf(d, 18), "", CString(formatter.FormatClockTime(
                                             COleDateTime(2000, 1, 1, 14, 45, 0), false).c_str()));
    EXPECT_EQ(rd->m_surveyDate.GetYear(), 2024);
    EXPECT_EQ(rd->m_surveyDate.GetDay(), 5);
    EXPECT_EQ(rd->m_surveyDate.GetHour(), 14);
    EXPECT_EQ(rd->m_surveyDate.GetMinute(), 45);
    // The other half: the new date comes from a value at midnight, yet the hour stays at the 14
    // set just before.
    d.SetItem(IndexOf(d, 17), "", CString(formatter.FormatDate(COleDateTime(2025, 7, 9, 0, 0, 0)).c_str()));
    EXPECT_EQ(rd->m_surveyDate.GetYear(), 2025);
    EXPECT_EQ(rd->m_surveyDate.GetMonth(), 7);
    EXPECT_EQ(rd->m_surveyDate.GetHour(), 14);
    d.SetItem(IndexOf(d, 17), "", "not a date");
    EXPECT_EQ(rd->m_surveyDate.GetYear(), 2025) << "a text that is no date changes nothing";
    // A date before 1985 is taken for an unset clock.
    rd->m_surveyDate = COleDateTime(1980, 1, 1, 0, 0, 0);
    EXPECT_EQ(ItemShown(d, 17).value, "");
    EXPECT_EQ(ItemShown(d, 18).value, "");
}

TEST(FurnaceSurveyDetailsRun, UserItemsAreSharedWithTheRun)
{
    auto strings = RunLabels();
    CVekfile run;
    run.SetFurnaceSurveyRun(true, false);
    CFurnaceSurveyVekfileDetails* rd = run.GetFurnaceSurveyDetails();
    rd->AddItem("Batch", "B-7");
    rd->AddItem("Load", "Full");
    CUnitsFormatter formatter;

    CFurnaceSurveyDetails d;
    // This item belongs to the record alone. Attaching a run that has survey details drops it in
    // favour of the run's two items, so user items that are to be kept must be on the run first.
    d.AddUserItem("Old", "gone");
    d.AttachRun(&run, TRUE);
    d.SetFormatter(&formatter);
    ASSERT_EQ(d.GetUserItemCount(), 2) << "the run's user items replace the record's";
    // The user items close the list, so with two of them the first stands two places before the
    // end. This index stays valid while items are added or removed behind it.
    const int first = d.GetItemCount() - 2;
    EXPECT_EQ(ItemShown(d, 0).label, "Batch");

    // For a user item the label is written as well as the value, in contrast to the fixed items.
    // Position first + 1 in the list is pair 1 on the run.
    d.SetItem(first + 1, "Load size", "Half");
    CString label, value;
    ASSERT_TRUE(rd->GetItem(1, label, value));
    EXPECT_EQ(std::string(label), "Load size");
    EXPECT_EQ(std::string(value), "Half");

    // Adding while attached also appends to the run, so the record and the run keep the same
    // number of user items in the same order.
    d.AddUserItem("Shift", "Night");
    EXPECT_EQ(rd->GetItemCount(), 3);
    EXPECT_FALSE(d.RemoveUserItem(IndexOf(d, 1))) << "a fixed item cannot be removed";
    EXPECT_EQ(d.GetItemCount(), 22 + 3);
    // Removing the first user item takes "Batch" off the run as well, and the rest move up: "Load
    // size" goes from pair 1 to pair 0.
    EXPECT_TRUE(d.RemoveUserItem(first));
    ASSERT_EQ(rd->GetItemCount(), 2);
    ASSERT_TRUE(rd->GetItem(0, label, value));
    EXPECT_EQ(std::string(label), "Load size");

    // Writing the user items back: fewer items drop the run's extra pairs,
    // and without keepValues the values are emptied on both sides.
    d.RemoveUserItem(d.GetItemCount() - 1);
    d.WriteUserItemsToRun(FALSE);
    ASSERT_EQ(rd->GetItemCount(), 1);
    ASSERT_TRUE(rd->GetItem(0, label, value));
    EXPECT_EQ(std::string(label), "Load size");
    EXPECT_EQ(std::string(value), "");
    EXPECT_EQ(std::string(d.Items().back().value), "");

    // Without survey details on the run removing still works.
    CVekfile plain;
    // A run without survey details has no user items to put in place of the record's, so the one
    // left over is still last in the list and can be removed.
    d.AttachRun(&plain, TRUE);
    EXPECT_TRUE(d.RemoveUserItem(d.GetItemCount() - 1));
}

TEST(FurnaceSurveyDetailsRun, CopyFromDetachesTheSource)
{
    auto strings = RunLabels();
    CVekfile run;
    run.SetFurnaceSurveyRun(true, false);
    // Set on the run directly, past the record: the record's own text for item 1 stays empty. This
    // lets the last check tell a stored value from one read through the run.
    run.GetFurnaceSurveyDetails()->m_strText1 = "From the run";
    CUnitsFormatter formatter;
    CFurnaceSurveyDetails source;
    source.AttachRun(&run, FALSE);
    source.SetFormatter(&formatter);
    CFurnaceSurveyDetails copy;
    // CopyFrom changes its source too: both records end up without a run. Code that goes on using
    // the source with the run has to attach it again.
    copy.CopyFrom(source);
    EXPECT_EQ(source.GetRun(), nullptr);
    EXPECT_EQ(copy.GetRun(), nullptr);
    // The source reads back as stored, so the copy holds the stored value.
    EXPECT_EQ(ItemShown(copy, 1).value, "");
}

TEST(FurnaceSurveyDetailsRun, ApplyAndRefreshFilterTheItemGroups)
{
    auto strings = RunLabels();
    CVekfile run;
    run.SetFurnaceSurveyRun(true, false);
    run.SetOperatorName("Ann");
    CFurnaceSurveyVekfileDetails* rd = run.GetFurnaceSurveyDetails();
    CUnitsFormatter formatter;

    // Fill the record's own values through a scratch run.
    CVekfile scratch;
    scratch.SetFurnaceSurveyRun(true, false);
    CFurnaceSurveyDetails d;
    d.AttachRun(&scratch, FALSE);
    d.SetFormatter(&formatter);
    d.SetItem(IndexOf(d, 1), "", "Furnace 4");
    d.SetItem(IndexOf(d, 9), "", "Zed");
    d.SetItem(IndexOf(d, 8), "", "Class 2");
    d.SetItem(IndexOf(d, 20), "", "P-100");

    // Changing to another run keeps the values stored in the record and does not write them to the
    // new run; ApplyToRun does that. With TRUE it writes item 1 but leaves out items 8 and 9, with
    // FALSE these follow.
    d.AttachRun(&run, FALSE);
    d.ApplyToRun(TRUE);
    EXPECT_EQ(std::string(rd->GetItemText(1)), "Furnace 4");
    EXPECT_EQ(std::string(rd->GetItemText(8)), "") << "item 8 is no template item";
    EXPECT_EQ(std::string(run.GetOperatorName()), "Ann") << "the operator is no template item";
    d.ApplyToRun(FALSE);
    EXPECT_EQ(std::string(rd->GetItemText(8)), "Class 2");
    EXPECT_EQ(std::string(run.GetOperatorName()), "Zed");

    rd->m_strText1 = "Furnace 5";
    // The refresh goes the other way and overwrites the record's "Furnace 4" with the run's text.
    // Item 20 keeps what was entered while the scratch run was attached.
    d.RefreshFromRun(TRUE);
    EXPECT_EQ(std::string(d.Items()[static_cast<size_t>(IndexOf(d, 1))].value), "Furnace 5");
    EXPECT_EQ(std::string(d.Items()[static_cast<size_t>(IndexOf(d, 20))].value), "P-100");
}

TEST(FurnaceSurveyDetailsRun, ComputedTextsOfTheRun)
{
    auto strings = RunLabels();
    CVekfile run;
    CUnitsFormatter formatter;
    CFurnaceSurveyDetails d;
    EXPECT_EQ(std::string(d.BuildRunText(10)), "") << "no run";
    d.AttachRun(&run, FALSE);
    EXPECT_EQ(std::string(d.BuildRunText(10)), "") << "no formatter";
    d.SetFormatter(&formatter);
    // An empty run gives placeholders that depend on the item: "No text" for the logger name and
    // the correction text, "None" for the corrections. An id with no computed text gives an empty
    // string.
    EXPECT_EQ(std::string(d.BuildRunText(10)), "No text");
    EXPECT_EQ(std::string(d.BuildRunText(11)), "No text");
    EXPECT_EQ(std::string(d.BuildRunText(4)), "None");
    EXPECT_EQ(std::string(d.BuildRunText(13)), "None");
    EXPECT_EQ(std::string(d.BuildRunText(99)), "");

    COleDateTime start(2023, 6, 1, 8, 30, 0);
    run.SetStartDateTime(start);
    EXPECT_EQ(std::string(d.BuildRunText(6)), formatter.FormatDate(start));
    EXPECT_EQ(std::string(d.BuildRunText(7)), formatter.FormatClockTime(start, false));
    // Item 6 falls back on today's date here. Items 17 and 18 treat a survey date before 1985
    // differently: they show nothing.
    run.SetStartDateTime(COleDateTime(1980, 1, 1, 0, 0, 0));
    EXPECT_EQ(std::string(d.BuildRunText(6)), formatter.FormatDate(COleDateTime::GetCurrentTime()))
        << "a start before 1985 is no survey date";

    auto* probes = new CMeasurementCorrection;
    probes->SetFilePath("/data/corr/logger-set.kcf");
    // Three sets but two different dates: the one shared by the first two is listed once, so item
    // 13 gives two dates. Item 12 shows the file name without its folders.
    CMeasurementCorrectionProbes one, two, same;
    one.m_expiryDate = COleDateTime(2024, 1, 2, 0, 0, 0);
    same.m_expiryDate = COleDateTime(2024, 1, 2, 0, 0, 0);
    two.m_expiryDate = COleDateTime(2024, 2, 3, 0, 0, 0);
    one.m_strGroupText = "REF-1";
    probes->AddCorrectionProbes(&one);
    probes->AddCorrectionProbes(&same);
    probes->AddCorrectionProbes(&two);
    run.SetLoggerMeasurementCorrection(probes, false);
    EXPECT_EQ(std::string(d.BuildRunText(12)), "logger-set.kcf");
    EXPECT_EQ(std::string(d.BuildRunText(13)), formatter.FormatDate(one.m_expiryDate) + ", " +
                                                    formatter.FormatDate(two.m_expiryDate));
    // The correction reference falls back on the first set's reference.
    run.SetCorrectionText("");
    EXPECT_EQ(ItemShown(d, 11).value, "No text");
}

// The correction file chosen for the run and the logger's own offsets each
// show under their own label, however the run got them.
TEST(FurnaceSurveyDetailsRun, EachCorrectionShowsUnderItsOwnLabel)
{
    CScopedStringTable strings({{962, "Correction file"}, {2422, "Logger measurement offsets"}, {2505, "None"},
                                {2391, "Thermocouple correction"}, {2078, "No text"}});
    CUnitsFormatter formatter;
    const COleDateTime loggerDate(2025, 3, 4, 0, 0, 0);
    // Says which corrections the run gets and which texts then have to show. The name goes into
    // the failure message, as the loop runs the same checks for each row.
    struct Case
    {
        const char* name;
        bool thermocouple;
        bool logger;
        const char* correctionFile;
        const char* loggerOffsets;
        const char* thermocoupleIds;
    };
    // The rows with one correction show that neither stands in for the other: the items of the
    // absent one read "None" and do not borrow the file name, identifier or date of the one
    // present.
    const Case cases[] = {
        {"both", true, true, "tc-spool.kcf", "logger-7.kcf", "TC-1"},
        {"thermocouple only", true, false, "tc-spool.kcf", "None", "TC-1"},
        {"logger only", false, true, "None", "logger-7.kcf", "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new run, so no correction is carried over from the row before.
        CVekfile run;
        run.SetFurnaceSurveyRun(true, false);
        if (c.thermocouple) {
            auto* tc = new CMeasurementCorrection;
            tc->SetFilePath("/data/corr/tc-spool.kcf");
            // This set has an identifier but no expiry date set, and the logger's set below the
            // reverse. Items 3 and 13 can therefore get their texts only from the correction they
            // belong to.
            CMeasurementCorrectionProbes set;
            set.m_strProbeIdentifier = "TC-1";
            tc->AddCorrectionProbes(&set);
            run.SetMeasurementCorrection(tc, false);
        }
        if (c.logger) {
            auto* logger = new CMeasurementCorrection;
            logger->SetFilePath("/data/corr/logger-7.kcf");
            CMeasurementCorrectionProbes set;
            set.m_expiryDate = loggerDate;
            logger->AddCorrectionProbes(&set);
            run.SetLoggerMeasurementCorrection(logger, false);
        }
        CFurnaceSurveyDetails d;
        d.AttachRun(&run, FALSE);
        d.SetFormatter(&formatter);
        EXPECT_EQ(ItemShown(d, 4).label, "Correction file");
        EXPECT_EQ(ItemShown(d, 4).value, c.correctionFile);
        EXPECT_EQ(ItemShown(d, 12).label, "Logger measurement offsets");
        EXPECT_EQ(ItemShown(d, 12).value, c.loggerOffsets);
        EXPECT_EQ(ItemShown(d, 3).value, c.thermocoupleIds);
        EXPECT_EQ(ItemShown(d, 13).value, c.logger ? formatter.FormatDate(loggerDate) : std::string("None"));
    }
}

TEST(FurnaceSurveyDetailsRun, SensorTypesOfTheSurveyedProbes)
{
    CScopedStringTable strings({{2402, "Type K"}, {2404, "Type N"}});
    auto run = MakeSampleRun(4, 10, [](int, int) { return 100.0; }, false);
    // Types 1 and 3 read as "Type K" and "Type N". With the third probe excluded, K, K and K
    // remain, which shrink to a single "Type K".
    const int types[] = {1, 1, 3, 1};
    for (int i = 0; i < 4; ++i)
        run->GetProbeResult(i, false, true)->SetProbeType(types[i]);
    // An excluded probe's type is not listed.
    run->GetProbeResult(2, false, true)->SetProbeFlags(1);
    CUnitsFormatter formatter;
    CFurnaceSurveyDetails d;
    d.AttachRun(run.get(), FALSE);
    d.SetFormatter(&formatter);
    // Repeats of the type before are left out.
    EXPECT_EQ(std::string(d.BuildRunText(5)), "Type K");
    // With the third probe back the types are K, K, N, K. A type is compared with the one before
    // it and not with the whole list, so the last K is named again after N.
    run->GetProbeResult(2, false, true)->SetProbeFlags(0);
    EXPECT_EQ(std::string(d.BuildRunText(5)), "Type K, Type N, Type K");
    // With source type 2 the item is empty, although the probes still have their types.
    run->SetSourceType(2);
    EXPECT_EQ(std::string(d.BuildRunText(5)), "");
}


TEST(FurnaceSurveyDetailsRun, TheSampleIntervalIsTheRunsSmallestInMinutesAndSeconds)
{
    auto strings = RunLabels();
    CUnitsFormatter formatter;
    // The second probe's interval; the first samples every 10 s.
    const struct
    {
        long long secondMs;
        const char* shown;
    } cases[] = {{1000, "0:01.0 (mm:ss)"}, {10000, "0:10.0 (mm:ss)"}, {90500, "0:10.0 (mm:ss)"}};
    // The smaller interval wins whichever probe has it: 1000 ms beats the first probe's 10000 ms
    // and shows as 0:01.0, while 90500 ms loses to it and shows as 0:10.0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondMs);
        std::unique_ptr<CVekfile> run = MakeSampleRun(2, 5, [](int, int) { return 100.0; }, true);
        // No samples are passed, just an interval in milliseconds, so the text checked below comes
        // from the intervals and not from measured values.
        run->GetProbeResult(0)->SetData(nullptr, 0, CMilliseconds(10000), 0);
        run->GetProbeResult(1)->SetData(nullptr, 0, CMilliseconds(c.secondMs), 0);
        run->SetFurnaceSurveyRun(true, false);
        CFurnaceSurveyDetails d;
        d.AttachRun(run.get(), FALSE);
        d.SetFormatter(&formatter);
        EXPECT_EQ(ItemShown(d, 14).value, c.shown);
    }
    // Longer than a minute, still in minutes and seconds.
    std::unique_ptr<CVekfile> slow = MakeSampleRun(1, 5, [](int, int) { return 100.0; }, true);
    // 90500 ms are 90.5 s, that is 1 minute and 30.5 s. A single probe leaves no smaller interval
    // to win.
    slow->GetProbeResult(0)->SetData(nullptr, 0, CMilliseconds(90500), 0);
    slow->SetFurnaceSurveyRun(true, false);
    CFurnaceSurveyDetails d;
    d.AttachRun(slow.get(), FALSE);
    d.SetFormatter(&formatter);
    EXPECT_EQ(ItemShown(d, 14).value, "1:30.5 (mm:ss)");
}

// The survey class: typed in, it stands as typed; left empty, it is the
// class the whole survey reached under its class specification, the widest
// any set point needed (in the windows, which end with their plateaus, the
// trace's probes deviate by ±3 °C at every set point: class 1 of ±3, ±5,
// ±8). Read back into the run, the reached class is not kept as typed text.
TEST(FurnaceSurveyDetailsRun, TheSurveyClassIsTheClassTheSurveyReachedUnlessTyped)
{
    namespace trace = survey_plateau_trace;
    CScopedStringTable strings({{24074, "%s: class %s  "}});
    std::unique_ptr<CVekfile> run = MakeSampleRun(trace::kProbes, trace::kSamples, trace::Reading, true,
                                                  trace::kIntervalMs);
    run->GetProcessFile()->SetProduct(new CProduct);
    auto* parameters = new CFurnaceSurveyAnalysisParameters;
    for (const double t : trace::kSetPoints) {
        CFurnaceSurveyAnalysisSetPoint point;
        // The tolerances are offsets from the set point, not absolute temperatures, so the lower
        // one is negative.
        point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-trace::kTolerance, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(trace::kTolerance, kUnitCelsius));
        parameters->AddSetPoint(point);
    }
    CFurnaceClassSpecification classes;
    classes.m_strName = "Works classes (Centigrade)";
    // Classes are numbered in the order they are added, so the narrowest band becomes class 1. The
    // probes deviate by just those 3 °C, so a deviation equal to the limit still meets the class.
    for (const double band : {3.0, 5.0, 8.0})
        classes.AddClass(-band, band);
    parameters->AddClassSpecification(&classes);
    run->GetRecipe()->AddAnalysisParameters(parameters);
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    CResultsSet set;
    set.SetCategory(2);
    set.AddAnalysis(&survey);
    run->AddResultsSet(set);
    // The set points, the classes and the results set have to be on the run by now, since the
    // reached class is read from what these calls work out.
    run->CalculateSetPointTimes(true, false);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    // Gives the run its survey details, which SetItem needs below to have a place for a typed
    // class.
    run->SetFurnaceSurveyRun(true, false);
    ASSERT_NE(run->GetFurnaceSurveyDetails(), nullptr);

    CUnitsFormatter formatter;
    CFurnaceSurveyDetails d;
    d.AttachRun(run.get(), FALSE);
    d.SetFormatter(&formatter);
    // The specification's name shows without its "(Centigrade)", and the blanks at the end of the
    // format string are gone. The text written back in the next step has to match this shortened
    // form.
    EXPECT_EQ(ItemShown(d, 8).value, "Works classes: class 1");
    d.SetItem(IndexOf(d, 8), "", "Works classes: class 1");
    EXPECT_TRUE(run->GetFurnaceSurveyDetails()->GetItemText(8).IsEmpty()) << "the reached class is not stored";
    // Differs from the reached class, so it counts as typed: it is stored on the run and shows in
    // place of the computed class.
    d.SetItem(IndexOf(d, 8), "", "Class 4 (customer)");
    EXPECT_EQ(ItemShown(d, 8).value, "Class 4 (customer)");
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetItemText(8)), "Class 4 (customer)");
}

} // namespace furnace_survey_details_run_test
