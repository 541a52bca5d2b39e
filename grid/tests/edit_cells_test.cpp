#include "grid/cell_routines.h"
#include "grid/date_time_edit_control.h"
#include "grid/enh_time_edit_control.h"
#include "grid/number_edit_control.h"
#include "grid/tests/grid_test_fixture.h"
#include "platform/ui/gdi_objects.h"

#include <QFontMetrics>

#include <functional>

namespace edit_cells_test {
using kalvix::grid::test::GridFixture;

class EditCellsTest : public GridFixture
{
protected:
    void SetUp() override
    {
        grid->SetRowCount(5);
        grid->SetColCount(4);
    }
    // Types text into a cell and leaves it; TRUE when the cell let go.
    bool Enter(DWORD row, DWORD col, const std::string& text)
    {
        grid->SetCurrentCell(row, col);
        Type(text);
        return grid->SetCurrentCell(row == 5 ? 1 : row + 1, col) != FALSE;
    }
};

TEST_F(EditCellsTest, ShortCellsRefuseWhatDoesNotFitWithTheInvalidNumberMessage)
{
    grid->MakeCellANumberEdit(1, 1, 0, GX_NUMBER_SHORT);
    for (const char* text : {"40000", "12.5"}) {
        messages.clear();
        EXPECT_FALSE(Enter(1, 1, text)) << text;
        ASSERT_EQ(messages.size(), 1u) << text;
        EXPECT_EQ(messages[0], "Not a number.");
        grid->TransferCurrentCell(FALSE);
    }
    EXPECT_TRUE(Enter(1, 1, "-300"));
    int error = TRUE;
    EXPECT_EQ(grid->GetCellShortValue(1, 1, error), -300);
}

TEST_F(EditCellsTest, NumberEditsCentreOneLineOfTextInTheCell)
{
    grid->MakeCellANumberEdit(1, 1, 0, GX_NUMBER_LONG);
    grid->SetCellHorizontalAlignment(1, 1, GX_RIGHT);
    auto* number = dynamic_cast<CGXEditControl*>(grid->GetRegisteredControl(50200));
    auto* plain = dynamic_cast<CGXEditControl*>(grid->GetRegisteredControl(GX_IDS_CTRL_EDIT));
    ASSERT_TRUE(number && plain);
    number->SetCurrentCell(1, 1);
    plain->SetCurrentCell(1, 1);
    const int text = QFontMetrics(CFont::ToQFont(grid->LookupStyleRowCol(1, 1).GetFont().GetLogFont())).height();
    // The spare height e = h - t moves the top by e / 2 when odd, e / 2 - 1 when even.
    const int cases[][2] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {6, 2}};
    for (const auto& c : cases) {
        int height = text + c[0];
        CRect numberRect, plainRect;
        const DWORD bits = number->CalcEditStyle(&numberRect, height);
        EXPECT_EQ(bits, plain->CalcEditStyle(&plainRect, height)) << c[0];
        EXPECT_TRUE(bits & GX_ES_RIGHT);
        EXPECT_EQ(plainRect.top, 0);
        EXPECT_EQ(numberRect.top, c[1]) << c[0];
        EXPECT_EQ(numberRect.bottom, plainRect.bottom);
        EXPECT_EQ(height, text + c[0]);
    }
}

