#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/raise_comms_event.h"
#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/prediction/board/component_definition.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/prediction/ui/g_pcb_utils.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "platform/scene3d/scene3d.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/prediction/ui/pcb_setup_wizard.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_pages.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_profile_page.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_oven_pages.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_probes_page.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_result_pages.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/model/process/probe_map_entry.h"
#include <QCheckBox>
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/setup/ui/product/product_picture_page.h"
#include "kalvix/setup/ui/product/product_probe_map_page.h"
#include "grid/grid.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace pcb_setup_wizard_test {

using kalvix::wizard::test::RunPosted;

const char* const kSampleBoard = KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn";

// A link with no logger behind it. The wizard makes no pages when its link is null, so tests that
// need pages but no device pass this one.
class CQuietComms : public ICommsLink
{
public:
    ILoggerLink* GetLogger() override { return nullptr; }
    // No handler is stored, so the matching unregister has nothing to undo.
    int RegisterEventHandler(EventHandler, int) override { return -1; }
    void UnregisterEventHandler(int) override {}
};

class PcbSetupWizardTest : public kalvix::wizard::test::CWizardFixture
{
protected:
    // Short words replace the real message texts, so a test can tell by exact comparison which
    // message was shown.
    PcbSetupWizardTest()
        : strings({{864, "empty name"},
                   {1182, "bad name"},
                   {513, "replace?"},
                   {2615, "thickness range"},
                   {2614, "thickness unreadable"},
                   {2616, "height range"}})
    {
        // Paths in these tests are built from this folder, so a failure to create it is reported
        // before anything else goes wrong.
        EXPECT_TRUE(folder.isValid());
    }

    // A wizard on screen at its first page.
    void Start(CPcbSetupWizardDlg& wizard)
    {
        // Set before the wizard initialises. The finished wizard writes this component list, and
        // the path keeps it in the temporary folder, where the IDF test looks for it.
        wizard.SetKnownComponentsPath(kalvix::ui::ToCString(folder.filePath("Components.txt")));
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    int Answer(const char* text, int answer)
    {
        boxes.push_back(text);
        return answer;
    }

    CScopedStringTable strings;
    QTemporaryDir folder;
    CQuietComms comms;
    CGlobalDebugOptions debug;
    std::vector<std::string> boxes;
    // Read when a box opens, not when the handler is built, so a test can change the answer
    // midway. The default IDNO refuses to replace a file.
    int boxAnswer = IDNO;
    // Declared after the list and the answer it uses, and therefore destroyed before them.
    kalvix::ui::CScopedMessageBoxHandler handler{
        [this](const kalvix::ui::SMessageBoxRequest& r) { return Answer(r.text, boxAnswer); }};
};

TEST(PcbNodePitch, DeveloperPitchBecomesAMultipleOfFourMillimetres)
{
    // Values below 4 are raised to 4 and others go up to the next multiple: 5 gives 8, 8 stays 8,
    // 9 gives 12. A fraction alone does not push the pitch on: 12.5 gives 12, not 16.
    const struct
    {
        double option;
        int pitch;
    } cases[] = {{0.5, 4}, {1, 4}, {2, 4}, {3.9, 4}, {4, 4}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 12}, {12.5, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(PcbNodePitchFromOption(c.option), c.pitch) << c.option;
    // The same rule holds through the options object: a pitch set to 0.2 is read back as 4.0.
    CGlobalDebugOptions debug;
    debug.SetThermalNodePitch(0.2);
    EXPECT_DOUBLE_EQ(debug.GetNodePitch(), 4.0);
}

TEST_F(PcbSetupWizardTest, ANewBoardGetsSixProbesAndItsGridFromItsDimensions)
{
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, nullptr, &debug);
    wizard.InitProduct();
    CNodedPcb* board = wizard.GetNodedPcb();
    ASSERT_NE(board, nullptr);
    // Without global options there is no default probe count to read, and the board falls back to
    // six probes.
    EXPECT_EQ(board->GetProbeMapEntryCount(), 6);   // no global options
    EXPECT_DOUBLE_EQ(board->GetLength().GetMillimeters(), 100.0);
    EXPECT_EQ(board->IsNodeModelEnabled(), 1);

    // The length stays at the default 100 mm. With 4 mm cells the grid has one node more than
    // cells along each side: 100 / 4 + 1 = 26 rows and 60 / 4 + 1 = 16 columns.
    board->SetWidth(CMillimeters(60.0, kLengthMillimeters));
    debug.SetThermalNodePitch(4.0);
    ASSERT_EQ(wizard.BuildNodeModelFromDimensions(), 1);
    int rows = 0, columns = 0;
    board->GetNodeHolder()->GetGridSize(rows, columns);
    EXPECT_EQ(rows, 26);
    EXPECT_EQ(columns, 16);
    ASSERT_NE(board->GetPcb(), nullptr);

    // A pitch of 5 is raised to 8 mm, and a part cell at the edge is dropped: 100 / 8 = 12.5 gives
    // 12 + 1 = 13 rows, 60 / 8 = 7.5 gives 7 + 1 = 8 columns. Building again replaces the earlier
    // 26 by 16 grid.
    debug.SetThermalNodePitch(5.0);
    ASSERT_EQ(wizard.BuildNodeModelFromDimensions(), 1);
    CMillimetersSize cell;
    board->GetNodeHolder()->GetCellSize(cell);
    EXPECT_DOUBLE_EQ(cell.GetWidth(), 8.0);
    board->GetNodeHolder()->GetGridSize(rows, columns);
    EXPECT_EQ(rows, 13);
    EXPECT_EQ(columns, 8);
}

TEST_F(PcbSetupWizardTest, WithoutCommunicationsTheWizardHasNoPages)
{
    // The first argument is the communications link. With null there, CreatePages reports 0 and
    // leaves the wizard empty instead of half built.
    CPcbSetupWizardDlg wizard(nullptr, nullptr, CString(), nullptr, nullptr, &debug);
    EXPECT_EQ(wizard.CreatePages(), 0);
    EXPECT_EQ(wizard.GetPageCount(), 0);
}

TEST_F(PcbSetupWizardTest, AnEditedBoardWithItsModelStartsAtTheDefinitionElseAtTheSourceChoice)
{
    {
        CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, nullptr, &debug);
        Start(wizard);
        EXPECT_EQ(wizard.GetShownPage(), wizard.GetUseIdfPage());
    }
    // The import runs on the board before any wizard exists, so the wizard receives it as a
    // finished model, as it would an edited product.
    auto withModel = std::make_unique<CNodedPcb>();
    ASSERT_EQ(ImportIdfIntoNodedPcb(withModel.get(), kSampleBoard, 4.0, 0, 0, 0.0, 0), 1);
    {
        // release() gives up the test's hold on the board. Neither this board nor the plain one
        // below is deleted here, so both are the wizard's to look after.
        CPcbSetupWizardDlg wizard(&comms, withModel.release(), CString("/boards/edited.prd"), nullptr, nullptr, &debug);
        Start(wizard);
        EXPECT_EQ(wizard.GetShownPage(), wizard.GetDefinePage());
    }
    {
        // A file path alone does not make the wizard skip the choice: this board has a path but no
        // imported model and starts at the first page.
        CPcbSetupWizardDlg wizard(&comms, new CNodedPcb, CString("/boards/plain.prd"), nullptr, nullptr, &debug);
        Start(wizard);
        EXPECT_EQ(wizard.GetShownPage(), wizard.GetUseIdfPage());
    }
}

