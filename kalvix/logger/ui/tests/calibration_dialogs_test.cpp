// The calibration dialogs: the start-up list of expiring calibrations and
// the choice of a calibration offset file for a run.
#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/logger_calibration_expiry_warning_dlg.h"
#include "kalvix/logger/ui/logger_measurement_offsets_dlg.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/logger/ui/correction_factor_grids.h"
#include "kalvix/logger/ui/select_calibration_file_dlg.h"
#include "kalvix/logger/ui/select_logger_correction_factor_dlg.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/program_options.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace calibration_dialogs_test {

namespace {

// Row 0 and column 0 hold the headers, so Cell(grid, 0, 1) is the first column's caption and the
// data start at row 1, column 1. Values come back as displayed text, which is why the tests
// compare "11" or "300.0" and not numbers.
std::string Cell(const CGXGrid& grid, ROWCOL row, ROWCOL col)
{
    return grid.GetValueRowCol(row, col).GetString();
}

// Copies the item texts in list order, so one EXPECT_EQ against a vector checks count, order and
// wording together.
std::vector<std::string> Lines(const QListWidget* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Builds a group for the given probes with one set point, readings of 99 at reference 100. An
// empty identifier is a valid input: the file dialog shows such a group as "(none)".
CMeasurementCorrectionProbes Group(std::vector<unsigned> probes, const char* identifier)
{
    CMeasurementCorrectionProbes group;
    for (unsigned p : probes)
        group.AddProbe(p);
    group.m_strProbeIdentifier = identifier;
    group.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 99.0, 99.0));
    return group;
}

}  // namespace

// With a warning period of 30 days the list keeps a logger that is already past its date and one
// that expires within the period. It drops one 90 days ahead and one whose expiry of 0.0 stands
// for no date.
TEST(LoggerCalibrationExpiryWarning, ListsExpiringLoggersWithExpiredOnesInRed)
{
    kalvix::ui::test::App();
    CScopedStringTable texts({{1448, "Logger"}, {1452, "Expires"}, {1474, "Days"}, {1475, "Expired"},
                              {1477, "10,80,90,50"}});
    // An OLE date counts days, with the time of day as the fraction, so 45000.5 is noon. The
    // expiries below are offsets in days from it.
    const COleDateTime now(45000.5);
    CLoggerInformationArray loggers;
    loggers.SetDaysBeforeExpiryWarning(30);
    struct Entry {
        const char* name;
        double expiry;
    };
    // The entries to be shown are mixed with those to be left out, so a row that matched only by
    // its position in the array would be noticed.
    for (const Entry& e : {Entry{"gone", now.m_dt - 2}, Entry{"far", now.m_dt + 90}, Entry{"undated", 0.0},
                           Entry{"soon", now.m_dt + 10.2}}) {
        CLoggerInformation entry;
        entry.SetLoggerName(e.name);
        entry.SetExpiryDate(e.expiry);
        loggers.Add(entry);
    }
    CUnitsFormatter units;
    CLoggerCalibrationExpiryWarningDlg dialog(nullptr, &units);
    // The list and the current time are set before EnsureInitialised, so that they are in place
    // when the dialog fills its grid. The list is passed by address and is declared before the
    // dialog, so it outlives it.
    dialog.SetLoggerList(&loggers);
    dialog.SetNow(now);
    dialog.EnsureInitialised();
    const CGXGrid& grid = *dialog.GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 2u);
    ASSERT_EQ(grid.GetColCount(), 3u);
    EXPECT_EQ(Cell(grid, 0, 1), "Logger");
    EXPECT_EQ(Cell(grid, 0, 3), "Days");
    EXPECT_EQ(Cell(grid, 1, 1), "gone");
    EXPECT_EQ(Cell(grid, 1, 2), units.FormatDate(COleDateTime(now.m_dt - 2)));
    EXPECT_EQ(Cell(grid, 1, 3), "Expired");
    EXPECT_EQ(Cell(grid, 2, 1), "soon");
    // A started day counts as a whole one: 10.2 days left is shown as 11.
    EXPECT_EQ(Cell(grid, 2, 3), "11");
    // Red marks the whole expired row, so the three columns are checked in both rows: row 1 must
    // have it and row 2 must not.
    for (ROWCOL col = 1; col <= 3; ++col) {
        EXPECT_EQ(grid.LookupStyleRowCol(1, col).GetTextColor(), RGB(255, 0, 0)) << col;
        EXPECT_NE(grid.LookupStyleRowCol(2, col).GetTextColor(), RGB(255, 0, 0)) << col;
    }
    EXPECT_TRUE(grid.IsReadOnly());
}

