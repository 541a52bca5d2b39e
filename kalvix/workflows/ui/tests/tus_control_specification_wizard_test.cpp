// The control specification wizard: the class table kept in order in the
// user's unit, and the file page's name checks and writing.
#include "kalvix/workflows/ui/tus_control_specification_wizard.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include "platform/gridkit/gx_range.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace tus_control_specification_wizard_test {
namespace {

// The wizard tests' surroundings, to be made before the wizard so that they outlive it. Members
// are destroyed in reverse order: the message handler goes first, while the messages and answer it
// uses still exist, and the services go before the options and formatter they point to. The
// handler captures this, so a fixture must stay where it was built.
struct SSpecificationFixture
{
    // False picks unit 0 and true unit 1, the one the first test shows as Fahrenheit.
    explicit SSpecificationFixture(bool fahrenheit = false)
        : boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.push_back(request.text);
              // Read afresh for each message, so a test can change the reply between two steps.
              return answer;
          })
    {
        // Qt needs the application object before any widget, and the tests build their wizard only
        // after this constructor has run.
        kalvix::ui::test::App();
        formatter.SetTemperatureUnit(fahrenheit ? 1 : 0);
        services.options = &options;
        services.unitsFormatter = &formatter;
    }
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices services;
    std::vector<std::string> messages;
    int answer = IDYES;
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

// Shows the wizard and lets Qt deliver the pending show and layout events, so that the tests read
// pages that have been laid out.
void ShowSpecificationWizard(CTUSControlSpecificationWizard& wizard)
{
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
}

// Reads the tolerances as displayed, in the user's unit, as (upper, lower) pairs from columns 2
// and 3. Row 0 is the header, so classes start at row 1. The error flag is not looked at: a cell
// that cannot be read shows up only as a wrong number in the comparison.
std::vector<std::pair<double, double>> ShownClasses(CGXGrid* grid)
{
    std::vector<std::pair<double, double>> rows;
    for (int row = 1; row <= grid->GetRowCount(); ++row) {
        int error = 0;
        rows.emplace_back(grid->GetCellDoubleValue(static_cast<DWORD>(row), 2, error),
                          grid->GetCellDoubleValue(static_cast<DWORD>(row), 3, error));
    }
    return rows;
}