TEST_F(PcbSetupWizardTest, TheIdfRoadImportsDefinesAndSavesTheBoard)
{
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, nullptr, &debug);
    Start(wizard);
    // The choice page moves on at once and has neither Next nor Finish.
    EXPECT_FALSE(wizard.IsButtonShown(CWizard::NextButton));
    EXPECT_FALSE(wizard.IsButtonShown(CWizard::FinishButton));
    // Button 1512 is the choice for an IDF file; the profile page's road is taken with 1514 in the
    // logger test.
    wizard.GetUseIdfPage()->GetDlgItemAs<QPushButton>(1512)->click();
    RunPosted();
    CPcbSetupWizardIDFFilenameDlg* idf = wizard.GetIdfFilePage();
    ASSERT_EQ(wizard.GetShownPage(), idf);
    EXPECT_EQ(wizard.IsUsingIdf(), 1);
    // Next stays off until an import has succeeded, so the definition page is not reached without
    // a board.
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    ASSERT_EQ(idf->ImportFile(kSampleBoard), 1);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    // Kept for the rest of the test: the later checks read the outline and the definitions from
    // this same object after the pages have edited it.
    CPcb* pcb = wizard.GetNodedPcb()->GetPcb();
    ASSERT_NE(pcb, nullptr);
    ASSERT_GT(pcb->GetComponentDefinitionCount(), 0);

    wizard.GetButton(CWizard::NextButton)->click();
    RunPosted();
    CPcbSetupWizardDefinePcbDlg* define = wizard.GetDefinePage();
    ASSERT_EQ(wizard.GetShownPage(), define);
    // The definition page with the frame's buttons fits the frame's
    // largest client height.
    EXPECT_LE(wizard.height(), kPcbWizardMaximumClientHeight);
    EXPECT_LE(wizard.GetButton(CWizard::NextButton)->geometry().bottom(), wizard.height());
    EXPECT_LE(define->geometry().bottom(), wizard.GetButton(CWizard::NextButton)->y());
    // Definition names and grid rows go together with an offset of one, because row 0 holds the
    // headings: names[0] stands in row 1. Column 2 holds the height.
    const QStringList& names = define->GetDefinitionNames();
    ASSERT_EQ(static_cast<int>(define->GetGrid()->GetRowCount()), names.size());
    // A sorted copy is compared with the list itself, so the check holds whatever definitions the
    // sample board contains.
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    // The headings have two lines.
    EXPECT_EQ(define->GetGrid()->GetRowHeight(ROWCOL{0}), 2 * define->GetGrid()->GetRowHeight(ROWCOL{1}));

    // A row picked highlights its definition on the board.
    define->SelectDefinitionRow(1);
    EXPECT_FALSE(define->GetBoardWindow()->GetHighlightText().IsEmpty());
    // Thickness outside 0.1 to 10 mm keeps the page.
    define->GetThicknessEdit()->setText("0.05");
    // With 0.05 mm in the thickness field, Next must leave the page up and show the range message.
    wizard.GetButton(CWizard::NextButton)->click();
    RunPosted();
    EXPECT_EQ(wizard.GetShownPage(), define);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "thickness range");
    define->GetThicknessEdit()->setText("1.6");

    // Heights typed in the grid reach the definitions.
    define->GetGrid()->SetValueRange(CGXRange(1, 2), CString("2.5"));
    // Row 1 now has a valid height and row 2 one that is too large. A single bad row is enough to
    // hold the page.
    define->GetGrid()->SetValueRange(CGXRange(2, 2), CString("121"));
    // Emptied so that the message found below belongs to this press of Next and not to the
    // thickness check before it.
    boxes.clear();
    wizard.GetButton(CWizard::NextButton)->click();
    RunPosted();
    EXPECT_EQ(wizard.GetShownPage(), define);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "height range");
    define->GetGrid()->SetValueRange(CGXRange(2, 2), CString("1.2"));
    wizard.GetButton(CWizard::NextButton)->click();
    RunPosted();
    // The probes are placed on the imported board, then it is saved.
    ASSERT_EQ(wizard.GetShownPage(), wizard.GetIdfProbeMapPage());
    // The wizard returns a pointer to the page base class. The cast proves that the probe map page
    // is the one shown and gives access to its view.
    auto* probeMap = dynamic_cast<CProductSetupWizardProbeMapDlg*>(wizard.GetShownPage());
    ASSERT_NE(probeMap, nullptr);
    EXPECT_EQ(probeMap->GetView(), CProductSetupWizardProbeMapDlg::kBoardView);
    // A choice is an index into the page's list of successors. On the IDF road that list holds the
    // save page alone, so 0 is the one possible answer.
    EXPECT_EQ(probeMap->GetNextChoice(), 0);
    EXPECT_EQ(wizard.GetVekfile(), nullptr) << "the IDF road measures nothing";
    wizard.GetButton(CWizard::NextButton)->click();
    RunPosted();
    CPcbSetupWizardSaveDlg* save = wizard.GetSavePage();
    ASSERT_EQ(wizard.GetShownPage(), save);
    CMillimeters thickness;
    // The first value, 0.05, was refused; 1.6 is what should have arrived in the board outline.
    ASSERT_TRUE(pcb->GetBoardOutline()->GetThickness(thickness));
    EXPECT_NEAR(thickness.GetMillimeters(), 1.6, 1e-9);
    bool found = false;
    // The argument 0 starts the walk over the definitions and 1 continues it. The position is
    // therefore kept by the board, and a second walk started inside the loop would disturb this
    // one.
    for (CComponentDefinition* d = pcb->GetNextComponentDefinition(0); d; d = pcb->GetNextComponentDefinition(1)) {
        CString name;
        if (d->GetName(name) && kalvix::ui::ToQString(name) == names[0]) {
            EXPECT_NEAR(d->GetHeightMm(), 2.5, 1e-9);
            // Without this flag the test would pass unnoticed if no definition had the name in row
            // 1.
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // The probes, all at the origin, were placed apart on the board.
    EXPECT_EQ(wizard.GetNodedPcb()->GetProbesShareOneNode(), 0);
    // Calling it again moves nothing and returns 0, so probes that already have their places are
    // not shifted.
    EXPECT_EQ(wizard.PlaceUnplacedProbes(), 0);   // placed once only
    // The proposed name is the IDF file's title.
    EXPECT_EQ(save->GetNameEdit()->text(), QStringLiteral("sample_board"));

    // Names refused, then an existing other file asked about.
    save->SetFolder(kalvix::ui::ToCString(folder.path()));
    // A name of blanks counts as empty. In x.y.prd a dot remains once the ending is taken off,
    // which is refused, while taken.prd further down gets past the name check. The bar in a|b is
    // refused as well.
    const struct
    {
        const char* name;
        const char* message;
    } refused[] = {{"   ", "empty name"}, {"x.y.prd", "bad name"}, {"a|b", "bad name"}};
    for (const auto& r : refused) {
        boxes.clear();
        save->GetNameEdit()->setText(r.name);
        // The page is asked directly, without the Next or Finish button, so the return value and
        // the number of messages can be checked for one name at a time.
        EXPECT_EQ(save->IsPageComplete(TRUE), 0) << r.name;
        ASSERT_EQ(boxes.size(), 1u) << r.name;
        EXPECT_EQ(boxes[0], r.message);
    }
    // The file is given known contents so that the test can tell a file left alone from one
    // written again.
    QFile other(folder.filePath("taken.prd"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("old");
    other.close();
    boxes.clear();
    save->GetNameEdit()->setText("taken.prd");
    // Already the default, but spelled out here because the outcome depends on it: answering no
    // must keep the page and the old file.
    boxAnswer = IDNO;
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"replace?"});
    QFile kept(folder.filePath("taken.prd"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));

    // Finish saves the board, which reads back with its heights.
    boxes.clear();
    save->GetNameEdit()->setText("My Board");
    // No file of this name exists yet, so finishing asks nothing. The name was typed without an
    // ending, and the saved file gets .prd added.
    wizard.GetButton(CWizard::FinishButton)->click();
    RunPosted();
    EXPECT_TRUE(boxes.empty());
    const QString saved = folder.filePath("My Board.prd");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(kalvix::ui::ToQString(wizard.GetProduct()->GetFilePath()), saved);
    EXPECT_TRUE(QFile::exists(folder.filePath("Components.txt")));
    // A fresh board is loaded from the saved file, so the comparison tests what is on disk and not
    // what the wizard still holds in memory.
    CNodedPcb reread;
    ASSERT_EQ(LoadNodedPcbFile(&reread, kalvix::ui::ToCString(saved)), 1);
    ASSERT_NE(reread.GetPcb(), nullptr);
    EXPECT_EQ(reread.GetPcb()->GetComponentDefinitionCount(), pcb->GetComponentDefinitionCount());
}

// Under a comma-decimal desktop the definition page shows the board's
// thickness and the components' heights with the comma, in the user's length
// unit, and takes typed commas back.
TEST_F(PcbSetupWizardTest, TheDefinitionPageWritesAndReadsLengthsWithTheUsersDecimalSeparator)
{
    // With the dot as thousands separator, a text using a dot for decimals would not be right in
    // this locale, so the pages have to use the formatter in both directions.
    CLocaleSettings locale;
    locale.decimalSeparator = ',';
    locale.thousandsSeparator = '.';
    CUnitsFormatter units;
    units.LoadLocaleSettings(locale);
    CFakeAppServices services;
    services.unitsFormatter = &units;
    // Unit 0 takes the number as millimetres: 1,7 is 1.7 mm. Unit 3 has a factor of 25.4: 0,0625
    // becomes 0.0625 * 25.4 = 1.5875 mm and 0,1 becomes 2.54 mm.
    const struct
    {
        int lengthUnit;
        int decimals;
        const char* typedThickness;
        double thicknessMm;
        const char* typedHeight;
        double heightMm;
    } cases[] = {{0, 1, "1,7", 1.7, "2,5", 2.5}, {3, 4, "0,0625", 1.5875, "0,1", 2.54}};
    for (const auto& c : cases) {
        units.SetLengthUnit(c.lengthUnit);
        // A new wizard for each unit, because the first pass changes the board's thickness and a
        // height.
        CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, nullptr, &debug);
        Start(wizard);
        wizard.GetUseIdfPage()->GetDlgItemAs<QPushButton>(1512)->click();
        RunPosted();
        ASSERT_EQ(wizard.GetIdfFilePage()->ImportFile(kSampleBoard), 1);
        CPcb* pcb = wizard.GetNodedPcb()->GetPcb();
        ASSERT_NE(pcb, nullptr);
        // Read before the page opens and again after Next; in between, the outline's value is what
        // the field must show.
        CMillimeters thickness;
        ASSERT_TRUE(pcb->GetBoardOutline()->GetThickness(thickness));
        wizard.GetButton(CWizard::NextButton)->click();
        RunPosted();
        CPcbSetupWizardDefinePcbDlg* define = wizard.GetDefinePage();
        ASSERT_EQ(wizard.GetShownPage(), define);

        // Builds the expected text independently of the formatter under test: convert the length,
        // print it with the unit's decimals, then turn the dot into a comma. 1.6 mm in unit 0
        // becomes 1,6.
        const auto withComma = [&c](double mm) {
            char text[32];
            std::snprintf(text, sizeof text, "%.*f", c.decimals, MillimetersToLengthUnit(mm, c.lengthUnit));
            return QString::fromLatin1(text).replace('.', ',');
        };
        EXPECT_EQ(define->GetThicknessEdit()->text(), withComma(thickness.GetMillimeters())) << c.lengthUnit;
        const QStringList& names = define->GetDefinitionNames();
        ASSERT_FALSE(names.isEmpty());
        // The walk over the definitions begins again for each row, as the argument 0 requests,
        // until the definition with the row's name turns up.
        for (int r = 0; r < names.size(); ++r)
            for (CComponentDefinition* d = pcb->GetNextComponentDefinition(0); d;
                 d = pcb->GetNextComponentDefinition(1)) {
                CString name;
                if (d->GetName(name) && kalvix::ui::ToQString(name) == names[r]) {
                    // Row r of the names is grid row r + 1, below the headings.
                    EXPECT_EQ(kalvix::ui::ToQString(define->GetGrid()->GetValueRowCol(static_cast<ROWCOL>(r + 1), 2)),
                              withComma(d->GetHeightMm()))
                        << c.lengthUnit << " " << names[r].toStdString();
                }
            }

        define->GetThicknessEdit()->setText(c.typedThickness);
        define->GetGrid()->SetValueRange(CGXRange(1, 2), CString(c.typedHeight));
        // An empty list after Next then means that both typed commas were accepted without a
        // message.
        boxes.clear();
        wizard.GetButton(CWizard::NextButton)->click();
        RunPosted();
        EXPECT_TRUE(boxes.empty()) << c.lengthUnit;
        EXPECT_EQ(wizard.GetShownPage(), wizard.GetIdfProbeMapPage()) << c.lengthUnit;
        ASSERT_TRUE(pcb->GetBoardOutline()->GetThickness(thickness));
        EXPECT_NEAR(thickness.GetMillimeters(), c.thicknessMm, 1e-9) << c.lengthUnit;
        // The height was typed in grid row 1, so it belongs to names[0] and must come back in
        // millimetres whatever unit it was typed in.
        for (CComponentDefinition* d = pcb->GetNextComponentDefinition(0); d; d = pcb->GetNextComponentDefinition(1)) {
            CString name;
            if (d->GetName(name) && kalvix::ui::ToQString(name) == names[0]) {
                EXPECT_NEAR(d->GetHeightMm(), c.heightMm, 1e-9) << c.lengthUnit;
            }
        }
    }
}