// Fills a temporary run-file folder with two calibration files and one logger correction, then
// lets the dialog find them through the fake services. Message boxes are answered with OK and
// their texts collected in messages.
class SelectCalibrationFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt widgets need an application object before the first of them is built, so this comes
        // ahead of everything else.
        kalvix::ui::test::App();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a folder
        // that does not exist.
        ASSERT_TRUE(folder.isValid());
        // The dialogs list the files of this folder, so it must be set before a test initialises
        // its dialog.
        options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
        services.options = &options;
        services.unitsFormatter = &units;
        // A plain correction of two groups, one counting usage per group,
        // and a logger correction, which is not offered.
        CMeasurementCorrection plain;
        // Probes 1 to 3 are consecutive and should be shown as the range "1-3", while the second
        // group has a single probe and no identifier. Together they cover both forms of each part
        // of a list line.
        CMeasurementCorrectionProbes first = Group({1, 2, 3}, "1");
        CMeasurementCorrectionProbes second = Group({5}, "");
        plain.AddCorrectionProbes(&first);
        plain.AddCorrectionProbes(&second);
        // The tests expect a_plain.tcf in row 0 and b_group.tcf in row 1, so a change of these
        // names can change which file a row number selects.
        plainPath = Path("a_plain.tcf");
        ASSERT_EQ(SaveMeasurementCorrection(&plain, CString(plainPath.c_str())), 1);
        // Copied from the plain correction, so the two files hold the same groups and differ in
        // m_nUsagePerGroup alone. Any difference in what the dialog shows then comes from that
        // field.
        CMeasurementCorrection perGroup(plain);
        perGroup.m_nUsagePerGroup = 1;
        ASSERT_EQ(SaveMeasurementCorrection(&perGroup, CString(Path("b_group.tcf").c_str())), 1);
        CMeasurementCorrection logger;
        logger.m_nLoggerCorrection = 1;
        ASSERT_EQ(SaveLoggerCorrectionFactors(&logger, CString(Path("logger").c_str())), 1);
    }
    std::string Path(const char* name) const { return folder.path().toStdString() + "/" + name; }

    // The expected texts are put together from these entries: the caption "Per group:" is 2876
    // followed by 1547, and "(none)" is 1118. Changing an entry means changing the expectations
    // that use it.
    CScopedStringTable texts{{{1198, ".tcf"}, {2435, "Choose a file"}, {1118, "(none)"}, {2476, ","},
                              {2876, "Per group"}, {2878, "Variants"}, {1547, ":"}, {41202, "Groups:"},
                              {134, "Logger #%s"}}};
    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    std::string plainPath;
    std::vector<std::string> messages;
    // The handler writes to messages through this, so it is declared after it: members are
    // destroyed in reverse order, and the handler is gone before the vector is.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

// Moves the selection from one file to the other and checks that path, group lines and caption
// follow. OK must then return the file selected last, not the first one.
TEST_F(SelectCalibrationFile, ShowsTheProbesOfEveryGroupOfTheSelectedFile)
{
    CSelectCalibrationFileDlg dialog;
    dialog.EnsureInitialised();
    CFileListBox* files = dialog.GetFileList();
    ASSERT_EQ(files->count(), 2) << "the logger correction is not offered";
    EXPECT_FALSE(dialog.GetBrowseButton()->isHidden());
    files->setCurrentRow(0);
    EXPECT_EQ(std::string(dialog.GetSelectedFile().GetString()), plainPath);
    // The plain file puts the identifier first and the probes after it. Probes 1, 2 and 3 are
    // joined to "1-3", and the group without an identifier gets "(none)" in its place.
    EXPECT_EQ(Lines(dialog.GetGroupList()), (std::vector<std::string>{"1, 1-3", "(none), 5"}));
    EXPECT_EQ(dialog.GetGroupCaption()->text().toStdString(), "Groups:");
    files->setCurrentRow(1);
    // When usage is counted per group the order turns round, probes first and identifier second,
    // and the caption changes with it.
    EXPECT_EQ(Lines(dialog.GetGroupList()), (std::vector<std::string>{"1-3, 1", "5, (none)"}));
    EXPECT_EQ(dialog.GetGroupCaption()->text().toStdString(), "Per group:");

    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(std::string(dialog.GetSelectedFile().GetString()), Path("b_group.tcf"));
}