TEST_F(EditCellsTest, OutOfRangeFillsTheTemplateInItsOrder)
{
    grid->MakeCellANumberEdit(1, 1, GX_NUMBER_RANGE_CHECK, GX_NUMBER_LONG);
    grid->SetNumberEditRange(1, 1, 0L, 100L);
    EXPECT_FALSE(Enter(1, 1, "101"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Enter a value from 0 to 100.");
    grid->TransferCurrentCell(FALSE);

    // A translation that names the maximum first, with a literal "%".
    CScopedStringTable reversed({{50302, "Max %2 / min %1 (100% sure)"}, {50305, "x"}});
    messages.clear();
    EXPECT_FALSE(Enter(1, 1, "101"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Max 100 / min 0 (100% sure)");
    grid->TransferCurrentCell(FALSE);

    // A window confirmed with the cell still being typed (its data exchange
    // asks the grid to validate the current cell) checks it as leaving the
    // cell does: the range is told and the typed text stays to be mended.
    grid->SetCellValue(1, 1, 50L);
    grid->SetCurrentCell(1, 1);
    Type("500");
    messages.clear();
    EXPECT_FALSE(grid->ValidateCurrentCell());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Max 100 / min 0 (100% sure)");
    EXPECT_EQ(beeps, 0);
    CString shown;
    grid->GetCurrentCellControl()->GetCurrentText(shown);
    EXPECT_EQ(shown, CString("500"));
}

// The grid draws every cell through its cell type's one control; a repaint
// while a cell is being edited must not move the edit to the last cell
// drawn of that type.
TEST_F(EditCellsTest, ARepaintDuringAnEditStoresTheTextInTheEditedCell)
{
    for (DWORD row = 1; row <= 4; ++row) {
        grid->MakeCellANumberEdit(row, 1, GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        grid->SetValueRange(CGXRange(row, 1), "10");
    }
    grid->SetValueRange(CGXRange(2, 2), "plain");
    grid->SetCurrentCell(2, 1);
    Type("75");
    QImage image(600, 400, QImage::Format_RGB32);
    {
        CDC dc(&image);
        grid->OnGridDraw(&dc, CRect(0, 0, 600, 400));
        dc.Flush();
    }
    ASSERT_TRUE(grid->SetCurrentCell(1, 2));
    EXPECT_EQ(grid->GetValueRowCol(2, 1), CString("75"));
    for (DWORD row : {1u, 3u, 4u})
        EXPECT_EQ(grid->GetValueRowCol(row, 1), CString("10")) << row;
}

TEST_F(EditCellsTest, TheRangeMessageFillsPlaceholdersAsText)
{
    struct Case
    {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"From %1 to %2.", "From 1 to 9."},
        {"Up to %2, at least %1", "Up to 9, at least 1"},
        {"%1-%2 (50% of %2)", "1-9 (50% of 9)"},   // another "%" stays as it is
        {"%d and %s", "9 and 1"},                    // unnumbered: the maximum first
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillRangeMessage(c.pattern, "1", "9"), CString(c.expected)) << c.pattern;
    EXPECT_EQ(FillRangeMessage(CString("%1 " + std::string(200, 'a')), "1", "9").GetLength(), 98);
    EXPECT_EQ(FillRangeMessage("%1 %2", CString(std::string(80, 'b')), "9").GetLength(), 59 + 2);
    EXPECT_EQ(FillRangeMessage("no placeholder", "1", "9"), CString(""));
}

TEST_F(EditCellsTest, ThousandsFollowTheLocaleFromTheRawValue)
{
    grid->MakeCellANumberEdit(1, 1, GX_NUMBER_THOUSANDS, GX_NUMBER_LONG);
    grid->MakeCellATime(1, 2, 0, 3);
    grid->SetCellValue(1, 1, 1234567L);
    grid->SetCellValue(1, 2, 5400500LL, 0LL, 0LL);
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("1,234,567"));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_NUMBER_RAW), CString("1234567"));

    CLocaleSettings dots = CLocaleSettings::Germany();
    dots.timeSeparator = '.';
    CGXGrid::SetSystemLocaleSettings(dots);
    grid->OnWinIniChange(TRUE);
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("1.234.567"));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_NUMBER_RAW), CString("1234567"));
    // Time cells follow the locale too, and still read back.
    EXPECT_EQ(grid->GetCellCStringValue(1, 2), CString("01.30.00"));
    long long ms = 0;
    EXPECT_TRUE(grid->GetCellTimeValue(1, 2, ms));
    EXPECT_EQ(ms, 5400000);
}