// On the definition page a component clicked in the 3-D view is picked:
// its definition's row becomes current and Delete removes that one
// placement; a height typed into a row reaches its definition at once.
TEST_F(PcbSetupWizardTest, AComponentPickedInTheViewIsDeletedAloneAndHeightsAreKeptAsTyped)
{
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, nullptr, &debug);
    Start(wizard);
    wizard.GetUseIdfPage()->GetDlgItemAs<QPushButton>(1512)->click();
    RunPosted();
    ASSERT_EQ(wizard.GetIdfFilePage()->ImportFile(kSampleBoard), 1);
    wizard.GetButton(CWizard::NextButton)->click();
    RunPosted();
    CPcbSetupWizardDefinePcbDlg* define = wizard.GetDefinePage();
    ASSERT_EQ(wizard.GetShownPage(), define);
    CGNodedPcbWindow* view = define->GetBoardWindow();
    EXPECT_EQ(view->GetShowGrid(), 0) << "the node grid is not drawn";
    EXPECT_EQ(view->IsPickMode(), 1);
    CPcb* pcb = wizard.GetNodedPcb()->GetPcb();
    ASSERT_NE(pcb, nullptr);

    // The first placement the view shows where a click reaches it.
    view->resize(400, 300);
    // A point outside the view and an index of -1 stand for nothing found yet. The index also ends
    // all three loops, because they run only while it is negative.
    QPoint at(-1, -1);
    int picked = -1;
    // Goes through the placements in board order. Where a placement cannot be picked at any tried
    // point, the next one is tried.
    for (int i = 0; i < pcb->GetComponentPlacementCount() && picked < 0; ++i) {
        CString partNumber, refDes;
        pcb->GetComponentPlacement(i)->GetPartNumber(partNumber);
        pcb->GetComponentPlacement(i)->GetRefDes(refDes);
        // Placements are recognised in the scene by their node name: the word Comp, a blank, then
        // part number and reference joined by CGPCBUtils.
        const std::string node = "Comp " + std::string(CGPCBUtils::JoinName(partNumber, refDes).GetString());
        // Steps of three pixels keep the search short. On a view of 400 by 300 that is at most 134
        // * 100 = 13400 picks for a placement.
        for (int y = 0; y < view->height() && picked < 0; y += 3)
            for (int x = 0; x < view->width() && picked < 0; x += 3) {
                // The pick uses the view's present size, the same size the mouse event below is
                // interpreted in, so a hit here can be repeated by a click at the same point.
                const SScene3DPick pick = view->GetScene()->Pick(x, y, view->width(), view->height());
                if (pick.hit && std::string(view->GetScene()->GetNodeName(pick.node)) == node) {
                    at = QPoint(x, y);
                    picked = i;
                }
            }
    }
    // Without a hit the index would be -1 and the calls that follow would use it.
    ASSERT_GE(picked, 0) << "no placement in sight";
    CString refDes;
    pcb->GetComponentPlacement(picked)->GetRefDes(refDes);
    // Name and reference are noted before the deletion. Afterwards the index belongs to another
    // placement or to none.
    const CString definition = PlacementDefinitionName(pcb, picked);
    const int before = pcb->GetComponentPlacementCount();
    // Counts the placements that share the picked one's definition. After the deletion the count
    // has to be lower by exactly one, which tells this deletion from one that removes the whole
    // definition.
    int ofDefinition = 0;
    for (int i = 0; i < before; ++i)
        ofDefinition += PlacementDefinitionName(pcb, i) == definition ? 1 : 0;

    // Press and release happen at the same point, which makes a click and not a drag. On the
    // release the state of held buttons is already empty, as Qt reports it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    EXPECT_EQ(define->GetPickedPlacement(), picked);
    // Grid rows start at 1 below the headings, so row - 1 indexes the name list.
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(define->GetGrid()->GetCurrentCell(row, col));
    EXPECT_EQ(define->GetDefinitionNames().value(static_cast<int>(row) - 1), kalvix::ui::ToQString(definition));

    // Delete pressed in the view goes through its static to the page.
    ASSERT_EQ(view->parentWidget(), define->GetBoardPlaceholder());
    // Sent to the view and not to the page, because the view is where the user has just clicked.
    // Qt passes a key event that a widget ignores on to its parent.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &del);
    EXPECT_EQ(pcb->GetComponentPlacementCount(), before - 1) << "only the picked placement";
    int remaining = 0;
    for (int i = 0; i < pcb->GetComponentPlacementCount(); ++i) {
        CString other;
        pcb->GetComponentPlacement(i)->GetRefDes(other);
        // The count alone would also fit if a different placement had gone, so the picked
        // reference must be missing from the rest.
        EXPECT_NE(other, refDes);
        remaining += PlacementDefinitionName(pcb, i) == definition ? 1 : 0;
    }
    EXPECT_EQ(remaining, ofDefinition - 1);
    // The pick is dropped with the placement. A kept index would point at whichever placement
    // moved into its position.
    EXPECT_EQ(define->GetPickedPlacement(), -1);

    // A height typed is the definition's before the page is left.
    CGXGrid* grid = define->GetGrid();
    ASSERT_TRUE(grid->SetCurrentCell(1, 2));
    // The cell is emptied first, so that the typed characters make up the whole height and are not
    // added to the old one.
    grid->SetValueRange(CGXRange(1, 2), CString(""));
    grid->SetCurrentCell(1, 2);
    // Characters go in one by one as WM_CHAR, the way typing does, instead of through
    // SetValueRange, so the grid's own editing is tested.
    for (char ch : std::string("3.5"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    // Moving to column 3 ends the edit. The wizard's Next button is not pressed, so the height
    // must reach the definition through the grid alone.
    grid->SetCurrentCell(1, 3);
    bool found = false;
    for (CComponentDefinition* d = pcb->GetNextComponentDefinition(0); d; d = pcb->GetNextComponentDefinition(1)) {
        CString name;
        if (d->GetName(name) && kalvix::ui::ToQString(name) == define->GetDefinitionNames().value(0)) {
            EXPECT_NEAR(d->GetHeightMm(), 3.5, 1e-9);
            found = true;
        }
    }
    EXPECT_TRUE(found);

    // The enlarged view opens over the wizard on the page's board.
    int enlarged = 0;
    // Answers a modal dialog with IDOK instead of running it, which would block the test. The
    // counter rises only for a previewer whose content is the board window, so another dialog
    // leaves it at 0.
    kalvix::ui::CScopedModalLoopHandler loop([&enlarged](QDialog& dialog) {
        if (auto* previewer = dynamic_cast<CLargePreviewerDlg*>(&dialog))
            enlarged += previewer->GetContent() == CLargePreviewerDlg::kPcbWindow ? 1 : 0;
        return IDOK;
    });
    define->GetDlgItemAs<QPushButton>(2672)->click();
    EXPECT_EQ(enlarged, 1);
}

TEST_F(PcbSetupWizardTest, ComingBackToTheIdfPageKeepsTheBoard)
{
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, nullptr, &debug);
    Start(wizard);
    // Calls the page's handler directly, where other tests click button 1512.
    wizard.GetUseIdfPage()->OnUseIdf();
    RunPosted();
    ASSERT_EQ(wizard.GetIdfFilePage()->ImportFile(kSampleBoard), 1);
    wizard.GetButton(CWizard::NextButton)->click();
    RunPosted();
    ASSERT_EQ(wizard.GetShownPage(), wizard.GetDefinePage());
    // Going back shows the IDF page a second time. It must still count the board as loaded, or the
    // user would have to import it again to get Next enabled.
    wizard.GetButton(CWizard::BackButton)->click();
    RunPosted();
    ASSERT_EQ(wizard.GetShownPage(), wizard.GetIdfFilePage());
    EXPECT_EQ(wizard.GetIdfFilePage()->IsBoardLoaded(), 1);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
}

