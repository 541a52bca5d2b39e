// The per-zone band widths dialog and the tolerance-curve editing window.
#include "kalvix/analysisui/ui/advanced_tolerances_dlg.h"
#include "kalvix/analysisui/ui/edit_tolerance_curves_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/tests/window_services_fixture.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/gridkit/gx_range.h"
#include "platform/ui/dialog.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolerance_dialogs_test {

namespace {

// Exercises the band widths dialog and the window for editing tolerance curves on small ovens and
// runs built here. The widths dialog writes through pointers into four lists the test owns, so the
// effect of a typed width is read straight from those lists. Widths go in either as a cell value
// followed by the change handler, or key by key through the grid, where the text is taken only on
// leaving the cell or on UpdateData(TRUE). The curve window copies the selected curves of a run's
// recipe when it is initialised, and RestoreCurves puts those copies back.
std::unique_ptr<COven> MakeOven(int zones)
{
    auto oven = std::make_unique<COven>();
    for (int i = 0; i < zones; ++i) {
        CZone zone;
        zone.SetName(CString("Z") + CString(std::to_string(i + 1).c_str()));
        oven->AddZone(zone);
    }
    return oven;
}

// The dialog on the oven and the four width lists.
struct SWidths
{
    std::vector<double> innerMinus, innerPlus, outerMinus, outerPlus;
    // Inner widths start at 5 and outer ones at 10, on both sides. The tests count on that gap of
    // 5 when they make one width pass the other.
    explicit SWidths(std::size_t zones)
        : innerMinus(zones, 5.0), innerPlus(zones, 5.0), outerMinus(zones, 10.0), outerPlus(zones, 10.0)
    {
    }
    // Hands over the addresses of the lists themselves, so this object must stay where it is and
    // outlive the dialog's use of them.
    void Attach(CAdvancedTolerancesDlg& dialog, COven* oven)
    {
        dialog.m_pOven = oven;
        dialog.m_pInnerMinus = &innerMinus;
        dialog.m_pInnerPlus = &innerPlus;
        dialog.m_pOuterMinus = &outerMinus;
        dialog.m_pOuterPlus = &outerPlus;
    }
};

// The band widths dialog on an oven of that many zones, with width lists of
// that many entries attached.
struct SWidthsDialog
{
    // The oven and the lists are declared ahead of the dialog, so they are destroyed after it and
    // its pointers stay valid to its end.
    std::unique_ptr<COven> oven;
    SWidths widths;
    CAdvancedTolerancesDlg dialog;
    SWidthsDialog(int zones, std::size_t entries, QWidget* parent)
        : oven(MakeOven(zones)), widths(entries), dialog(parent)
    {
        // The dialog now points into this very object. That is why OpenWidthsDialog builds it on
        // the heap and passes round a pointer: a copied or moved object would leave the dialog
        // pointing at the old lists.
        widths.Attach(dialog, oven.get());
    }
};

class ToleranceDialogsTest : public WindowServicesTest
{
protected:
    ToleranceDialogsTest() : WindowServicesTest(kFamilyReflow) {}

    // The band widths dialog on an oven of that many zones with width lists
    // of that many entries, set as its opener sets it and initialised.
    static std::unique_ptr<SWidthsDialog> OpenWidthsDialog(int zones, std::size_t entries,
                                                           const std::function<void(CAdvancedTolerancesDlg&)>& set = {},
                                                           QWidget* parent = nullptr)
    {
        auto opened = std::make_unique<SWidthsDialog>(zones, entries, parent);
        // The opener's settings must go in before initialisation, because the grid's layout
        // depends on them, on m_bOneBand for one. An empty function is skipped, which leaves the
        // dialog's defaults.
        if (set)
            set(opened->dialog);
        opened->dialog.EnsureInitialised();
        return opened;
    }
};

// Keys a text in at the keyboard, into the grid's current cell.
void KeyIn(CGXGrid* grid, const std::string& text)
{
    // Only sends the characters. The text stays in the open cell until the caller moves to another
    // cell or calls UpdateData(TRUE). The cast keeps characters above 127 from turning negative.
    for (char ch : text)
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
}

// Moves to a cell and keys a text in there.
void KeyInto(CGXGrid* grid, ROWCOL row, ROWCOL column, const std::string& text)
{
    grid->SetCurrentCell(row, column);
    KeyIn(grid, text);
}

// Types a value into a cell and lets the dialog take it.
void Type(CAdvancedTolerancesDlg& dialog, int zone, int column, const char* text)
{
    // Zones count from 0 and the header rows come first, so zone 0 is the first row below them.
    const int row = CAdvancedTolerancesDlg::kFirstZoneRow + zone;
    dialog.GetGrid()->SetValueRange(CGXRange(row, column), CString(text));
    // The value was put in by code, not keyed in, so the dialog's handler is called directly to
    // process it.
    dialog.OnCellChanged(row, column);
}

} // namespace