// Two ways of having no file are kept apart. OK with nothing selected gives a message and leaves
// the dialog open, while OnNoFile ends it with IDOK and an empty path. A caller therefore has to
// look at the path as well as at the end code.
TEST_F(SelectCalibrationFile, OkWithoutSelectionStaysAndNoFileEndsWithNone)
{
    // A fixed run-file folder takes the browse button away. The option is set before the dialog is
    // built, so that initialising sees it.
    options.SetFixVekfileDir(1);
    CSelectCalibrationFileDlg dialog;
    dialog.EnsureInitialised();
    EXPECT_TRUE(dialog.GetBrowseButton()->isHidden());
    // Row -1 is Qt's way of saying no current item, so OK meets an empty selection whatever the
    // dialog selected when it opened.
    dialog.GetFileList()->setCurrentRow(-1);
    dialog.OnOK();
    EXPECT_EQ(messages, std::vector<std::string>{"Choose a file"});
    // An end code of 0 means that the dialog has not been ended.
    EXPECT_EQ(dialog.GetEndCode(), 0);
    dialog.OnNoFile();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_TRUE(dialog.GetSelectedFile().IsEmpty());
}

// A file from elsewhere joins the list.
TEST_F(SelectCalibrationFile, BrowsingAddsACalibrationFile)
{
    // The file lies outside the run-file folder, so the dialog cannot have listed it by itself:
    // the count rises from 2 to 3 only through OnBrowse.
    QTemporaryDir elsewhere;
    const std::string other = elsewhere.path().toStdString() + "/other.tcf";
    CMeasurementCorrection correction;
    CMeasurementCorrectionProbes group = Group({7, 8}, "A");
    correction.AddCorrectionProbes(&group);
    ASSERT_EQ(SaveMeasurementCorrection(&correction, CString(other.c_str())), 1);
    CSelectCalibrationFileDlg dialog;
    dialog.EnsureInitialised();
    // Returning true with a path filled in stands for a file picked by the user. The handler has
    // to be in place before OnBrowse, which would otherwise go to the real chooser.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {CString(other.c_str())};
            return true;
        });
    dialog.OnBrowse();
    ASSERT_EQ(dialog.GetFileList()->count(), 3);
    // The browsed file also becomes the selected one, and the group list follows it without a
    // further call.
    EXPECT_EQ(std::string(dialog.GetSelectedFile().GetString()), other);
    EXPECT_EQ(Lines(dialog.GetGroupList()), (std::vector<std::string>{"A, 7-8"}));
}

}  // namespace calibration_dialogs_test

namespace calibration_dialogs_test {

// Supplies corrections of a chosen size and a message box answer that a test can change. The tests
// work on the table directly and then read back the correction the dialog holds.
class MeasurementOffsetsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        services.unitsFormatter = &units;
    }
    // groups x set points at 100, 200, ... reading the reference less 1.
    static CMeasurementCorrection* Correction(int groups, int points)
    {
        // The correction is created on the heap and handed to SetCorrection; the tests do not
        // delete it afterwards.
        auto* correction = new CMeasurementCorrection;
        for (int g = 0; g < groups; ++g) {
            CMeasurementCorrectionProbes group;
            group.AddProbe(static_cast<unsigned>(g + 1));
            // Set points go in from the highest reference down, for three points 300, 200, 100.
            // That gives the sorting done by OK something to do; ascending input would pass
            // without it.
            for (int k = points; k >= 1; --k)
                group.AddSetPoint(CMeasurementCorrectionSetPoint(100.0 * k, 100.0 * k - 1, 100.0 * k - 1));
            correction->AddCorrectionProbes(&group);
        }
        return correction;
    }

    CScopedStringTable texts{{{134, "P%s"}, {312, "outside %1 at %2"}, {1468, "not a number"},
                              {1470, "same reference"}, {1459, "Ref"}}};
    CUnitsFormatter units;
    CFakeAppServices services;
    std::vector<std::string> messages;
    int answer = IDYES;
    // The handler returns the value answer has when the box is asked for, so a test sets it just
    // before the call that may ask.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return answer;
    }};
};