// Import on the IDF file page: the chosen file is checked as the wizard
// will import it (with the developer settings), a file that does not
// import is refused and asked for again, and the one taken becomes the
// product's board.
TEST_F(PcbSetupWizardTest, TheIdfImportButtonTakesOnlyABoardThatImports)
{
    // A board file without its library beside it does not import.
    const QString lonely = folder.filePath("lonely.emn");
    // Copying the board file alone separates it from its library, which is what makes this import
    // fail.
    ASSERT_TRUE(QFile::copy(kSampleBoard, lonely));
    // Set before the wizard is built. The library key checked at the end of the test shows whether
    // the setting reached the import.
    debug.SetIDFPartNumberFix(TRUE);
    CGlobalOptions options{kFamilyReflow};
    options.SetProductDir(kalvix::ui::ToCString(folder.path()));
    options.SetUseOpenGLBuffer(1);
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
    Start(wizard);
    wizard.GetUseIdfPage()->OnUseIdf();
    RunPosted();
    CPcbSetupWizardIDFFilenameDlg* idf = wizard.GetIdfFilePage();
    ASSERT_EQ(wizard.GetShownPage(), idf);
    // The board is drawn as the options ask, without the node grid.
    EXPECT_EQ(idf->GetBoardWindow()->GetSceneStyle(), 4);
    EXPECT_EQ(idf->GetBoardWindow()->GetShowGrid(), 0);

    // The chooser's script: offered holds the files in the order in which they are picked, and the
    // length of answers says how many have been handed out. The handler captures both by
    // reference, so the test can change them between clicks.
    std::vector<CString> answers;
    std::vector<CString> offered = {kalvix::ui::ToCString(lonely)};
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            // Returning false is the same as cancelling. Without it, the page would go on asking
            // after a refused file and the index would run past the list.
            if (answers.size() >= offered.size())
                return false;   // the user gives up
            answers.push_back(offered[answers.size()]);
            paths.push_back(answers.back());
            return true;
        });
    idf->GetDlgItemAs<QPushButton>(2701)->click();
    // One file was handed out and refused, then the repeated question was cancelled, so nothing is
    // loaded.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(idf->IsBoardLoaded(), 0);
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));

    // Refused first, then the board with its library is taken.
    answers.clear();
    offered.push_back(CString(kSampleBoard));
    idf->GetDlgItemAs<QPushButton>(2701)->click();
    EXPECT_EQ(answers.size(), 2u) << "the refused file is asked for again";
    ASSERT_EQ(idf->IsBoardLoaded(), 1);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    CPcb* pcb = wizard.GetNodedPcb()->GetPcb();
    ASSERT_NE(pcb, nullptr);
    ASSERT_GT(pcb->GetComponentPlacementCount(), 0);
    // The developer's part-number fix reached the import: placements are
    // keyed by their package name alone.
    CString key;
    ASSERT_TRUE(pcb->GetComponentPlacement(0)->GetLibraryKey(key));
    EXPECT_EQ(key.Find('.'), -1) << key.GetString();
}

// A board of four placements of two definitions: top, bottom, no side.
class BoardDeletions : public ::testing::Test
{
protected:
    // Positions in the board are fixed by the tables: R1 is 0, R2 is 1, U1 is 2 and U2 is 3.
    void SetUp() override
    {
        for (const char* key : {"R0805", "QFP44"}) {
            auto* definition = new CComponentDefinition;
            definition->SetName(key);
            // Definitions and placements are created with new and handed to the board; the fixture
            // keeps no pointer to them.
            pcb.AddComponentDefinition(key, definition);
        }
        // Side 1 is the top and 2 the bottom. A 0 is not a side to be stored: SetSide is skipped
        // for it, leaving the placement as it was created.
        const struct
        {
            const char* refDes;
            const char* key;
            int side;
        } placed[] = {{"R1", "R0805", 1}, {"R2", "R0805", 2}, {"U1", "QFP44", 1}, {"U2", "QFP44", 0}};
        for (const auto& p : placed) {
            auto* placement = new CComponentPlacement;
            placement->SetRefDes(p.refDes);
            placement->SetName(p.key);
            if (p.side != 0)
                placement->SetSide(p.side);
            pcb.AddComponentPlacement(placement);
            // The key can be built only after the name has been set, and it is what ties a
            // placement to its definition. Placement 0 then answers R0805 when asked for its
            // definition's name.
            placement->BuildLibraryKey(FALSE);
        }
    }
    // Gives the references in board order, so comparing the lists checks the order of the
    // remaining parts as well as which ones are left.
    std::vector<std::string> RefDeses() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < pcb.GetComponentPlacementCount(); ++i) {
            CString refDes;
            pcb.GetComponentPlacement(i)->GetRefDes(refDes);
            out.emplace_back(refDes.GetString());
        }
        return out;
    }
    CPcb pcb;
};

TEST_F(BoardDeletions, TheFarSideIsTheSideTurnedAwayAndUnsidedPartsStay)
{
    // Seen from above the bottom goes.
    EXPECT_EQ(RemoveFarSidePlacements(&pcb, 1), 1);
    // Only R2 lies on the bottom. U2 has no side and is not taken for a bottom part.
    EXPECT_EQ(RefDeses(), (std::vector<std::string>{"R1", "U1", "U2"}));
    // Seen from below the top goes.
    EXPECT_EQ(RemoveFarSidePlacements(&pcb, 0), 2);
    // Now R1 and U1, the two remaining top parts, have gone. U2 survives both directions.
    EXPECT_EQ(RefDeses(), (std::vector<std::string>{"U2"}));
}

TEST_F(BoardDeletions, DeletingADefinitionRemovesEveryPlacementOfIt)
{
    ASSERT_EQ(PlacementDefinitionName(&pcb, 0), CString("R0805"));
    EXPECT_EQ(RemovePlacementsOfDefinition(&pcb, "R0805"), 2);
    EXPECT_EQ(RefDeses(), (std::vector<std::string>{"U1", "U2"}));
    // An empty name matches nothing, although two placements are still on the board. A caller with
    // no row selected thus deletes no parts.
    EXPECT_EQ(RemovePlacementsOfDefinition(&pcb, ""), 0);
}

TEST(PcbPageDecimals, LengthUnitsGiveTheirDecimals)
{
    // The decimals grow with the size of the unit. The definition page test relies on the same
    // numbers, one decimal for unit 0 and four for unit 3.
    EXPECT_EQ(PcbPageLengthDecimals(0), 1);
    EXPECT_EQ(PcbPageLengthDecimals(1), 2);
    for (int unit : {2, 3, 4})
        EXPECT_EQ(PcbPageLengthDecimals(unit), 4);
}

// A probe with that many readings inside 10 to 450 degrees C, the rest of
// its minute at room temperature below the range's start.
CProbeResult* ProfileProbe(int number, int usable)
{
    // Returned as a raw pointer, which the callers pass straight to AddProbeResult.
    auto* probe = new CProbeResult(number);
    // Starts with 30 readings of 5.0, below the usable range, and overwrites the first ones with
    // 120, 121 and so on. ProfileProbe(1, 9) has nine readings from 120 to 128 and 21 unusable
    // ones.
    std::vector<double> values(30, 5.0);
    // The second condition keeps a count above 30 inside the vector; 30 is the most a probe can
    // have.
    for (int i = 0; i < usable && i < 30; ++i)
        values[static_cast<size_t>(i)] = 120.0 + i;
    probe->AppendSegment(values.data(), CMilliseconds(1000), CMilliseconds(0), static_cast<int>(values.size()));
    return probe;
}