TEST_F(ToleranceDialogsTest, InnerAndOuterWidthsPushEachOtherByOneDegree)
{
    const auto opened = OpenWidthsDialog(3, 3);
    CAdvancedTolerancesDlg& dialog = opened->dialog;
    SWidths& widths = opened->widths;
    std::vector<double>& innerMinus = widths.innerMinus;
    std::vector<double>& innerPlus = widths.innerPlus;
    std::vector<double>& outerMinus = widths.outerMinus;
    std::vector<double>& outerPlus = widths.outerPlus;
    using D = CAdvancedTolerancesDlg;
    // An inner width of 12 passes the outer 10, so the outer moves to 12 + 1 = 13.
    Type(dialog, 0, D::kColumnInnerPlus, "12");
    EXPECT_DOUBLE_EQ(innerPlus[0], 12.0);
    EXPECT_DOUBLE_EQ(outerPlus[0], 13.0);
    // The other direction: an outer width of 3 falls below the inner 5, so the inner moves to 3 -
    // 1 = 2.
    Type(dialog, 1, D::kColumnOuterMinus, "3");
    EXPECT_DOUBLE_EQ(outerMinus[1], 3.0);
    EXPECT_DOUBLE_EQ(innerMinus[1], 2.0);
    // One degree below 0.5 would be -0.5, so the inner width stops at 0.
    Type(dialog, 2, D::kColumnOuterMinus, "0.5");
    EXPECT_DOUBLE_EQ(innerMinus[2], 0.0);   // never below 0
    // This zone now has inner 0 and outer 0.5. Typing 0.5 makes them equal, which is allowed: only
    // an inner width above its outer one pushes.
    Type(dialog, 2, D::kColumnInnerMinus, "0.5");
    EXPECT_DOUBLE_EQ(outerMinus[2], 0.5);   // not above its outer: no push
}

TEST_F(ToleranceDialogsTest, AWidthTypedAtTheKeyboardIsTaken)
{
    const auto opened = OpenWidthsDialog(2, 2);
    CAdvancedTolerancesDlg& dialog = opened->dialog;
    SWidths& widths = opened->widths;
    CGXGrid* grid = dialog.GetGrid();
    const auto row = static_cast<ROWCOL>(CAdvancedTolerancesDlg::kFirstZoneRow);
    KeyInto(grid, row, CAdvancedTolerancesDlg::kColumnOuterPlus, "17");
    // Leaving the cell is what gets the 17 taken. The move also makes the second zone's cell
    // current, and the next text is keyed into that one.
    grid->SetCurrentCell(row + 1, CAdvancedTolerancesDlg::kColumnOuterPlus);
    EXPECT_DOUBLE_EQ(widths.outerPlus[0], 17.0);

    // Still being typed when OK (or Apply) is pressed: taken as well.
    KeyIn(grid, "19");
    // The 19 is still in the open cell here, with no move to another cell, so UpdateData has to
    // fetch it from there itself.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(widths.outerPlus[1], 19.0);
}

// A width below 0 or above the product's maximum temperature is refused: the
// kept width stays and shows again.
TEST_F(ToleranceDialogsTest, AWidthOutsideTheProductsTemperaturesIsRefused)
{
    const auto opened = OpenWidthsDialog(1, 1);
    CGXGrid* grid = opened->dialog.GetGrid();
    const SWidths& widths = opened->widths;
    const auto row = static_cast<ROWCOL>(CAdvancedTolerancesDlg::kFirstZoneRow);
    const double maximum = formatter.GetProductLimits()->GetMaximumTemperature();
    // One text lies below the lower limit and one above the upper. Adding 5 after dropping the
    // fraction still ends above the maximum, whatever the product's limit is.
    for (const std::string& typed : {std::string("-3"), std::to_string(static_cast<int>(maximum) + 5)}) {
        SCOPED_TRACE(typed);
        KeyInto(grid, row, CAdvancedTolerancesDlg::kColumnOuterPlus, typed);
        grid->SetCurrentCell(row, CAdvancedTolerancesDlg::kColumnInnerPlus);
        EXPECT_DOUBLE_EQ(widths.outerPlus[0], 10.0);
        // The inner width must not follow a refused outer one: had -3 been taken, the inner width
        // of 5 would have been pushed down.
        EXPECT_DOUBLE_EQ(widths.innerPlus[0], 5.0);
        // The expected text comes from the same formatter as the grid's, so the check does not
        // depend on the temperature unit in use.
        EXPECT_EQ(grid->GetValueRowCol(row, CAdvancedTolerancesDlg::kColumnOuterPlus),
                  CString(formatter.FormatTemperatureDifference(10.0).c_str()));
    }
}