// Six groups of three set points give three rows and seven columns: the references in column 1,
// then one column per group, so the group with index g is in column g + 2.
TEST_F(MeasurementOffsetsDialog, OneRowPerSetPointAndOneColumnPerGroup)
{
    CLoggerMeasurementOffsetsDlg dialog;
    dialog.SetCorrection(Correction(6, 3));
    dialog.EnsureInitialised();
    CGXGrid& table = *dialog.GetTable();
    ASSERT_EQ(table.GetRowCount(), 3u);
    ASSERT_EQ(table.GetColCount(), 7u);
    // The heading comes from string 134, "P%s", filled with the group's probe number: column 2 is
    // probe 1 and column 7 is probe 6.
    EXPECT_EQ(Cell(table, 0, 2), "P1");
    EXPECT_EQ(Cell(table, 0, 7), "P6");
    EXPECT_EQ(Cell(table, 1, 1), "300.0");   // stored from the highest
    EXPECT_EQ(Cell(table, 3, 7), "99.0");

    // Deleting stops at one row.
    auto* remove = dialog.GetDlgItem(CLoggerMeasurementOffsetsDlg::IDC_DELETE_ROW);
    EXPECT_TRUE(remove->isEnabled());
    // Two of the five calls take the table from three rows to one. The remaining three must leave
    // the last row alone, and the button is then disabled.
    for (int i = 0; i < 5; ++i)
        dialog.OnDeleteRow();
    EXPECT_EQ(table.GetRowCount(), 1u);
    EXPECT_FALSE(remove->isEnabled());
    // A new row goes in below the existing ones, with 100.0 as its reference and 0.0 as the
    // reading of each group checked here.
    dialog.OnAddRow();
    EXPECT_EQ(table.GetRowCount(), 2u);
    EXPECT_EQ(Cell(table, 2, 1), "100.0");
    EXPECT_EQ(Cell(table, 2, 4), "0.0");
}

// References and readings are numbers within the set points a logger can
// be corrected at, in the display unit, in filled rows and added ones.
TEST_F(MeasurementOffsetsDialog, CellsTakeOnlyTemperaturesALoggerCanBeCorrectedAt)
{
    // Each case types one value just at or just past a limit. Column 1 is the reference and takes
    // the upper limit, column 2 is a reading and takes the lower one.
    struct Case {
        int unit;   // 0 Celsius, 1 Fahrenheit
        ROWCOL col;
        const char* text;
        bool accepted;
    };
    // The Fahrenheit limits are round numbers of their own and not conversions of the Celsius
    // ones: 2000 °C would be 3632 °F, yet 3601 is already refused, and -200 °C would be -328 °F,
    // yet -321 is refused.
    const Case cases[] = {
        {0, 1, "2000", true},   {0, 1, "2001", false}, {0, 2, "-200", true}, {0, 2, "-201", false},
        {1, 1, "3600", true},   {1, 1, "3601", false}, {1, 2, "-320", true}, {1, 2, "-321", false},
    };
    for (const Case& c : cases) {
        // Rows added by the user are set up on another path than rows filled from the correction,
        // so the same limits are checked in both.
        for (bool added : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.unit << " " << c.col << " " << c.text << (added ? " added" : ""));
            // The unit is chosen before the dialog is built, since both the values shown and the
            // limits depend on it.
            units.SetTemperatureUnit(c.unit);
            CLoggerMeasurementOffsetsDlg dialog;
            dialog.SetCorrection(Correction(1, 2));
            dialog.EnsureInitialised();
            CGXGrid& table = *dialog.GetTable();
            if (added)
                dialog.OnAddRow();
            // Correction(1, 2) fills rows 1 and 2, so an added row is row 3.
            const ROWCOL row = added ? 3 : 1;
            // Typing leaves the cell current with its text still to be confirmed, which is the
            // state ValidateCurrentCell judges. Setting the value directly would not go through
            // this step.
            grid_typing::TypeIntoCell(table, row, c.col, c.text);
            EXPECT_EQ(table.ValidateCurrentCell() != FALSE, c.accepted);
        }
    }
}