TEST_F(PcbSetupWizardTest, TheProfilePageTakesARunOnlyWhenEveryProbeHasTenUsableReadings)
{
    CGlobalOptions options{kFamilyReflow};
    CFakeAppServices services;
    services.options = &options;
    SetVekfileSaveOptions(&options);
    // The save options are shared by the whole program and here point at a local object. Resetting
    // them in a destructor also covers a failed ASSERT, which returns early and would otherwise
    // leave a dangling pointer for later tests.
    struct SSaveOptionsReset
    {
        ~SSaveOptionsReset() { SetVekfileSaveOptions(nullptr); }
    } resetSaveOptions;
    const CString good = kalvix::ui::ToCString(folder.filePath("good.vek"));
    const CString shortRun = kalvix::ui::ToCString(folder.filePath("short.vek"));
    // Ten readings on the first probe are exactly enough, so this run tests the limit from the
    // accepted side.
    CVekfile run;
    run.AddProbeResult(ProfileProbe(1, 10));
    run.AddProbeResult(ProfileProbe(2, 25));
    run.SetFilename(good);
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    // One probe has 30 readings and the other nine. A good probe does not make up for a short one,
    // so the whole run is refused.
    CVekfile nine;
    nine.AddProbeResult(ProfileProbe(1, 30));
    nine.AddProbeResult(ProfileProbe(2, 9));
    nine.SetFilename(shortRun);
    ASSERT_EQ(SaveVekfile(&nine, 0, 0, 12, nullptr), 1);
    CScopedStringTable texts({{2088, "unusable profile"}});

    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
    // The page works on the wizard's product, so the product has to exist before the page is
    // built.
    wizard.InitProduct();
    {
        // No current run: measuring is proposed and browsing is off until
        // an existing run is chosen.
        CPcbSetupWizardSelectProfileDlg page(&wizard);
        EXPECT_TRUE(page.GetMeasureButton()->isChecked());
        EXPECT_FALSE(page.GetBrowseButton()->isEnabled());
        page.GetExistingButton()->setChecked(true);
        EXPECT_TRUE(page.GetBrowseButton()->isEnabled());
        // A refused run gives a null pointer and one message, and leaves the page without a
        // choice, as the check below confirms.
        EXPECT_EQ(page.LoadProfileRun(shortRun), nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "unusable profile");
        // Nothing chosen: the page stays.
        EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    }
    // The document's run is proposed and taken as it is.
    services.currentRun = &run;
    // Run and path are both set before the second page is built, because that page proposes them
    // as soon as it exists.
    services.currentRunPath = good;
    CPcbSetupWizardSelectProfileDlg page(&wizard);
    EXPECT_EQ(page.GetProfilePath(), good);
    page.GetExistingButton()->setChecked(true);
    ASSERT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard.IsUsingExistingProfile(), 1);
    ASSERT_NE(wizard.GetProfileRun(), nullptr);
    EXPECT_EQ(wizard.GetProfilePath(), good);
    // The probe map now follows the run, which has two probes, instead of the default count.
    EXPECT_EQ(wizard.GetProduct()->GetProbeMapEntryCount(), 2);
    // Measuring after all drops the run and brings the default probes back.
    page.GetMeasureButton()->setChecked(true);
    // The page can be completed again with the other choice. The second answer has to undo the
    // first one: no run is held and the probe count comes from the options.
    ASSERT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard.IsUsingExistingProfile(), 0);
    EXPECT_EQ(wizard.GetProfileRun(), nullptr);
    EXPECT_EQ(wizard.GetProduct()->GetProbeMapEntryCount(), options.GetDefaultNumberOfProbes());
}