// Help shows the topic the opener named.
TEST_F(ToleranceDialogsTest, HelpShowsTheOpenersTopic)
{
    const auto opened = OpenWidthsDialog(1, 1, [](CAdvancedTolerancesDlg& dialog) { dialog.m_nHelpTopic = 3245; });
    CAdvancedTolerancesDlg& dialog = opened->dialog;
    auto* help = dialog.GetDlgItemAs<QAbstractButton>(CAdvancedTolerancesDlg::IDC_HELP_BUTTON);
    ASSERT_NE(help, nullptr);
    help->click();
    // Comparing the whole list also shows that the click opened help just once.
    EXPECT_EQ(app.helpTopics, std::vector<UINT>{3245u});
}

TEST_F(ToleranceDialogsTest, OneBandNeverTouchesTheHiddenInnerWidths)
{
    const auto opened = OpenWidthsDialog(2, 2, [](CAdvancedTolerancesDlg& dialog) { dialog.m_bOneBand = 1; });
    CAdvancedTolerancesDlg& dialog = opened->dialog;
    const SWidths& widths = opened->widths;
    // With two bands an outer width of 1 would push the inner 5 down to 0. Here the inner columns
    // are hidden and the user could not see that change, so the 5 must stay.
    Type(dialog, 0, CAdvancedTolerancesDlg::kColumnOuterPlus, "1");
    EXPECT_DOUBLE_EQ(widths.outerPlus[0], 1.0);
    EXPECT_DOUBLE_EQ(widths.innerPlus[0], 5.0);
}

TEST_F(ToleranceDialogsTest, ZonesBeyondTheArraysAreReadOnlyAndNeverWritten)
{
    // Twelve zones but only two entries in each list: zones 0 and 1 can be edited, and from zone 2
    // on there is nowhere to store a width.
    const auto opened = OpenWidthsDialog(12, 2);
    CAdvancedTolerancesDlg& dialog = opened->dialog;
    SWidths& widths = opened->widths;
    const std::vector<double>& innerPlus = widths.innerPlus;
    const std::vector<double>& outerPlus = widths.outerPlus;
    EXPECT_TRUE(dialog.IsZoneEditable(1));
    EXPECT_FALSE(dialog.IsZoneEditable(2));
    // Setting the cell from code gets past its read-only state, so the handler itself has to
    // refuse index 5, which lies beyond the two entries.
    Type(dialog, 5, CAdvancedTolerancesDlg::kColumnInnerPlus, "50");
    EXPECT_EQ(innerPlus.size(), 2u);
    EXPECT_EQ(outerPlus.size(), 2u);
    // No push may show either: an inner width of 50 would otherwise have put 51 in the outer cell.
    EXPECT_TRUE(dialog.GetGrid()->GetValueRowCol(CAdvancedTolerancesDlg::kFirstZoneRow + 5,
                                                 CAdvancedTolerancesDlg::kColumnOuterPlus).IsEmpty());
    // Twelve zones are more than ten rows: the grid scrolls.
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 13u);
}