TEST_F(EditCellsTest, DecimalPlacesAndTheSpecialValueOnlyChangeTheDisplay)
{
    grid->MakeCellANumberEdit(1, 1, GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
    grid->SetCellValue(1, 1, 3.14159, 2, 0.0, 100.0);
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("3.14"));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_NUMBER_RAW), CString("3.14159"));
    EXPECT_FALSE(grid->LookupStyleRowCol(1, 1).GetIncludeUserAttribute(GX_UA_NUMBER_MINIMUM));   // one bound 0

    grid->MakeCellANumberEdit(2, 1, 0, GX_NUMBER_LONG);
    grid->SetCellValue(2, 1, 0L);
    grid->SetNumberEditSpecialValue(2, 1, TRUE, 0L, "Off");
    grid->SetColWidth(1, 1, 120);
    grid->show();
    const QImage image = grid->RenderToImage();
    const CRect cell = grid->CalcRectFromRowCol(2, 1);
    // "Off" is wider than "0": ink further right than a single digit.
    int rightmostInk = 0;
    for (int x = cell.left; x < cell.right - 2; ++x)
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                rightmostInk = std::max(rightmostInk, x - static_cast<int>(cell.left));
    EXPECT_GT(rightmostInk, 12);
    int error = TRUE;
    EXPECT_EQ(grid->GetCellLongValue(2, 1, error), 0);
    EXPECT_FALSE(error);
}