// OK runs through the readings first. A reading more than 30 from its reference raises a question
// that the user may overrule, text that is no number is refused outright, and an accepted table is
// stored with its set points in ascending order.
TEST_F(MeasurementOffsetsDialog, OkChecksTheReadingsAndSortsEveryGroup)
{
    struct Case {
        const char* name;
        const char* reading;   // row 1, group 1, at reference 300
        int answer;
        bool accepted;
        std::vector<std::string> messages;
    };
    // At reference 300 the reading 231 is 69 away and is asked about, while 270 is exactly 30 away
    // and passes, so the limit itself is still allowed. In the "abc" case the answer is Yes and
    // the dialog stays open all the same.
    const Case cases[] = {
        {"69 away, kept with Yes", "231", IDYES, true, {"outside 30.0°C at 300.0°C"}},
        {"69 away, No keeps the dialog", "231", IDNO, false, {"outside 30.0°C at 300.0°C"}},
        {"exactly 30 away asks nothing", "270", IDYES, true, {}},
        {"not a number", "abc", IDYES, false, {"not a number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answer = c.answer;
        CLoggerMeasurementOffsetsDlg dialog;
        dialog.SetCorrection(Correction(2, 3));
        dialog.EnsureInitialised();
        // Both groups get the same reading in row 1, though one message is expected: the question
        // is asked per row, not per cell.
        dialog.GetTable()->SetValueRange(CGXRange(1, 2), CString(c.reading));
        dialog.GetTable()->SetValueRange(CGXRange(1, 3), CString(c.reading));   // the same row: asked once
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode() == IDOK, c.accepted);
        ASSERT_EQ(messages.size(), c.messages.size());
        if (!c.messages.empty()) {
            // A starts-with test on the first seven characters, "outside" or "not a n". The
            // numbers and units in the expected text are there for the reader and are not
            // compared.
            EXPECT_EQ(messages[0].rfind(c.messages[0].substr(0, 7), 0), 0u) << messages[0];
        }
        // After a refusal there is no stored result to look at, so the rest is for accepted cases.
        if (!c.accepted)
            continue;
        const CMeasurementCorrection& stored = *dialog.GetCorrection();
        for (int g = 0; g < 2; ++g) {
            const CMeasurementCorrectionProbes* group = stored.GetCorrectionProbes(g);
            ASSERT_EQ(group->GetSetPointCount(), 3);
            // The set points went in as 300, 200, 100 and must come out as 100, 200, 300 in both
            // groups.
            EXPECT_EQ(group->GetSetPoint(0)->m_dReference, 100.0) << "sorted";
            EXPECT_EQ(group->GetSetPoint(2)->m_dReference, 300.0);
        }
        // The reading typed into row 1 belongs to reference 300, which sorting moves from index 0
        // to index 2. Finding it there shows that readings move together with their reference.
        EXPECT_EQ(stored.GetCorrectionProbes(0)->GetSetPoint(2)->m_dFirstReading, std::stod(c.reading));
    }

    // Two rows of one reference.
    messages.clear();
    // The rows start as references 200 and 100. Changing the first to 100 makes a pair that OK
    // must refuse, even though the readings of the two rows agree as well.
    CLoggerMeasurementOffsetsDlg dialog;
    dialog.SetCorrection(Correction(1, 2));
    dialog.EnsureInitialised();
    dialog.GetTable()->SetValueRange(CGXRange(1, 1), CString("100"));
    // Without this the row would keep its reading of 199, which is 99 away from the new reference,
    // and the distance question would come up besides the expected message.
    dialog.GetTable()->SetValueRange(CGXRange(1, 2), CString("99"));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"same reference"});
}

}  // namespace calibration_dialogs_test