TEST(FurnaceClassTablePage, ANewSpecificationStartsWithOneClassAndAddedOnesWiden)
{
    using Rows = std::vector<std::pair<double, double>>;
    {
        // The inner block ends this fixture before the next one is made, so the two never have
        // their services and message handler in place together.
        SSpecificationFixture fixture(true);
        CTUSControlSpecificationWizard wizard(nullptr, nullptr, CString());
        ShowSpecificationWizard(wizard);
        auto* page = dynamic_cast<CTUSControlSpecificationSetup*>(wizard.GetPage(0));
        ASSERT_NE(page, nullptr);
        // Three Celsius degrees of deviation would be 5.4 in Fahrenheit; the page is expected to
        // start from a round 5 instead of a converted 3.
        EXPECT_EQ(ShownClasses(page->GetGrid()), (Rows{{5, -5}})) << "Fahrenheit display";
    }
    SSpecificationFixture fixture;
    CTUSControlSpecificationWizard wizard(nullptr, nullptr, CString());
    ShowSpecificationWizard(wizard);
    auto* page = dynamic_cast<CTUSControlSpecificationSetup*>(wizard.GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ShownClasses(page->GetGrid()), (Rows{{3, -3}}));
    // With a single class left there is nothing that may be removed.
    EXPECT_FALSE(page->GetDlgItem(CTUSControlSpecificationSetup::IDC_REMOVE_CLASS)->isEnabled());
    // One tolerance header over both tolerance columns, wide enough for its
    // text; the class numbers are not typed into.
    CGXGrid* grid = page->GetGrid();
    CGXRange covered;
    // The header cell at row 0, column 2 has to span to column 3, so the two column widths are
    // added up when compared with the text below.
    ASSERT_TRUE(grid->GetCoveredCellsRowCol(0, 2, covered));
    EXPECT_EQ(covered.right, 3u);
    const QString header = QString::fromStdString(grid->GetValueRowCol(0, 2).str());
    EXPECT_GE(grid->GetColWidth(2) + grid->GetColWidth(3), grid->fontMetrics().horizontalAdvance(header)) << header.toStdString();
    EXPECT_FALSE(grid->IsCellEnabled(1, 1));
    EXPECT_TRUE(grid->IsCellEnabled(1, 2));
    // Each added class is 3 wider than the last one: 3, then 6, then 9.
    page->OnAddClass();
    page->OnAddClass();
    EXPECT_EQ(ShownClasses(page->GetGrid()), (Rows{{3, -3}, {6, -6}, {9, -9}}));

    page->OnRemoveClass();
    // Two classes remain, 3 and 6. Raising the first to 10 overtakes the second, which is pushed
    // to 11 so that the classes keep widening. The lower tolerances follow with the sign turned.
    // The change handler is called by hand with the changed row and column.
    page->GetGrid()->SetCellValue(1, 2, 10.0, 1, 0.0, 0.0);
    page->OnClassCellChanged(1, 2);
    EXPECT_EQ(ShownClasses(page->GetGrid()), (Rows{{10, -10}, {11, -11}}));

    page->SetDlgItemText(CTUSControlSpecificationSetup::IDC_SPECIFICATION_NAME, "");
    // Messages pile up in the fixture, so they are cleared before a step whose messages are
    // counted.
    fixture.messages.clear();
    EXPECT_FALSE(page->UpdateData(TRUE)) << "a specification needs a name";
    EXPECT_EQ(fixture.messages.size(), 1u);
    page->SetDlgItemText(CTUSControlSpecificationSetup::IDC_SPECIFICATION_NAME, "Class set");
    ASSERT_TRUE(page->UpdateData(TRUE));
    ASSERT_EQ(wizard.GetSpecification()->GetClassCount(), 2);
    double upper = 0.0;
    // The specification counts classes from 0 and the grid from row 1, so class 1 is the grid's
    // second row, the one pushed to 11.
    ASSERT_TRUE(wizard.GetSpecification()->GetUpperDeviation(1, upper));
    EXPECT_DOUBLE_EQ(upper, 11.0);
}