// A fixed product folder lists its product files on the save page in place
// of browsing, and one picked gives its name and folder; a board made from
// a run is proposed under the run's title.
TEST_F(PcbSetupWizardTest, TheSavePageOffersTheFixedFoldersProductsAndNamesABoardAfterItsRun)
{
    CGlobalOptions options{kFamilyReflow};
    CFakeAppServices services;
    services.options = &options;
    // mkpath creates the missing parent too, so this one call makes both folders.
    QDir(folder.path()).mkpath("products/old");
    // The files are created empty; the page lists them by name and none of them is opened as a
    // product here.
    for (const char* name : {"products/Line 1.prd", "products/old/Line 0.prd"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    options.SetProductDir(kalvix::ui::ToCString(folder.filePath("products")));
    // With subfolders searched, the file in old is listed too, which makes the count of two
    // further down.
    options.SetSearchSubProductDir(1);
    // The two settings exclude each other: a fixed folder shows the list and hides the browse
    // button, a free one does the reverse.
    for (const int fixed : {1, 0}) {
        SCOPED_TRACE(fixed);
        options.SetFixProductDir(fixed);
        CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
        wizard.InitProduct();
        ASSERT_EQ(wizard.CreatePages(), 1);
        CPcbSetupWizardSaveDlg* save = wizard.GetSavePage();
        // The page itself is not on screen, so isVisible would be false for all its children.
        // isVisibleTo asks whether the button would show if the page did.
        EXPECT_EQ(save->GetBrowseButton()->isVisibleTo(save), fixed == 0);
        EXPECT_EQ(save->GetFileList()->isVisibleTo(save), fixed == 1);
        if (!fixed)
            continue;
        ASSERT_EQ(save->GetFileList()->count(), 2);
        save->OnActivatePage(TRUE, TRUE);
        // The row is looked up by path, so the test does not depend on the order in which the list
        // sorts its files.
        const int older = save->GetFileList()->FindFile(
            static_cast<const char*>(kalvix::ui::ToCString(folder.filePath("products/old/Line 0.prd"))));
        ASSERT_GE(older, 0);
        save->GetFileList()->setCurrentRow(older);
        EXPECT_EQ(save->GetNameEdit()->text(), QStringLiteral("Line 0"));
        // The folder is taken from the picked file and not from the options, and it ends in a
        // slash.
        EXPECT_EQ(kalvix::ui::ToQString(save->GetFolder()), folder.filePath("products/old") + "/");
    }

    // A board made from an existing run.
    SetVekfileSaveOptions(&options);
    // Needed here as well: the options are local and must not stay registered after the test.
    struct SSaveOptionsReset
    {
        ~SSaveOptionsReset() { SetVekfileSaveOptions(nullptr); }
    } resetSaveOptions;
    CVekfile run;
    run.AddProbeResult(ProfileProbe(1, 20));
    const CString runPath = kalvix::ui::ToCString(folder.filePath("Oven 4 run.vek"));
    run.SetFilename(runPath);
    ASSERT_EQ(SaveVekfile(&run, 0, 0, 12, nullptr), 1);
    // The saved run is made the current document before the profile page is built, so that page
    // can propose it.
    services.currentRun = &run;
    services.currentRunPath = runPath;
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
    wizard.InitProduct();
    ASSERT_EQ(wizard.CreatePages(), 1);
    wizard.SetUsingIdf(0);  // the board by its dimensions, as the choice page's No sets it
    // A page of the test's own, working on the same wizard. Its IsPageComplete stores the chosen
    // run there, and PrepareVekfile then makes the wizard's run from it.
    CPcbSetupWizardSelectProfileDlg profile(&wizard);
    profile.GetExistingButton()->setChecked(true);
    ASSERT_EQ(profile.IsPageComplete(TRUE), 1);
    ASSERT_EQ(wizard.PrepareVekfile(), 1);
    // The name is proposed when the page is activated, so the run has to be prepared first.
    wizard.GetSavePage()->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(wizard.GetSavePage()->GetNameEdit()->text(), QStringLiteral("Oven 4 run"));

    // Back to another run: the proposal follows it; a name the user typed
    // stays when the page is shown again.
    wizard.GetVekfile()->SetFilename(kalvix::ui::ToCString(folder.filePath("Oven 5 run.vek")));
    // The field still holds the earlier proposal, Oven 4 run, which the user never changed, so the
    // page may replace it.
    wizard.GetSavePage()->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(wizard.GetSavePage()->GetNameEdit()->text(), QStringLiteral("Oven 5 run"));
    wizard.GetSavePage()->GetNameEdit()->setText(QStringLiteral("Line 7 board"));
    // The run's name changes once more, but the field now holds a name that was not proposed, and
    // activation must leave that alone.
    wizard.GetVekfile()->SetFilename(kalvix::ui::ToCString(folder.filePath("Oven 6 run.vek")));
    wizard.GetSavePage()->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(wizard.GetSavePage()->GetNameEdit()->text(), QStringLiteral("Line 7 board"));
}

TEST_F(PcbSetupWizardTest, OvenAndRecipePagesTakeOnlyWhatFitsAndTheCheckCanBringARecipeWithinLimits)
{
    CScopedStringTable texts({{876, "no oven"}, {874, "no recipe"}, {362, "*.ovn"}, {369, "*.rcx"}});
    CGlobalOptions options{kFamilyReflow};
    CFakeAppServices services;
    services.options = &options;
    // Both folders exist but are empty at first; the files are copied in later to make each page
    // go from refusing to accepting.
    QDir(folder.path()).mkdir("ovens");
    QDir(folder.path()).mkdir("recipes");
    options.SetOvenDir(kalvix::ui::ToCString(folder.filePath("ovens")));
    options.SetRecipeDir(kalvix::ui::ToCString(folder.filePath("recipes")));
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
    wizard.InitProduct();
    ASSERT_EQ(wizard.CreatePages(), 1);
    CPcbSetupWizardSelectOvenDlg* ovenPage = wizard.GetOvenPage();
    CPcbSetupWizardSelectRecipeDlg* recipePage = wizard.GetRecipePage();
    CPcbSetupWizardValidateRecipeDlg* check = wizard.GetValidatePage();

    // No characterised oven in the folder: nothing listed, no way on.
    ovenPage->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(ovenPage->GetList()->count(), 0);
    // Completing the page without a selected oven is refused with one message, so no predictor is
    // built for a missing oven.
    EXPECT_EQ(ovenPage->IsPageComplete(TRUE), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "no oven");

    // The sample oven is listed and given to the predictor.
    ASSERT_TRUE(QFile::copy(KALVIX_SAMPLE_OVEN_FILE, folder.filePath("ovens/line.ovn")));
    // The list is filled on activation. A file copied in while the page is up appears only after
    // the page is activated again.
    ovenPage->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(ovenPage->GetList()->count(), 1);
    ASSERT_EQ(ovenPage->IsPageComplete(TRUE), 1);
    ASSERT_NE(wizard.GetPredictor(), nullptr);
    // Predictor and wizard share one oven object, so a change to it is seen by both.
    EXPECT_EQ(wizard.GetPredictor()->GetOven(), wizard.GetOven());

    // No recipe that fits: a new recipe is proposed and the list is off.
    recipePage->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(recipePage->GetNewButton()->isChecked());
    EXPECT_FALSE(recipePage->GetList()->isEnabled());
    // Choice 1 leads to the zone temperatures page of a new recipe, choice 0 straight to the
    // check. The sequence test below lists the successors in this order.
    EXPECT_EQ(recipePage->GetNextChoice(), 1);

    // The sample recipe fits: it is proposed, loaded and passes the check.
    ASSERT_TRUE(QFile::copy(KALVIX_SAMPLE_RECIPE_FILE, folder.filePath("recipes/line.rcx")));
    recipePage->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(recipePage->GetList()->count(), 1);
    EXPECT_TRUE(recipePage->GetExistingButton()->isChecked());
    EXPECT_EQ(recipePage->GetNextChoice(), 0);
    ASSERT_EQ(recipePage->IsPageComplete(TRUE), 1);
    // The recipe brings its own process file, which must refer to the oven chosen on the page
    // before.
    EXPECT_EQ(wizard.GetProcessFile()->GetOven(), wizard.GetOven());
    check->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(check->IsValid(), 1);
    // The button is offered only for a recipe that fails. isHidden reads the widget's own flag and
    // works although the page is not on screen.
    EXPECT_TRUE(check->GetFitButton()->isHidden());

    // A zone too hot for the oven fails the check until brought within the
    // oven's set-point range.
    CDegreesC a, b;
    // A reference into the wizard's recipe: the change to 900 degrees and the later correction
    // both act on this object, so the zone can be read again through it.
    COvenSettings& settings = wizard.GetRecipe()->GetOvenSettings();
    ASSERT_TRUE(settings.GetZoneTemperatures(1, a, b));
    settings.SetZoneTemperatures(1, CDegreesC(900.0, 1), CDegreesC(900.0, 1));
    check->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(check->IsValid(), 0);
    EXPECT_EQ(check->IsPageComplete(TRUE), 0);
    // Brings the zone down to the nearest allowed value: 900 becomes the oven's maximum set
    // temperature, and the page is then valid without being activated again.
    check->OnFit();
    EXPECT_EQ(check->IsValid(), 1);
    ASSERT_TRUE(settings.GetZoneTemperatures(1, a, b));
    EXPECT_EQ(a.GetCelsius(), wizard.GetOven()->GetMaximumSetTemperature().GetCelsius());
    EXPECT_EQ(check->IsPageComplete(TRUE), 1);
}

TEST_F(PcbSetupWizardTest, TheProbePageShowsTwoToTwentyButtonsAndKeepsProbeOneOn)
{
    // The text is long on purpose, so that it wraps onto more lines at a width of 300 than at 600
    // and pushes the buttons down.
    CScopedStringTable texts({{433, "P"},
                              {2779, "Choose the probes the board carries: click a probe's button to leave it out. "
                                     "Probe 1 is always measured. Tick the box below to place the probes on a "
                                     "picture of the board instead of spreading them over its size."}});
    CGlobalOptions options{kFamilyReflow};
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
    wizard.InitProduct();
    wizard.SetUsingIdf(0);
    CPcbSetupWizardSelectProbesDlg page(&wizard);
    // The buttons stand below the instructions, however many lines these
    // wrap to, and above the box.
    page.resize(600, 300);
    // The page is never shown, so the layout has to be told to compute positions before any
    // geometry is read.
    page.layout()->activate();
    // Null means there is no run to count probes from; the number then comes from the options.
    page.BuildProbeButtons(nullptr);
    // The buttons are not built again between the two widths, so their position has to follow the
    // layout by itself.
    for (int width : {600, 300}) {
        page.resize(width, 300);
        page.layout()->activate();
        const QWidget* hint = page.GetDlgItem(5123);
        ASSERT_NE(hint, nullptr);
        const QRect bank = page.GetButtonBank()->geometry();
        EXPECT_GT(bank.top(), hint->geometry().bottom()) << width;
        EXPECT_LT(bank.bottom(), page.GetPlaceProbesBox()->geometry().top()) << width;
    }
    // The count is held between 2 and 20: 24 probes give 20 buttons and one probe gives two. The
    // last caption has the prefix at 16 buttons, P16, and is a bare number at 17.
    const struct
    {
        int probes, buttons;
        const char* last;
    } cases[] = {{24, 20, "20"}, {1, 2, "P2"}, {16, 16, "P16"}, {17, 17, "17"}};
    for (const auto& c : cases) {
        CVekfile run;
        for (int i = 0; i < c.probes; ++i)
            run.AddProbeResult(ProfileProbe(i + 1, 20));
        page.BuildProbeButtons(&run);
        ASSERT_NE(page.GetButtonBank(), nullptr);
        ASSERT_EQ(page.GetButtonBank()->GetButtonCount(), c.buttons) << c.probes;
        EXPECT_EQ(page.GetButtonBank()->GetButton(c.buttons - 1)->GetCaption(), CString(c.last)) << c.probes;
    }

    // Every other probe latched off: probe 1 stays on.
    page.BuildProbeButtons(nullptr);
    // Fetched after the buttons were built again for the default count, because the loop above
    // left a bank of 17.
    CButtonBank* bank = page.GetButtonBank();
    ASSERT_EQ(bank->GetButtonCount(), options.GetDefaultNumberOfProbes());
    // The first button is disabled, so the user cannot latch it off; the measurement always has
    // one probe.
    EXPECT_FALSE(bank->GetButton(0)->isEnabled());
    // Starts at 1 for that reason, and switches off as many probes as the page allows.
    for (int i = 1; i < bank->GetButtonCount(); ++i)
        bank->GetButton(i)->SetState(CEnhancedButton::StateLatched);
    page.GetPlaceProbesBox()->setChecked(true);
    ASSERT_EQ(page.IsPageComplete(TRUE), 1);
    EXPECT_EQ(page.GetNextChoice(), 0);
    CProduct* product = wizard.GetProduct();
    // Bit 0 of the interval mask carries the choice: set for a measured probe, cleared for one
    // left out. This is also what later goes to the logger's reset.
    EXPECT_EQ(product->GetProbeMapEntry(0)->IsIntervalMaskBitSet(0), 1);
    EXPECT_EQ(product->GetProbeMapEntry(1)->IsIntervalMaskBitSet(0), 0);

    // Without the picture pages the board's nodes come from its size.
    page.GetPlaceProbesBox()->setChecked(false);
    // The box decides the way on: ticked leads to the picture page as choice 0, empty to choice 1,
    // the next step without pictures.
    EXPECT_EQ(page.GetNextChoice(), 1);
    ASSERT_EQ(page.IsPageComplete(TRUE), 1);
    ASSERT_NE(wizard.GetNodedPcb()->GetNodeHolder(), nullptr);

    // Going back switches every probe on again at the first size.
    product->SetLength(CMillimeters(42.0, kLengthMillimeters));
    // The two FALSE arguments stand for coming to the page by Back. Activation then undoes the
    // earlier choice, so the user begins again with all probes on.
    page.OnActivatePage(FALSE, FALSE);
    EXPECT_EQ(product->GetProbeMapEntry(1)->IsIntervalMaskBitSet(0), 1);
    EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), 100.0);
}