namespace calibration_dialogs_test {

// Sets up a run of logger 0012345 that started at noon, and writes logger corrections with a
// chosen logger and expiry next to it. The box handler answers No unless a test changes answer.
class SelectLoggerCorrection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        ASSERT_TRUE(folder.isValid());
        options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
        services.options = &options;
        services.unitsFormatter = &units;
        // The leading zeros are deliberate test data: a file naming logger 12345 has to count as
        // this run's own.
        run.SetLoggerName("0012345");
        run.SetStartDateTime(COleDateTime(45000.5));
    }
    // Writes a logger correction of three groups with types K, K and N, so the dialog has a
    // repeated type to reduce to "K, N". An expiry of 0.0 stands for no expiry date.
    std::string Save(const char* name, const char* logger, double expiry)
    {
        CMeasurementCorrection correction;
        correction.m_nLoggerCorrection = 1;
        for (const char* type : {"K", "K", "N"}) {
            CMeasurementCorrectionProbes group = Group({1}, "");
            group.m_strLoggerName = logger;
            group.m_strLoggerText = "TC0001";
            group.m_strProbeType = type;
            group.m_expiryDate = COleDateTime(expiry);
            correction.AddCorrectionProbes(&group);
        }
        const std::string path = folder.path().toStdString() + "/" + name + ".lcf";
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a string.
        EXPECT_EQ(SaveLoggerCorrectionFactors(&correction, CString(path.c_str())), 1);
        return path;
    }

    CScopedStringTable texts{{{1387, ".lcf"}, {1344, "other logger"}, {2006, "expired %1"}, {134, "Logger #%s"}}};
    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    CVekfile run{0};
    std::vector<std::string> messages;
    int answer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        // A request may come without text, and building a std::string from a null pointer is
        // undefined, so null becomes an empty string.
        const std::string text = request.text != nullptr ? request.text : "";
        // Keeps the first word: "expired" followed by a date becomes "expired", so the
        // expectations do not depend on the date format. Text without a space is kept whole, since
        // find then returns npos.
        messages.push_back(text.substr(0, text.find(' ')));
        return answer;
    }};
};

// Goes through the questions a file can raise at OK, with No as the answer. A file that raises
// none is taken; one that raises a question must leave the dialog open.
TEST_F(SelectLoggerCorrection, AsksBeforeAnotherLoggersOrAnExpiredCorrection)
{
    const double start = 45000.5;
    // Half a second as a fraction of a day: 0.5 / 86400 is about 5.787e-6.
    const double halfSecond = 5.787037037037037e-6;
    struct Case {
        const char* name;
        const char* logger;
        double expiry;
        std::vector<std::string> questions;
    };
    // A file without a logger name counts as matching. The case within half a second expires 0.2
    // seconds after the start, is treated as the same moment, and the same moment already counts
    // as expired.
    const Case cases[] = {
        {"the run's logger without its zeros", "12345", 0.0, {}},
        {"no logger name", "", 0.0, {}},
        {"another logger", "777", 0.0, {"other"}},
        {"expired the day before", "12345", start - 1, {"expired"}},
        {"expiring at the start, within half a second", "12345", start + 0.4 * halfSecond, {"expired"}},
        {"expiring after the start", "12345", start + 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Save("logger", c.logger, c.expiry);
        CSelectLoggerCorrectionFactorDlg dialog(&run);
        dialog.EnsureInitialised();
        ASSERT_EQ(dialog.GetFileList()->count(), 1);
        // No row is selected by the test, so filled-in probe types show that the dialog selects
        // its single file when it opens.
        EXPECT_EQ(dialog.GetDlgItemText(CSelectLoggerCorrectionFactorDlg::IDC_PROBE_TYPES), CString("K, N"));
        // Cleared after initialising, so that what is compared below was asked by OnOK.
        messages.clear();
        answer = IDNO;
        dialog.OnOK();
        EXPECT_EQ(messages, c.questions);
        EXPECT_EQ(dialog.GetEndCode() == IDOK, c.questions.empty()) << "No keeps the dialog open";
        if (c.questions.empty()) {
            EXPECT_EQ(std::string(dialog.GetSelectedPath().GetString()), path);
        }
        // Removes the file again, so that the next case starts from an empty folder and finds
        // exactly one file.
        std::filesystem::remove(path);
    }
}

// Without a file there is no selection, and the details and the path must stay empty instead of
// failing on a missing item. The fixed folder also hides the browse button, as in the calibration
// file dialog.
TEST_F(SelectLoggerCorrection, AnEmptyFolderShowsNothing)
{
    options.SetFixVekfileDir(1);
    CSelectLoggerCorrectionFactorDlg dialog(&run);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetFileList()->count(), 0);
    EXPECT_TRUE(dialog.GetBrowseButton()->isHidden());
    EXPECT_TRUE(dialog.GetDlgItemText(CSelectLoggerCorrectionFactorDlg::IDC_LOGGER_NAME).IsEmpty());
    EXPECT_TRUE(dialog.GetSelectedPath().IsEmpty());
}

}  // namespace calibration_dialogs_test