// A tolerance still being typed when the page is left (the cell not left)
// goes into the specification with the other classes.
TEST(FurnaceClassTablePage, LeavingThePageStoresTheToleranceStillBeingTyped)
{
    struct Case
    {
        ROWCOL column;   // 2: the upper tolerance, 3: the lower
        const char* typed;
        double upper, lower;   // the second class stored (an upper tolerance gives the lower one)
    };
    // The added second class starts at 6 and -6. Typing 8 as the upper tolerance also sets the
    // lower to -8, while typing -7.5 as the lower one leaves the upper at 6.
    for (const Case& c : {Case{2, "8", 8.0, -8.0}, Case{3, "-7.5", 6.0, -7.5}}) {
        SCOPED_TRACE(c.typed);
        SSpecificationFixture fixture;
        CTUSControlSpecificationWizard wizard(nullptr, nullptr, CString());
        ShowSpecificationWizard(wizard);
        auto* page = dynamic_cast<CTUSControlSpecificationSetup*>(wizard.GetPage(0));
        ASSERT_NE(page, nullptr);
        page->OnAddClass();
        page->SetDlgItemText(CTUSControlSpecificationSetup::IDC_SPECIFICATION_NAME, "Class set");
        // The text stays in the open cell editor, so UpdateData itself has to take it over before
        // it stores the classes.
        grid_typing::TypeIntoCell(*page->GetGrid(), 2, c.column, c.typed);
        ASSERT_TRUE(page->UpdateData(TRUE));
        CFurnaceClassSpecification* stored = wizard.GetSpecification();
        ASSERT_EQ(stored->GetClassCount(), 2);
        double upper = 0.0, lower = 0.0;
        ASSERT_TRUE(stored->GetUpperDeviation(1, upper));
        ASSERT_TRUE(stored->GetLowerDeviation(1, lower));
        EXPECT_DOUBLE_EQ(upper, c.upper);
        EXPECT_DOUBLE_EQ(lower, c.lower);
    }

    // A tolerance out of its cell's range is told and keeps the page, as
    // leaving the cell would: nothing is stored.
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    SSpecificationFixture fixture;
    CTUSControlSpecificationWizard wizard(nullptr, nullptr, CString());
    ShowSpecificationWizard(wizard);
    auto* page = dynamic_cast<CTUSControlSpecificationSetup*>(wizard.GetPage(0));
    ASSERT_NE(page, nullptr);
    page->OnAddClass();
    page->SetDlgItemText(CTUSControlSpecificationSetup::IDC_SPECIFICATION_NAME, "Class set");
    // Taken before the bad entry, so the last check shows that the refused page left the stored
    // classes alone.
    const int before = wizard.GetSpecification()->GetClassCount();
    // An upper tolerance may not be negative, so -5 falls outside the cell's range.
    grid_typing::TypeIntoCell(*page->GetGrid(), 2, 2, "-5");
    fixture.messages.clear();
    EXPECT_FALSE(page->UpdateData(TRUE));
    ASSERT_EQ(fixture.messages.size(), 1u);
    // Only a word of the text is looked for, so the test does not depend on the limits or how they
    // are formatted.
    EXPECT_NE(fixture.messages[0].find("between"), std::string::npos) << fixture.messages[0];
    EXPECT_EQ(wizard.GetSpecification()->GetClassCount(), before);
}

TEST(TUSControlSpecificationSave, NamesAreCheckedAndOnlyAnotherFileIsAskedAbout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SSpecificationFixture fixture;
    const std::string dir = folder.path().toStdString();
    CFurnaceClassSpecification other;
    other.m_strName = "Other";
    // AddClass takes the lower deviation first, the reverse of the grid's column order.
    other.AddClass(-3, 3);
    ASSERT_EQ(SaveFurnaceClassSpecification(&other, CString((dir + "/Other.fcs").c_str())), 1);

    auto* own = new CFurnaceClassSpecification;
    own->m_strName = "Mine";
    own->AddClass(-2, 2);
    const CString ownPath((dir + "/Mine.fcs").c_str());
    ASSERT_EQ(SaveFurnaceClassSpecification(own, ownPath), 1);
    own->m_strFilePath = ownPath;
    CTUSControlSpecificationWizard wizard(nullptr, own, ownPath);
    ShowSpecificationWizard(wizard);
    auto* save = dynamic_cast<CTUSControlSpecificationSave*>(wizard.GetPage(1));
    ASSERT_NE(save, nullptr);
    save->EnsureInitialised();
    save->OnActivatePage(TRUE, TRUE);
    // The box offers the bare title, without folder or extension.
    EXPECT_EQ(std::string(save->GetDlgItemText(CTUSControlSpecificationSave::IDC_FILE_NAME).GetString()), "Mine");

    // One name typed on the file page, the result IsPageComplete should give (1 accepted, 0
    // refused) and the number of messages it should raise.
    struct SNameCase
    {
        const char* typed;
        int complete;
        size_t messages;
    };
    const SNameCase cases[] = {
        {"   ", 0, 1},        // only spaces
        {"What?", 0, 1},      // not a file title
        {"Mine", 1, 0},       // its own file: overwritten without asking
        {"Mine.txt", 1, 0},   // a typed extension is replaced
    };
    for (const SNameCase& c : cases) {
        fixture.messages.clear();
        save->SetDlgItemText(CTUSControlSpecificationSave::IDC_FILE_NAME, c.typed);
        EXPECT_EQ(save->IsPageComplete(TRUE), c.complete) << c.typed;
        EXPECT_EQ(fixture.messages.size(), c.messages) << c.typed;
    }
    // The name typed as Mine.txt was accepted, yet no file with that extension may appear beside
    // Mine.fcs.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/Mine.txt")));

    fixture.messages.clear();
    // From here each question is answered No, so the page must refuse the name and leave the file
    // as it is.
    fixture.answer = IDNO;
    save->SetDlgItemText(CTUSControlSpecificationSave::IDC_FILE_NAME, "Other");
    EXPECT_EQ(save->IsPageComplete(TRUE), 0) << "another specification's file is asked about";
    EXPECT_EQ(fixture.messages.size(), 1u);
    // Read back from disk into a fresh object, as only the file's content proves that it was not
    // overwritten.
    CFurnaceClassSpecification reread;
    ASSERT_EQ(LoadFurnaceClassSpecification(&reread, CString((dir + "/Other.fcs").c_str()), 0), 1);
    EXPECT_EQ(std::string(reread.GetName().GetString()), "Other") << "No keeps the other file";
}