// A wizard whose fit answers as the test says and counts its calls.
class CScriptedFitWizard : public CPcbSetupWizardDlg
{
public:
    using CPcbSetupWizardDlg::CPcbSetupWizardDlg;
    int RunPrediction() override
    {
        // Counted before the result is returned, so failed fits are included.
        ++fits;
        return fitResult;
    }
    int fits = 0;
    // 0 is a failed fit, which is therefore what a new wizard reports until the test changes it.
    int fitResult = 0;
};

TEST_F(PcbSetupWizardTest, TheGraphPageFitsTheBoardOnceAndStaysOnAnUnusableProfileOrAFailedFit)
{
    CScopedStringTable texts({{2089, "profile unusable"}, {2091, "fit failed"}});
    CGlobalOptions options{kFamilyReflow};
    CScriptedFitWizard wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
    wizard.InitProduct();
    ASSERT_EQ(wizard.CreatePages(), 1);
    CPcbSetupWizardGraphResultsDlg* graph = wizard.GetGraphPage();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(wizard.GetOvenSetupPage()->HideBack(), 1);

    // A measured run with a probe short of usable readings: no fit.
    ASSERT_EQ(wizard.PrepareVekfile(), 1);
    // Follows PrepareVekfile, because the process file is attached to the run made there.
    ASSERT_EQ(wizard.AttachProcessFile(), 1);
    EXPECT_EQ(wizard.GetVekfile()->GetProcessFile(), wizard.GetProcessFile());
    // Nine usable readings, one below the limit of ten used on the profile page.
    wizard.GetVekfile()->AddProbeResult(ProfileProbe(1, 9));
    graph->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(graph->IsPageComplete(TRUE), 0);
    // The readings are checked before the fit. A count of 0 shows that RunPrediction was not even
    // tried.
    EXPECT_EQ(wizard.fits, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "profile unusable");

    // With an existing profile only the fit decides; a failed fit stays.
    wizard.SetUsingExistingProfile(1);
    EXPECT_EQ(graph->IsPageComplete(TRUE), 0);
    EXPECT_EQ(wizard.fits, 1);
    EXPECT_EQ(boxes.back(), "fit failed");
    // A fit that works is done once.
    wizard.fitResult = 1;
    EXPECT_EQ(graph->IsPageComplete(TRUE), 1);
    EXPECT_EQ(graph->IsPageComplete(TRUE), 1);
    // Two in all: the failed fit and the first successful one. The second completion of the page
    // finds the fit done and does not start it again, whereas a failure leaves it open for another
    // try.
    EXPECT_EQ(wizard.fits, 2);
    EXPECT_EQ(graph->IsFitDone(), 1);
}

// The pages a page may lead to, by page.
std::vector<CWizardDlgBase*> Successors(const CWizard& wizard, const CWizardDlgBase* page)
{
    // A page that is not in the sequence, or a node without a list, gives an empty vector, so a
    // test fails on the size and not on a null pointer.
    const CWizardNode* node = wizard.FindNode(page);
    return node != nullptr && node->m_pSuccessors ? *node->m_pSuccessors : std::vector<CWizardDlgBase*>();
}

TEST_F(PcbSetupWizardTest, MeasuringRunsThroughTheOvenAndLoggerPagesUnlessTheDeveloperSkipsThem)
{
    for (const int skip : {0, 1}) {
        // Set before DefineSequence, which fixes the successors; changing it afterwards would come
        // too late for this wizard.
        debug.SetSkipLoggerReset(skip);
        CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, nullptr, &debug);
        wizard.InitProduct();
        ASSERT_EQ(wizard.CreatePages(), 1);
        ASSERT_EQ(wizard.DefineSequence(), 1);
        // The probes page: picture pages (not hosted), measuring, profile.
        const std::vector<CWizardDlgBase*> fromProbes = Successors(wizard, wizard.GetProbesPage());
        // The order matters as much as the number, because a page's GetNextChoice is an index into
        // this list.
        ASSERT_EQ(fromProbes.size(), 3u) << skip;
        EXPECT_EQ(fromProbes[2], wizard.GetGraphPage());
        // Skipping replaces the first step of the measurement with the download page. The casts
        // give both branches the common base type, which the conditional operator needs for two
        // different page classes.
        EXPECT_EQ(fromProbes[1], skip ? static_cast<CWizardDlgBase*>(wizard.GetDownloadPage())
                                      : static_cast<CWizardDlgBase*>(wizard.GetOvenSetupPage()))
            << skip;
        // The road is checked link by link: eleven pages give ten links. It is the same with the
        // skip on, since only the entry from the probes changes.
        const CWizardDlgBase* road[] = {wizard.GetOvenSetupPage(),   wizard.GetStabilisePage(),
                                        wizard.GetConnectLeadPage(), wizard.GetIdentifyPage(),
                                        wizard.GetBatteryPage(),     wizard.GetProgramPage(),
                                        wizard.GetInformResetPage(), wizard.GetInformDownloadPage(),
                                        wizard.GetDownloadPage(),    wizard.GetGraphPage(),
                                        wizard.GetSavePage()};
        for (size_t i = 0; i + 1 < std::size(road); ++i) {
            const std::vector<CWizardDlgBase*> next = Successors(wizard, road[i]);
            // Exactly one successor, so none of these pages can branch off.
            ASSERT_EQ(next.size(), 1u) << i;
            EXPECT_EQ(next[0], road[i + 1]) << i;
        }
        // The borrowed pages: the probe map on the IDF road, picture and
        // probe map after the probes, and a new recipe's pages.
        const struct
        {
            CWizardDlgBase* page;
            std::vector<CWizardDlgBase*> next;
        } borrowed[] = {
            {wizard.GetDefinePage(), {wizard.GetIdfProbeMapPage()}},
            {wizard.GetIdfProbeMapPage(), {wizard.GetSavePage()}},
            {wizard.GetPicturePage(), {wizard.GetProbeMapPage()}},
            {wizard.GetProbeMapPage(), {fromProbes[1], wizard.GetGraphPage()}},
            {wizard.GetRecipePage(), {wizard.GetValidatePage(), wizard.GetZoneTemperaturesPage()}},
            {wizard.GetZoneTemperaturesPage(), {wizard.GetOvenSettingsPage()}},
            {wizard.GetOvenSettingsPage(), {wizard.GetValidatePage()}},
        };
        EXPECT_EQ(fromProbes[0], wizard.GetPicturePage());
        for (const auto& b : borrowed)
            EXPECT_EQ(Successors(wizard, b.page), b.next) << wizard.GetPageNumber(b.page) << " " << skip;
        // The identify road refuses loggers the wizards do not support; the
        // programming does not.
        EXPECT_EQ(wizard.GetIdentifyPage()->m_bSecondFlag, 1);
        EXPECT_EQ(wizard.GetIdentifyPage()->m_bThirdFlag, 1);
        EXPECT_EQ(wizard.GetProgramPage()->m_bSecondFlag, 0);
        // A profile that is an existing run follows no logger.
        wizard.SetUsingExistingProfile(1);
        // The run is still made and given to the download page, but no handlers are registered,
        // because its data does not come from a logger.
        ASSERT_EQ(wizard.PrepareVekfile(), 1);
        EXPECT_EQ(wizard.HasLoggerHandlers(), 0);
        EXPECT_EQ(wizard.GetDownloadPage()->GetOutputRun(), wizard.GetVekfile());
    }
}

TEST_F(PcbSetupWizardTest, ABoardByItsDimensionsGetsItsNodesOnThePictureAndItsRunOnTheProbeMap)
{
    // The text for a failed node model; the message is printed if the picture page refuses to
    // complete.
    CScopedStringTable texts({{1304, "no node model"}});
    CGlobalOptions options{kFamilyReflow};
    CPcbSetupWizardDlg wizard(&comms, nullptr, CString(), nullptr, &options, &debug);
    wizard.InitProduct();
    wizard.SetUsingIdf(0);
    ASSERT_EQ(wizard.CreatePages(), 1);
    auto* picture = dynamic_cast<CProductSetupWizardPictureDlg*>(wizard.GetPicturePage());
    auto* probeMap = dynamic_cast<CProductSetupWizardProbeMapDlg*>(wizard.GetProbeMapPage());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(probeMap, nullptr);
    // The wizard is not put on screen in this test, so the two pages are initialised by hand
    // before they are activated.
    picture->EnsureInitialised();
    probeMap->EnsureInitialised();
    // The picture page's size, 100 by 60 mm, becomes a 26 by 16 node grid.
    wizard.GetProduct()->SetWidth(CMillimeters(60.0, kLengthMillimeters));
    // Activated after the width is set, so the page starts from 60 mm.
    picture->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(picture->IsPageComplete(TRUE), 1) << (boxes.empty() ? "" : boxes.back());
    // Fetched after the page is completed, because that is the step that builds the nodes.
    const CNodeHolder* nodes = wizard.GetNodedPcb()->GetNodeHolder();
    ASSERT_NE(nodes, nullptr);
    int rows = 0, columns = 0;
    nodes->GetGridSize(rows, columns);
    EXPECT_EQ(rows, 26);
    EXPECT_EQ(columns, 16);

    // Leaving the probe map makes the run and gives it the process file: a
    // measured profile goes on to the measurement, an existing one to its
    // graph.
    probeMap->OnActivatePage(TRUE, TRUE);
    // Asked before the run is looked at, as the order is part of the check: the run has to exist
    // once the way on has been chosen.
    EXPECT_EQ(probeMap->GetNextChoice(), 0);
    ASSERT_NE(wizard.GetVekfile(), nullptr);
    EXPECT_EQ(wizard.GetVekfile()->GetProcessFile(), wizard.GetProcessFile());
    // The same page now answers 1, the second of its successors, which is the graph page.
    wizard.SetUsingExistingProfile(1);
    EXPECT_EQ(probeMap->GetNextChoice(), 1);
}