namespace calibration_dialogs_test {

// Gives the grids a run of five probes in which type K occurs in two separate places, and
// corrections that exist in memory only. The tests own these corrections and delete them at the
// end.
class CorrectionFactorGrids : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        run = MakeSampleRun(5, 3, [](int, int) { return 20.0; }, false);
        // The probe types a downloaded run's probes carry: 0 K, 3 N.
        const int types[] = {0, 0, 3, 3, 0};   // K, K, N, N, K
        for (int i = 0; i < 5; ++i)
            run->GetProbeResult(i)->SetProbeType(types[i]);
        run->SetLoggerName("12345");
        run->SetStartDateTime(COleDateTime(45000.5));
    }
    // The path is just a name here, since nothing is written to disk; the grid takes the file name
    // to show from it. The usage time of 3600000 ms is one hour.
    static CMeasurementCorrection* Correction(const char* path, double expiry)
    {
        auto* correction = new CMeasurementCorrection;
        correction->m_nLoggerCorrection = 1;
        CMeasurementCorrectionProbes group = Group({1}, "");
        group.m_strProbeType = "K";
        group.m_expiryDate = COleDateTime(expiry);
        correction->AddCorrectionProbes(&group);
        correction->SetFilePath(CString(path));
        correction->m_usageTime = CMilliseconds(3600000);
        return correction;
    }

    CScopedStringTable texts{{{433, "P"}, {912, "expired %1"}, {2833, "%1 %2 x %3"}}};
    CGlobalOptions options;
    // Makes options the current program options while a test runs, so it is declared after the
    // object it points to.
    CScopedProgramOptions programOptions{&options};
    CUnitsFormatter units;
    std::unique_ptr<CVekfile> run;
};

// Neighbouring probes of one type form a block, so K, K, N, N, K gives 1-2, 3-4 and 5-5. The last
// K probe is not joined to the first two. Block ends are inclusive and count from 1.
TEST_F(CorrectionFactorGrids, ProbesAreShownInBlocksOfOneType)
{
    const std::vector<SProbeTypeBlock> blocks = GetProbeTypeBlocks(*run);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(std::make_pair(blocks[0].first, blocks[0].last), std::make_pair(1, 2));
    EXPECT_EQ(std::make_pair(blocks[1].first, blocks[1].last), std::make_pair(3, 4));
    EXPECT_EQ(std::make_pair(blocks[2].first, blocks[2].last), std::make_pair(5, 5));
    // No corrections are set: the block rows come from the run alone.
    CLoggerCorrectionFactorGrid grid(run.get(), &units);
    grid.InitialUpdate();
    grid.Refresh();
    EXPECT_EQ(Cell(grid, 1, 1), "12345 2 x K");
    EXPECT_EQ(Cell(grid, 2, 1), "12345 2 x N");
    // A block of several probes is shown as a range, while a block of one is shown by its probe
    // name, "P5".
    EXPECT_EQ(Cell(grid, 2, 4), "3-4");
    EXPECT_EQ(Cell(grid, 3, 4), "P5");
    // Each block's marker has its thermocouple type's colour, never an
    // empty box.
    EXPECT_EQ(grid.LookupStyleRowCol(1, grid.GetMarkerColumn()).GetInterior().GetColor(),
              CThermocoupleTypeColors::GetDefaultTypeColour(2))
        << "K";
    EXPECT_EQ(grid.LookupStyleRowCol(2, grid.GetMarkerColumn()).GetInterior().GetColor(),
              CThermocoupleTypeColors::GetDefaultTypeColour(4))
        << "N";
    // If both types had the same colour, the two checks above would pass even with the markers
    // mixed up.
    EXPECT_NE(CThermocoupleTypeColors::GetDefaultTypeColour(2), CThermocoupleTypeColors::GetDefaultTypeColour(4));
}