// The columns take the widths the pack lists for each layout; the zone's
// number and name head both header rows, the bands' titles stand over their
// lower and upper columns (the one-band layout's two titles over both rows).
TEST_F(ToleranceDialogsTest, ColumnWidthsAndTwoRowHeadersFollowTheLayout)
{
    struct Case
    {
        const char* name;
        int oneBand;
        std::vector<int> widths;   // columns 0 to 5 as the English pack lists them; -1 hidden
    };
    for (const Case& c : {Case{"two bands", 0, {40, 110, 90, 90, 90, 90}},
                          Case{"one band", 1, {40, 110, -1, -1, 90, 90}}}) {
        SCOPED_TRACE(c.name);
        // Has to exist before the dialog is opened, since the column widths come from the English
        // pack's texts. It is made anew for each layout and ends with it.
        const kalvix::test::SScopedEnglishTexts english;
        ASSERT_TRUE(english.Loaded());
        const auto opened =
            OpenWidthsDialog(2, 2, [&c](CAdvancedTolerancesDlg& dialog) { dialog.m_bOneBand = c.oneBand; });
        CGXGrid* grid = opened->dialog.GetGrid();
        EXPECT_FALSE(grid->IsCellSelectionEnabled()) << "cells are typed into, not selected";
        for (ROWCOL column = 0; column < 6; ++column)
            if (c.widths[column] >= 0) {
                EXPECT_EQ(grid->GetColWidth(column), c.widths[column]) << column;
            }
        CGXRange covered;
        for (const ROWCOL column : {0u, 1u}) {
            // Asks from the lower header row and expects a range that starts at row 0, which shows
            // that the two header cells are joined into one.
            ASSERT_TRUE(grid->GetCoveredCellsRowCol(1, column, covered)) << column;
            EXPECT_EQ(covered.top, 0u);
            EXPECT_EQ(covered.bottom, 1u);
        }
        if (c.oneBand) {
            for (const ROWCOL column : {4u, 5u}) {
                ASSERT_TRUE(grid->GetCoveredCellsRowCol(1, column, covered)) << column;
                EXPECT_EQ(covered.top, 0u);
                EXPECT_EQ(covered.left, column);
            }
            // The checks that follow concern titles over pairs of columns, which the one-band
            // layout does not have.
            continue;
        }
        // Columns 2 and 4 are the left halves of the two bands. Asking from the right half must
        // give the range back to the left one, so 3 yields 2 to 3 and 5 yields 4 to 5.
        for (const ROWCOL column : {2u, 4u}) {
            ASSERT_TRUE(grid->GetCoveredCellsRowCol(0, column + 1, covered)) << column;
            EXPECT_EQ(covered.left, column);
            EXPECT_EQ(covered.right, column + 1);
            EXPECT_FALSE(grid->GetCoveredCellsRowCol(1, column, covered));
            EXPECT_EQ(grid->GetValueRowCol(1, column), LoadWizardString(1749));
            EXPECT_EQ(grid->GetValueRowCol(1, column + 1), LoadWizardString(1750));
        }
    }
}

// The dialog is centred on its parent, or sits with its lower right corner
// 14 pixels inside the main window's.
TEST_F(ToleranceDialogsTest, TheDialogIsCentredOrPlacedAtTheMainWindowsCorner)
{
    QMainWindow main;
    main.setGeometry(20, 20, 700, 540);
    main.show();
    for (const int centred : {1, 0}) {
        SCOPED_TRACE(centred);
        // The dialog is a member of the opened object and also a Qt child of the main window. It
        // goes at the end of each pass, before the window does; a parent destroyed first would try
        // to delete it itself.
        const auto opened = OpenWidthsDialog(
            2, 2, [centred](CAdvancedTolerancesDlg& dialog) { dialog.m_bCentred = centred; }, &main);
        CAdvancedTolerancesDlg& dialog = opened->dialog;
        // Where the modal loop shows it.
        kalvix::ui::PlaceDialogToShow(dialog);
        // Its frame once shown: as wide as the main window's.
        const QRect frame(dialog.pos(), dialog.size() + main.frameGeometry().size() - main.geometry().size());
        if (centred) {
            // Halving odd sizes rounds, so the two centres may lie a pixel apart in each
            // direction.
            EXPECT_LE((frame.center() - main.frameGeometry().center()).manhattanLength(), 2);
        } else {
            // QRect counts right and bottom as the last pixel inside, one less than left plus
            // width. Both rectangles do so, and the distance of 14 comes out exact.
            EXPECT_EQ(frame.right(), main.frameGeometry().right() - 14);
            EXPECT_EQ(frame.bottom(), main.frameGeometry().bottom() - 14);
        }
    }
}

TEST_F(ToleranceDialogsTest, ApplySendsTheRegisteredMessageToTheOwner)
{
    QObject owner;
    int received = 0;
    // The system gives the same number for the same text, so this string has to match the one the
    // dialog registers to the letter.
    const UINT message = RegisterWindowMessage("Reflow Marquon Wizard: Create Advanced TolCurve");
    kalvix::ui::OnWindowMessage(&owner, message, [&received](CWindowMessageEvent&) {
        ++received;
        return LRESULT(1);
    });
    const auto opened =
        OpenWidthsDialog(1, 1, [&owner](CAdvancedTolerancesDlg& dialog) { dialog.m_pOwner = &owner; });
    opened->dialog.OnApply();
    EXPECT_EQ(received, 1);
}

namespace {

// A run whose recipe holds three curves, the middle one unselected.
struct SCurvesRun
{
    std::unique_ptr<CVekfile> run = std::make_unique<CVekfile>(0);
    // Passed on to the process file, and the file to the run. This plain pointer is only a
    // shortcut for the tests, and the struct deletes neither object.
    CRecipe* recipe = new CRecipe;