// A folder too long for its text is shown shortened, whole in the tooltip.
TEST(TUSControlSpecificationSave, ALongFolderIsShortenedAndWholeInItsTooltip)
{
    SSpecificationFixture fixture;
    std::string folder = "/surveys";
    // Thirty parts of 18 or 19 characters after the 8 of the start give 568, far more than the
    // label can show. The folder need not exist, as the test never saves.
    for (int i = 0; i < 30; ++i)
        folder += "/furnace-records-" + std::to_string(i);
    const CString path((folder + "/Mine.fcs").c_str());
    CTUSControlSpecificationWizard wizard(nullptr, nullptr, path);
    ShowSpecificationWizard(wizard);
    auto* save = dynamic_cast<CTUSControlSpecificationSave*>(wizard.GetPage(1));
    ASSERT_NE(save, nullptr);
    save->EnsureInitialised();
    save->OnActivatePage(TRUE, TRUE);
    QWidget* shown = save->GetDlgItem(CTUSControlSpecificationSave::IDC_FOLDER);
    ASSERT_NE(shown, nullptr);
    const std::string text = save->GetDlgItemText(CTUSControlSpecificationSave::IDC_FOLDER).GetString();
    // Compared by character count: the label must hold less text than the full folder, not merely
    // be clipped when painted.
    EXPECT_LT(text.size(), save->GetFolder().GetLength()) << text;
    CString tip;
    save->GetToolTipText(shown, tip);
    EXPECT_EQ(std::string(tip.GetString()), std::string(save->GetFolder().GetString()));
}

TEST(TUSControlSpecificationSave, AFileThatCannotBeWrittenKeepsThePageOpen)
{
    SSpecificationFixture fixture;
    auto* specification = new CFurnaceClassSpecification;
    specification->m_strName = "Lost";
    specification->AddClass(-3, 3);
    // The parent folders do not exist, so writing the file fails although its name is valid.
    CTUSControlSpecificationWizard wizard(nullptr, specification, CString("/nonexistent-folder/sub/Lost.fcs"));
    ShowSpecificationWizard(wizard);
    auto* save = dynamic_cast<CTUSControlSpecificationSave*>(wizard.GetPage(1));
    ASSERT_NE(save, nullptr);
    save->EnsureInitialised();
    save->OnActivatePage(TRUE, TRUE);
    fixture.messages.clear();
    EXPECT_EQ(save->IsPageComplete(TRUE), 0) << "the wizard stays on the page";
    // A failed save must not cost the user the class table; the wizard still holds its one class.
    EXPECT_EQ(wizard.GetSpecification()->GetClassCount(), 1) << "the classes typed are kept";
}

} // namespace
} // namespace tus_control_specification_wizard_test