TEST_F(EditCellsTest, DatesKeepTheirRawDayMonthYear)
{
    grid->MakeCellADateTime(1, 1, 1);
    EXPECT_TRUE(Enter(1, 1, "04/07/2026"));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_DATETIME_DATE), CString("4/7/2026"));
    EXPECT_FALSE(Enter(1, 1, "31/02/x"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Enter a date as dd/MM/yyyy.");
    grid->TransferCurrentCell(FALSE);

    // A translation with another "%" is shown as it stands.
    CScopedStringTable percent({{50306, "100% wrong: use %s"}});
    messages.clear();
    EXPECT_FALSE(Enter(1, 1, "nonsense"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "100% wrong: use dd/MM/yyyy");
    grid->TransferCurrentCell(FALSE);

    CGXTime withMs(10, 20, 30, 500);
    grid->MakeCellADateTime(2, 1, 2);
    grid->SetCellValue(2, 1, &withMs);
    CGXTime read;
    ASSERT_TRUE(grid->GetCellTimeValue(2, 1, read));
    EXPECT_EQ(read.seconds, 30u);
    EXPECT_EQ(read.milliseconds, 0u);
    // A value text with a fraction of a second gives its milliseconds.
    struct FractionCase
    {
        const char* text;
        bool ok;
        DWORD seconds, milliseconds;
    };
    const FractionCase fractions[] = {
        {"10:20:31.25", true, 31, 250}, {"10:20:31.0075", true, 31, 7}, {"10:20:31.x", false, 0, 0}};
    for (const FractionCase& c : fractions) {
        grid->SetCellValue(2, 1, c.text);
        CGXTime fraction;
        EXPECT_EQ(grid->GetCellTimeValue(2, 1, fraction) != FALSE, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(fraction.seconds, c.seconds) << c.text;
            EXPECT_EQ(fraction.milliseconds, c.milliseconds) << c.text;
        }
    }
    CGXDate none;
    EXPECT_FALSE(grid->GetCellDateValue(2, 1, none));
}

TEST_F(EditCellsTest, TimeCellsReadDurationsAndHoldTheirRange)
{
    grid->MakeCellATime(1, 1, 1, 3);
    grid->SetCellValue(1, 1, 0LL, 0LL, 0LL);
    grid->SetTimeEditRange(1, 1, 600000, 0);   // bounds in either order
    EXPECT_TRUE(Enter(1, 1, "01:30:00") == false);   // above 10 minutes
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Enter a time from 00:00:00 to 00:10:00 (hh:mm:ss).");
    grid->TransferCurrentCell(FALSE);

    grid->MakeCellATime(2, 1, 0, 3);
    grid->SetCellValue(2, 1, 0LL, 0LL, 0LL);
    EXPECT_TRUE(Enter(2, 1, "01:30:00"));
    EXPECT_EQ(grid->LookupStyleRowCol(2, 1).GetUserAttribute(GX_UA_TIME_RAW), CString("5400000"));
    EXPECT_TRUE(Enter(2, 1, "-00:00:05"));
    EXPECT_EQ(grid->LookupStyleRowCol(2, 1).GetUserAttribute(GX_UA_TIME_RAW), CString("-5000"));
    long long ms = 0;
    EXPECT_TRUE(grid->GetCellTimeValue(2, 1, ms));
    EXPECT_EQ(ms, -5000);
    messages.clear();
    grid->SetCurrentCell(2, 1);   // emptied: the invalid-time message
    Press(VK_BACK);
    EXPECT_FALSE(grid->SetCurrentCell(3, 1));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Enter a time as hh:mm:ss.");
}

} // namespace edit_cells_test

namespace edit_cells_test {

// A refused entry's message names the cell by its column's heading (one
// heading over two columns names both) and its row; a column without a
// heading leaves the message as it is.
TEST_F(EditCellsTest, TheRefusalNamesTheCellByItsHeadingAndRow)
{
    const struct
    {
        DWORD row;
        DWORD col;
        const char* told;
    } cases[] = {
        {2, 1, "Set point (\xB0""C), row 2: Enter a value from 0 to 100."},
        {3, 3, "Tolerance, row 3: Enter a value from 0 to 100."},
        {1, 4, "Enter a value from 0 to 100."},
    };
    grid->SetValueRange(CGXRange(0, 1), "Set point (\xB0""C)");
    grid->SetValueRange(CGXRange(0, 2), "Tolerance");
    grid->SetCoveredCellsRowCol(0, 2, 0, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        grid->MakeCellANumberEdit(c.row, c.col, GX_NUMBER_RANGE_CHECK, GX_NUMBER_LONG);
        grid->SetNumberEditRange(c.row, c.col, 0L, 100L);
        messages.clear();
        EXPECT_FALSE(Enter(c.row, c.col, "400"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.told);
        grid->TransferCurrentCell(FALSE);
    }
}

// A value refused (out of the cell's range) stays in the open editor selected
// whole, however it was refused (Return or Tab moving on, a dialog's OK
// checking the cell): what is typed next replaces it, never goes in front of
// it or after it, and is taken.
TEST_F(EditCellsTest, AValueRefusedIsReplacedByWhatIsTypedNext)
{
    // Each way ends the edit, TRUE when the value was taken.
    const struct
    {
        const char* name;
        std::function<bool(CGXGrid&)> leave;
    } ways[] = {
        {"Return", [](CGXGrid& g) { g.ProcessKeys(nullptr, WM_KEYDOWN, VK_RETURN); return !g.GetControl(1, 1)->IsActive(); }},
        {"Tab", [](CGXGrid& g) { g.ProcessKeys(nullptr, WM_KEYDOWN, VK_TAB); return !g.IsCurrentCell(1, 1); }},
        {"a dialog's OK", [](CGXGrid& g) { return g.ValidateCurrentCell() && g.TransferCurrentCell(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        grid->MakeCellANumberEdit(1, 1, GX_NUMBER_DECIMAL_PLACES | GX_NUMBER_RANGE_CHECK, GX_NUMBER_DOUBLE);
        grid->SetNumberEditRange(1, 1, -50.0, 0.0);
        grid->SetValueRange(CGXRange(1, 1), "-5.0");
        grid->SetValueRange(CGXRange(1, 2), "600.0");
        ASSERT_TRUE(grid->SetCurrentCell(1, 1));
        messages.clear();
        Type("-510.8");
        EXPECT_FALSE(way.leave(*grid)) << "out of the range";
        EXPECT_EQ(messages.size(), 1u);
        Type("-10");
        CString text;
        ASSERT_TRUE(grid->GetControl(1, 1)->GetCurrentText(text));
        EXPECT_EQ(text, CString("-10"));
        EXPECT_TRUE(way.leave(*grid)) << "taken";
        EXPECT_EQ(grid->GetValueRowCol(1, 1), CString("-10"));
        grid->SetCurrentCell(2, 1);
    }
}
}