TEST_F(PcbSetupWizardTest, TheMeasuredRunTakesTheLoggersResetOnceAndStopsFollowingTheLoggerWithTheWizard)
{
    // Declared before the manager, which keeps its address, and so outlives it.
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    // Gives the manager a logger object without any port or device, so events can be raised by
    // hand.
    manager.CreateLogger();
    ASSERT_NE(manager.GetLogger(), nullptr);
    {
        CGlobalOptions options{kFamilyReflow};
        CPcbSetupWizardDlg wizard(manager.GetCommsLink(), nullptr, CString(), nullptr, &options, &debug);
        wizard.InitProduct();
        ASSERT_EQ(wizard.CreatePages(), 1);
        // Preparing the run is what registers the handlers; CreatePages alone is not relied on for
        // it.
        ASSERT_EQ(wizard.PrepareVekfile(), 1);
        ASSERT_EQ(wizard.HasLoggerHandlers(), 1);
        CVekfile* run = wizard.GetVekfile();
        // The first reset event gives the run a copy of the logger's reset;
        // a later one keeps it.
        EXPECT_EQ(kalvix::testing::RaiseCommsEvent(manager, kCommsEventResetParameters, 3), 1);
        // Kept as a pointer, so that the later comparison shows whether the run still has the same
        // object and not merely an equal one.
        const CResetParameters* first = run->GetResetParameters();
        ASSERT_NE(first, nullptr);
        // A separate object, so the run is not affected when the logger's own reset is changed
        // afterwards.
        EXPECT_NE(first, manager.GetLogger()->GetResetParameters());
        EXPECT_EQ(kalvix::testing::RaiseCommsEvent(manager, kCommsEventResetParameters, 3), 1);
        // The event was answered with 1 again, yet the copy stays: the run keeps the reset it was
        // first measured with.
        EXPECT_EQ(run->GetResetParameters(), first);
        // An event with another argument count is not the run's.
        EXPECT_EQ(kalvix::testing::RaiseCommsEvent(manager, kCommsEventResetParameters, 4), -1);
        // Registered once however often the run is prepared.
        ASSERT_EQ(wizard.PrepareVekfile(), 1);
    }
    // Gone with the wizard: no handler of it answers.
    EXPECT_EQ(kalvix::testing::RaiseCommsEvent(manager, kCommsEventResetParameters, 3), 0);
}

// A logger of a type and probe count behind a logger object.
class CTypedLogger : public ILoggerLink
{
public:
    // The type and probe count are fixed for the object's life; both tests below choose them to
    // get a certain sampling behaviour.
    CTypedLogger(int type, int probes) : m_type(type), m_probes(probes) {}
    int GetLoggerType() const override { return m_type; }
    int GetProbeCount() const override { return m_probes; }
    CString GetModelName() const override { return "logger"; }
    CString GetSerial() const override { return "1"; }
    // Reports that no live state could be read, and leaves the argument untouched.
    bool ReadVolatile(SLoggerVolatileState&) override { return false; }

private:
    int m_type, m_probes;
};

// Has both sides of a logger: the link with type and probe count, and the logger object holding
// the reset. Events stay as in the base class, so no handler is registered. Both members are
// public because the tests set up the reset and read it back directly.
class CLoggerComms : public CQuietComms
{
public:
    CLoggerComms(int type, int probes) : link(type, probes), logger(0) {}
    // Returns the address of a member, so this object has to outlive a wizard that uses it. The
    // tests declare it first for that reason.
    ILoggerLink* GetLogger() override { return &link; }
    CLogger* GetLoggerObject() override { return &logger; }
    CTypedLogger link;
    CLogger logger;
};

TEST_F(PcbSetupWizardTest, TheBoardsProbeChoiceGoesToTheLoggersReset)
{
    CGlobalOptions options{kFamilyReflow};
    CLoggerComms logger(23, 20);
    CPcbSetupWizardDlg wizard(&logger, nullptr, CString(), nullptr, &options, &debug);
    wizard.InitProduct();
    ASSERT_EQ(wizard.CreatePages(), 1);
    CProduct* product = wizard.GetProduct();
    // Switches off the second probe on the board. This is the choice that has to arrive in the
    // logger.
    product->GetProbeMapEntry(1)->SetIntervalMaskBit(0, 0);
    // The logger's reset holds its probes, the second one off.
    logger.logger.GetResetParameters()->GetProbeProfile()->BuildDefaultProbes(20, 1);
    // Called directly, without the battery page that gives the logger its reset in the test
    // against the simulator.
    wizard.ApplyProbeSelectionToLogger();
    // A logger of that type with 20 probes samples every second.
    EXPECT_EQ(wizard.GetOven()->GetSampleInterval(), 1000);
    const CProbeProfile* probes = logger.logger.GetResetParameters()->GetProbeProfile();
    // Guards the indexing of probes 0 and 1 below.
    ASSERT_GE(probes->GetProbeCount(), 2);
    EXPECT_EQ(probes->GetProbe(0)->IsIntervalMaskBitSet(0), 1);
    EXPECT_EQ(probes->GetProbe(1)->IsIntervalMaskBitSet(0), 0);
    // Probes past the board's probe map keep what the oven's reset gave.
    EXPECT_EQ(probes->GetProbe(10)->IsIntervalMaskBitSet(0), 1);
}

TEST_F(PcbSetupWizardTest, A21SeriesLoggerSamplesTheBoardsProbesOnePerChannel)
{
    CGlobalOptions options{kFamilyReflow};
    CLoggerComms logger(16, 8);
    // An offline 21-series logger: its protocol is known without a port.
    ASSERT_EQ(logger.logger.SetOfflineLoggerType(1, 16), 1);
    ASSERT_EQ(logger.logger.ReadLoggerDetails(CString()), 1);
    ASSERT_EQ(logger.logger.GetProtocolType(), 2);
    CPcbSetupWizardDlg wizard(&logger, nullptr, CString(), nullptr, &options, &debug);
    wizard.InitProduct();
    ASSERT_EQ(wizard.CreatePages(), 1);
    CProduct* product = wizard.GetProduct();
    // At least three entries, so that with the second one switched off a probe remains on each
    // side of it.
    ASSERT_GE(product->GetProbeMapEntryCount(), 3);
    product->GetProbeMapEntry(1)->SetIntervalMaskBit(0, 0);
    logger.logger.GetResetParameters()->GetProbeProfile()->BuildDefaultProbes(8, 1);
    wizard.ApplyProbeSelectionToLogger();
    const CResetParameters* reset = logger.logger.GetResetParameters();
    const CProbeProfile* probes = reset->GetProbeProfile();
    ASSERT_EQ(probes->GetProbeCount(), 8);
    // One interval list for the run, one entry per channel: the board's
    // probes sample at the oven's interval, the one switched off not at all.
    const CSampleProfile* samples = reset->GetSampleProfile();
    // Checked first because list 0 is read next.
    ASSERT_EQ(samples->GetCount(), 1);
    EXPECT_EQ(samples->m_nGroupSetting, 1);
    const CProbeSampleIntervals* list = samples->GetProbeSampleIntervals(0);
    ASSERT_EQ(list->GetIntervalCount(), 8);
    const long long interval = wizard.GetOven()->GetSampleInterval();
    // With an interval of 0 a probe switched on could not be told from one switched off, and the
    // loop below would prove nothing.
    ASSERT_GT(interval, 0);
    // Compares each channel with its own mask bit: a probe that is on has the oven's interval, one
    // that is off has 0. Mask and interval list must not drift apart.
    for (int c = 0; c < 8; ++c) {
        const bool on = probes->GetProbe(c)->IsIntervalMaskBitSet(0) != 0;
        EXPECT_EQ(list->GetInterval(c)->GetInterval().GetMilliseconds(), on ? interval : 0) << c;
    }
    // The loop takes its expectation from the mask itself and would also pass if all probes were
    // on. These two lines name the expected result: channel 0 samples, channel 1 does not.
    EXPECT_EQ(list->GetInterval(0)->GetInterval().GetMilliseconds(), interval);
    EXPECT_EQ(list->GetInterval(1)->GetInterval().GetMilliseconds(), 0);
}

} // namespace pcb_setup_wizard_test