// The warning row exists for both corrections and is hidden or shown by comparing the expiry with
// the run's start, 45000.5, not with today's date.
TEST_F(CorrectionFactorGrids, AnExpiredCorrectionShowsARedRow)
{
    struct Case {
        const char* name;
        double expiry;
        bool shown;
    };
    for (const Case& c : {Case{"the day before the start", 44999.5, true}, Case{"after the start", 45001.0, false}}) {
        SCOPED_TRACE(c.name);
        // The grid is given the address of this vector, whose entry 0 belongs to the run's first
        // logger.
        std::vector<CMeasurementCorrection*> corrections{Correction("/runs/logger.lcf", c.expiry)};
        CLoggerCorrectionFactorGrid grid(run.get(), &units);
        grid.SetCorrections(&corrections);
        grid.InitialUpdate();
        grid.Refresh();
        ASSERT_EQ(grid.GetLoggerRows().size(), 1u);
        const ROWCOL expiry = grid.GetLoggerRows()[0].expiry;
        EXPECT_EQ(grid.IsRowHidden(expiry) == FALSE, c.shown);
        // Shown are the file name without its folder and the probe type.
        EXPECT_EQ(Cell(grid, grid.GetLoggerRows()[0].file, 2), "logger.lcf, K");
        if (c.shown) {
            EXPECT_EQ(Cell(grid, expiry, 1), "expired " + units.FormatDate(COleDateTime(c.expiry)));
            EXPECT_EQ(grid.LookupStyleRowCol(expiry, 1).GetTextColor(), RGB(255, 0, 0));
        }
        for (CMeasurementCorrection* correction : corrections)
            delete correction;
    }
}

TEST_F(CorrectionFactorGrids, DuplicateFilesAndTheUsageOption)
{
    // The two names differ in folder, case and extension and must still count as the same file, so
    // the comparison rests on "logger" alone.
    std::vector<CMeasurementCorrection*> corrections{Correction("/a/Logger.lcf", 0), Correction("/b/LOGGER.tcl", 0)};
    CLoggerCorrectionFactorGrid grid(run.get(), &units);
    grid.SetCorrections(&corrections);
    EXPECT_TRUE(grid.HasDuplicateCorrectionFiles());
    EXPECT_TRUE(grid.SetCorrection(1, Correction("/b/other.lcf", 0)));
    EXPECT_FALSE(grid.HasDuplicateCorrectionFiles());
    // Two corrections have the indexes 0 and 1, so index 2 is out of range and is refused with
    // FALSE.
    EXPECT_FALSE(grid.SetCorrection(2, nullptr));

    // The usage and first-use rows of the thermocouple grid depend on one program option, tried on
    // and off. A new grid is built for each value after the option is set.
    for (const int option : {1, 0}) {
        SCOPED_TRACE(option);
        options.SetStoreThermocoupleTotalInOffsets(option);
        CThermocoupleCorrectionFactorGrid shown(run.get(), &units);
        shown.SetCorrections(&corrections);
        shown.InitialUpdate();
        shown.Refresh();
        const CMeasurementCorrectionGrid::SLoggerRows& rows = shown.GetLoggerRows()[0];
        EXPECT_EQ(shown.IsRowHidden(rows.usage) == FALSE, option == 1);
        EXPECT_EQ(shown.IsRowHidden(rows.firstUse) == FALSE, option == 1);
    }
    for (CMeasurementCorrection* correction : corrections)
        delete correction;
}

}  // namespace calibration_dialogs_test