    SCurvesRun()
    {
        auto* file = new CProcessFile;
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
        for (int k = 0; k < 3; ++k) {
            // Each curve is flat at a height of its own, 100, 110 and 120, so a value read later
            // tells which curve it came from.
            std::vector<double> values(4, 100.0 + 10 * k);
            auto* ideal = new CProbeResult(0);
            ideal->AppendSegment(values.data(), CMilliseconds(1000), CMilliseconds(0), 4);
            // Owns the ideal trace and deletes it at the end of each pass, once the curve has been
            // built from it.
            std::unique_ptr<CProbeResult> source(ideal);
            auto* curve = new CToleranceCurve(ideal, 4, CDegreesC(1, kUnitCelsius), CDegreesC(1, kUnitCelsius),
                                              CDegreesC(2, kUnitCelsius), CDegreesC(2, kUnitCelsius), nullptr);
            recipe->AddToleranceCurve(curve);
            recipe->SetToleranceCurveSelected(k, k != 1);
        }
    }
};

} // namespace

TEST_F(ToleranceDialogsTest, CancelPutsBackEveryValueOfTheSelectedCurvesCopyIBelongingToCurveI)
{
    SCurvesRun source;
    bool kept = true;
    int ended = 0;
    CEditToleranceCurvesDlg dialog(source.run.get(), [&](bool keep) {
        kept = keep;
        ++ended;
    });
    dialog.EnsureInitialised();
    // Copies keep the index of their curve, with a null entry for the unselected one, so there are
    // three entries although only two curves were copied.
    ASSERT_EQ(dialog.GetCopyCount(), 3);
    EXPECT_NE(dialog.GetCopy(0), nullptr);
    EXPECT_EQ(dialog.GetCopy(1), nullptr);
    ASSERT_NE(dialog.GetCopy(2), nullptr);
    // 120 is the height of curve 2. A copy filed under the wrong curve would read 100 or 110.
    EXPECT_DOUBLE_EQ(dialog.GetCopy(2)->GetTrace(2)->GetValue(0), 120.0);

    // Overwrites one sample in all five traces of each curve, the unselected one included, to see
    // which of them come back.
    for (int k = 0; k < 3; ++k)
        for (int band = 0; band < 5; ++band)
            source.recipe->GetToleranceCurve(k)->GetTrace(band)->SetSampleValue(1, 999.0, 1);
    // The samples were changed behind the dialog's back, so it is told that there is something to
    // undo.
    dialog.SetChanged(1);
    dialog.OnCancel();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(kept);
    // The callback has only reported that the changes are not to be kept; the test makes the
    // restoring call itself and then looks at the curves.
    dialog.RestoreCurves();
    for (int band = 0; band < 5; ++band) {
        EXPECT_NE(source.recipe->GetToleranceCurve(0)->GetTrace(band)->GetValue(1), 999.0) << band;
        EXPECT_NE(source.recipe->GetToleranceCurve(2)->GetTrace(band)->GetValue(1), 999.0) << band;
        // An unselected curve has no copy and keeps what it has.
        EXPECT_DOUBLE_EQ(source.recipe->GetToleranceCurve(1)->GetTrace(band)->GetValue(1), 999.0) << band;
    }
    // The exact height, not merely something other than 999: 100 here would mean that curve 2 had
    // been given the copy of curve 0.
    EXPECT_DOUBLE_EQ(source.recipe->GetToleranceCurve(2)->GetTrace(2)->GetValue(1), 120.0);
}

TEST_F(ToleranceDialogsTest, ALockedProcessFileShowsBothNotesThePasswordOneInRed)
{
    SCurvesRun source;
    // The password and the locked state are set before the dialog is built, so both notes are
    // decided from them at initialisation.
    source.run->GetProcessFile()->SetPassword(CString("secret"));
    source.run->GetProcessFile()->SetUnlocked(0);
    CEditToleranceCurvesDlg dialog(source.run.get(), nullptr);
    dialog.EnsureInitialised();
    EXPECT_FALSE(dialog.GetDlgItem(CEditToleranceCurvesDlg::IDC_PASSWORD_NOTE)->isHidden());
    EXPECT_FALSE(dialog.GetDlgItem(CEditToleranceCurvesDlg::IDC_LOCKED_NOTE)->isHidden());
    EXPECT_TRUE(dialog.IsPasswordNoteRed());
    // Unlocks the file while the dialog stays open. The next check expects the colour to follow
    // the file's present state without the dialog being initialised again.
    source.run->GetProcessFile()->SetUnlocked(1);
    EXPECT_FALSE(dialog.IsPasswordNoteRed());
}

} // namespace tolerance_dialogs_test
