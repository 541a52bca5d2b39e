// The product page of the process sheet: its dimensions, the probe
// alignment rule, the customer information in the comments and the product
// file it saves standalone.
#include "grid/grid.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/large_preview_3d_content.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/tests/scoped_regional_settings.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/product/process_product_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "kalvix/setup/ui/tests/file_dialog_counts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/file_chooser_answers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace process_product_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Gives each test a process file with a product of 500 x 300 mm, already attached to the sheet.
// The formatter, the options, the recorded messages and the prepared answers come from the base
// fixture. Tests change the product or the oven first and then call Page, because the page takes
// its layout and contents from them.
class ProductPageTest : public CSheetPageTest
{
protected:
    // The texts are looked up by their numbers while the page is built. The wave and pallet texts
    // are compared literally in ReflowWaveProductsAreAlwaysAligned, so both places must change
    // together.
    ProductPageTest() : CSheetPageTest({{919, "Product"}, {172, "wave product"}, {1596, "pallet product"}})
    {
        auto* product = new CProduct;
        product->SetLength(CMillimeters(500, kLengthMillimeters));
        product->SetWidth(CMillimeters(300, kLengthMillimeters));
        file.SetProduct(product);
        sheet.SetProcessFile(&file);
    }

    // Makes the page in one of its two roles: 0 for the product inside a process file, non-zero
    // for a product edited by itself. The caller owns the page and the sheet gets a plain pointer,
    // so a loop that calls RemovePage does so before the page goes out of scope.
    std::unique_ptr<CPPageProcessProductDlg> Page(int productFile)
    {
        // The mode is set before the page is constructed and activated, so the page meets the
        // sheet in its final role.
        sheet.SetEditMode(productFile ? CPSheetProcess::kModeProduct : CPSheetProcess::kModeProcessFile);
        auto page = std::make_unique<CPPageProcessProductDlg>(&sheet, productFile, productFile, 0);
        sheet.AddPage(page.get());
        page->resize(700, 600);
        // Activation is called by hand. Tests that change the file behind the page call it again
        // to play a return from another page.
        page->OnSetActive();
        return page;
    }
    // Enters text as a user would. The id must belong to a line edit, since the cast result is
    // used unchecked.
    static void Type(CPropertyPage& page, int id, const std::string& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(page.GetDlgItem(id));
        edit->setText(QString::fromStdString(text));
        // In Qt, setText emits textChanged but not textEdited, so the signal for a user's edit is
        // sent explicitly; without it a handler for typed text would not run.
        emit edit->textEdited(edit->text());
    }
    // Null when the control is missing or is no check box.
    static QCheckBox* Box(CPropertyPage& page, int id) { return qobject_cast<QCheckBox*>(page.GetDlgItem(id)); }
};

// Drags what the window shows at the point 25 by 10 pixels on.
void DragFrom(QWidget& window, QPointF from)
{
    // The events go straight to the window, so no real pointer is needed. The press must come
    // first, as it picks the probe that the move then carries.
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    // A move has no button that caused it; the held left button is given in the set of pressed
    // buttons, which is how a drag differs from plain hovering.
    QMouseEvent move(QEvent::MouseMove, from + QPointF(25, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, from + QPointF(25, 10), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
}

// As the enlarged view opens: its 3-D window's second probe dragged.
int DragSecondProbeInEnlarged3DView(QDialog& dialog)
{
    // The cast to a reference throws if another dialog was opened. The content is cast as a
    // pointer instead, because an enlarged picture is a valid case with nothing to drag in 3-D.
    auto& enlarged = dynamic_cast<CLargePreviewerDlg&>(dialog);
    auto* content = dynamic_cast<CLargePreview3DContent*>(enlarged.GetPreviewContent());
    if (content == nullptr)
        return IDOK;
    CG3DProbeWindow* window = content->GetWindow();
    // The size is fixed before the probe's screen point is asked for, since that point belongs to
    // the window's current size.
    window->resize(400, 300);
    QPointF from;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function returning int. Index 1 is the second probe.
    EXPECT_TRUE(window->GetProbeScreenPoint(1, from));
    DragFrom(*window, from);
    return IDOK;
}

// Both limits are inside the range: 10 and 10000 are taken, 9 and 10001 are not. The values are
// typed without calling UpdateData, so the product must follow the typing itself.
TEST_F(ProductPageTest, OnlyLengthsFrom10To10000MmGoToTheProductAtOnce)
{
    auto page = Page(0);
    struct SLengthCase
    {
        double mm;
        bool taken;
    };
    // Carries the last accepted length from case to case: 9 leaves 500, 10 and 10000 are stored,
    // 10001 leaves 10000, and 750 is stored again.
    double expected = 500;
    for (const SLengthCase& c : {SLengthCase{9, false}, SLengthCase{10, true}, SLengthCase{10000, true},
                                 SLengthCase{10001, false}, SLengthCase{750, true}}) {
        Type(*page, CPPageProcessProductDlg::IDC_LENGTH, formatter.FormatLength(c.mm));
        if (c.taken)
            expected = c.mm;
        EXPECT_DOUBLE_EQ(file.GetProduct()->GetLength().GetMillimeters(), expected) << c.mm;
    }
    // Leaving the page with a length out of range is refused.
    Type(*page, CPPageProcessProductDlg::IDC_WIDTH, formatter.FormatLength(5));
    // UpdateData(TRUE) moves the fields into the product. The typed width of 5 mm is below the
    // limit, so the call fails and the 300 mm set by the fixture must survive.
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(file.GetProduct()->GetWidth().GetMillimeters(), 300);
}

// A length typed in centimetres reads with the user's decimal separator.
TEST_F(ProductPageTest, TypedLengthsTakeTheUsersDecimalSeparator)
{
    // Restores the regional settings at the end of the test, so the German separator does not
    // reach other tests.
    CScopedRegionalSettings regional(formatter);
    struct Case
    {
        bool german;
        const char* typed;
        double mm;
    };
    auto page = Page(0);
    // Unit 1 is centimetres, as the cases show: 75,5 gives 755 mm. It is set after the page was
    // made, so typed text has to be read in the unit in force at that moment.
    formatter.SetLengthUnit(1);
    for (const Case& c : {Case{true, "75,5", 755}, Case{false, "62.5", 625}, Case{true, "12,25", 122.5}}) {
        regional.Use(c.german);
        Type(*page, CPPageProcessProductDlg::IDC_LENGTH, c.typed);
        EXPECT_DOUBLE_EQ(file.GetProduct()->GetLength().GetMillimeters(), c.mm) << c.typed;
    }
}

// 123.456 mm is about 4.86047 inches, more digits than a rounded field shows. Reading the field
// back would give a slightly different length, which must neither count as a change nor reach the
// product.
TEST_F(ProductPageTest, AnUntouchedProductClosesWithoutAQuestion)
{
    // Inches: the shown dimensions are rounded.
    formatter.SetLengthUnit(3);
    file.GetProduct()->SetLength(CMillimeters(123.456, kLengthMillimeters));
    auto page = Page(1);
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
    EXPECT_DOUBLE_EQ(file.GetProduct()->GetLength().GetMillimeters(), 123.456);
}

// Starts from a stored pair that contradicts itself, with the parameter on and the mode off. The
// page resolves it in favour of the parameter, and the product gets the corrected mode when the
// data is taken.
TEST_F(ProductPageTest, ACheckedAlignmentParameterForcesItsMode)
{
    file.GetProduct()->SetProbeAlignmentMode(0);
    file.GetProduct()->SetProbeAlignmentParameter(1);
    auto page = Page(0);
    EXPECT_TRUE(Box(*page, CPPageProcessProductDlg::IDC_ALIGNMENT_MODE)->isChecked());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(file.GetProduct()->GetProbeAlignmentMode(), 1);
    // Unchecking the mode unchecks the parameter.
    Box(*page, CPPageProcessProductDlg::IDC_ALIGNMENT_MODE)->click();
    // The dependency works in both directions: the parameter cannot stay on without its mode, so
    // one click clears both values in the product.
    EXPECT_FALSE(Box(*page, CPPageProcessProductDlg::IDC_ALIGNMENT_PARAMETER)->isChecked());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(file.GetProduct()->GetProbeAlignmentMode(), 0);
    EXPECT_EQ(file.GetProduct()->GetProbeAlignmentParameter(), 0);
}

TEST_F(ProductPageTest, CustomerInformationReplacesTheComments)
{
    auto page = Page(0);
    Type(*page, CPPageProcessProductDlg::IDC_COMMENTS, "Acme;Tray");
    CString given;
    // Stands in for the customer information dialog. The text is passed by reference, as input and
    // as result, and returning true accepts it.
    page->m_editCustomerInformation = [&](CString& text) {
        given = text;
        text = "Acme;Rack;;;;;";
        return true;
    };
    page->OnCustomerInformation();
    // The dialog must start from what was typed on the page, although UpdateData has not been
    // called yet.
    EXPECT_EQ(given, CString("Acme;Tray"));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(file.GetProduct()->GetComments(), CString("Acme;Rack;;;;;"));
}

// Covers a product edited by itself: saving writes the file, puts its name in the window title and
// leaves nothing unsaved, so closing raises no question.
TEST_F(ProductPageTest, StandaloneSaveAsShowsTheNewPathAndClosesQuietly)
{
    auto page = Page(1);
    Type(*page, CPPageProcessProductDlg::IDC_NAME, "Tray");
    // Answers the file chooser without opening it. The flag is false for saving, and returning
    // true accepts the path filled in.
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool open, const CString&) {
        EXPECT_FALSE(open);
        path = Path("tray.prd");
        return true;
    });
    page->OnSaveAs();
    EXPECT_NE(sheet.windowTitle().toStdString().find("tray.prd"), std::string::npos);
    CProduct stored;
    // The file is read into a separate product, so the name found there comes from the disk and
    // not from the product on the page.
    ASSERT_TRUE(LoadProduct(&stored, Path("tray.prd"), 0, 0));
    EXPECT_EQ(stored.GetProductName(), CString("Tray"));
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
}

// Expects the caption as a label in column 0 of the field's own row; a caption placed above or to
// the right of the field fails here.
TEST_F(ProductPageTest, EveryFieldHasACaptionInItsRow)
{
    auto page = Page(0);
    auto* layout = qobject_cast<QGridLayout*>(page->layout());
    ASSERT_NE(layout, nullptr);
    for (int id : {CPPageProcessProductDlg::IDC_NAME, CPPageProcessProductDlg::IDC_FAMILY,
                   CPPageProcessProductDlg::IDC_COMMENTS, CPPageProcessProductDlg::IDC_LENGTH,
                   CPPageProcessProductDlg::IDC_WIDTH}) {
        // The row starts at -1 and stays so for a control that is not in the layout, which the
        // check on the row then reports with the control's id.
        int row = -1, column = -1, rows = 0, columns = 0;
        layout->getItemPosition(layout->indexOf(page->GetDlgItem(id)), &row, &column, &rows, &columns);
        ASSERT_GE(row, 0) << id;
        QLayoutItem* first = layout->itemAtPosition(row, 0);
        auto* caption = first ? qobject_cast<QLabel*>(first->widget()) : nullptr;
        ASSERT_NE(caption, nullptr) << id;
        EXPECT_FALSE(caption->text().isEmpty()) << id;
    }
}

// Runs the picture through its whole life on one page: a refused file, an import, the turns and
// the removal. The steps build on each other, so their order matters.
TEST_F(ProductPageTest, ThePictureIsImportedTurnedAndRemoved)
{
    // The same entry is added twice on purpose; the test needs two probes, not two different
    // places.
    CProbeMapEntry entry;
    file.GetProduct()->AddProbeMapEntry(entry);
    file.GetProduct()->AddProbeMapEntry(entry);
    auto page = Page(0);
    // The product's probes are shown over its (still empty) picture.
    EXPECT_EQ(page->GetEditor()->GetProbeCount(), 2);
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessProductDlg::IDC_TURN_PICTURE)->isEnabled());

    // A file that is no picture changes nothing.
    const CString text = Path("notes.txt");
    QFile notes(QString::fromLocal8Bit(text.GetString()));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    EXPECT_FALSE(page->TakePicture(text));
    // A refused file must leave the product without a picture and the sheet unmodified, or closing
    // would ask about a change that never happened.
    EXPECT_EQ(file.GetProduct()->GetImage(), nullptr);
    EXPECT_FALSE(sheet.IsModified());

    const CString picture = Path("tray.png");
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromLocal8Bit(picture.GetString())));
    // A turn left over from an earlier picture. The import has to set it back to 0, which would go
    // unnoticed if it were 0 already.
    file.GetProduct()->SetPictureType(2);
    page->m_promptPicture = [&] { return picture; };
    page->OnImportPicture();
    HDIB stored = file.GetProduct()->GetImage();
    ASSERT_NE(stored, nullptr);
    // The source is 60 x 30 pixels, yet the stored picture is a square of kPictureSize on both
    // sides.
    EXPECT_EQ(DibWidth(stored), CPPageProcessProductDlg::kPictureSize);
    EXPECT_EQ(DibHeight(stored), CPPageProcessProductDlg::kPictureSize);
    EXPECT_EQ(file.GetProduct()->GetPictureSourcePath(), picture);
    EXPECT_EQ(file.GetProduct()->GetPictureType(), 0);
    EXPECT_TRUE(sheet.IsModified());
    EXPECT_TRUE(page->GetDlgItem(CPPageProcessProductDlg::IDC_TURN_PICTURE)->isEnabled());

    // Each call adds a quarter step and the fourth wraps round: 0, 1, 2, 3 and back to 0.
    for (int expected : {1, 2, 3, 0}) {
        page->OnTurnPicture();
        EXPECT_EQ(file.GetProduct()->GetPictureType(), expected);
    }
    // Turned once more, to 1, so that the 0 expected after the removal proves a reset.
    page->OnTurnPicture();
    page->OnRemovePicture();
    EXPECT_EQ(file.GetProduct()->GetImage(), nullptr);
    EXPECT_TRUE(file.GetProduct()->GetPictureSourcePath().IsEmpty());
    EXPECT_EQ(file.GetProduct()->GetPictureType(), 0);
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessProductDlg::IDC_REMOVE_PICTURE)->isEnabled());
}

// A password alone does not describe the state here; the file is also marked as not unlocked
// before the page is built. The picture commands and the probe editor must then be disabled.
TEST_F(ProductPageTest, ALockedProcessFileKeepsThePictureAndProbesFixed)
{
    file.SetPassword("secret");
    file.SetUnlocked(0);
    auto page = Page(0);
    ASSERT_FALSE(page->IsEditable());
    EXPECT_FALSE(page->GetEditor()->isEnabled());
    for (int id : {CPPageProcessProductDlg::IDC_IMPORT_PICTURE, CPPageProcessProductDlg::IDC_PROBE_PICTURES,
                   CPPageProcessProductDlg::IDC_STANDARD_PICTURES})
        EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
}

// Cancel must leave the name Tray, while OK brings over the name set in the copy. The edited name
// differs for 0 and 1, so a mixed-up kind of pictures shows in the product as well.
TEST_F(ProductPageTest, ProbePicturesEditACopyKeptOnlyOnOk)
{
    auto page = Page(0);
    struct SPicturesCase
    {
        int standard;
        bool ok;
        const char* expected;
    };
    for (const SPicturesCase& c : {SPicturesCase{0, false, "Tray"}, SPicturesCase{0, true, "Edited 0"},
                                   SPicturesCase{1, true, "Edited 1"}}) {
        // The name is set back for each case, since an accepted edit from the case before would
        // hide a failure.
        file.GetProduct()->SetProductName("Tray");
        // Neither 0 nor 1, so the later check also fails when the editor was never asked.
        int asked = -1;
        page->m_editProbePictures = [&](int standard, CProduct& copy) {
            asked = standard;
            // The editor must not get the product itself, because its changes could then not be
            // dropped on Cancel.
            EXPECT_NE(&copy, file.GetProduct());
            copy.SetProductName(standard ? "Edited 1" : "Edited 0");
            return c.ok;
        };
        page->OnProbePictures(c.standard);
        EXPECT_EQ(asked, c.standard);
        EXPECT_EQ(file.GetProduct()->GetProductName(), CString(c.expected)) << c.standard << c.ok;
    }
}

// The 3-D view belongs to form 0 on the food line and form 4 on the kiln line; other pairs do not
// offer it. Where it is offered, the count field is tried with a value above its limit, 21 layers
// or 11 levels, and then with a valid one.
TEST_F(ProductPageTest, RacksOfferTheir3DViewOnlyForTheirForm)
{
    using Page_ = CPPageProcessProductDlg;
    struct SRackCase
    {
        int family;
        int form;
        bool offered;
        int countId;
        const char* refused;
        int stored;
    };
    for (const SRackCase& c : {SRackCase{kFamilyFood, 0, true, Page_::IDC_LAYERS, "21", 5},
                               SRackCase{kFamilyFood, 3, false, 0, "", 0},
                               SRackCase{kFamilyKiln, 4, true, Page_::IDC_STACK_LEVELS, "11", 4},
                               SRackCase{kFamilyKiln, 3, false, 0, "", 0},
                               SRackCase{kFamilyOven, 0, false, 0, "", 0}}) {
        SCOPED_TRACE(testing::Message() << c.family << " form " << c.form);
        UseFamily(c.family);
        CProduct* product = file.GetProduct();
        product->Set3DObjectKind(c.form);
        // The product is shared by the cases, so the 3-D flag is cleared before each page is
        // built; otherwise the page could open in the rack view.
        product->Set3DModel(0);
        auto page = Page(0);
        QCheckBox* box = Box(*page, Page_::IDC_3D_VIEW);
        // isHidden tells whether the control itself was hidden. isVisible would be false as well
        // when the window around it is not on the screen.
        EXPECT_EQ(!box->isHidden(), c.offered);
        EXPECT_EQ(page->GetView(), Page_::kPictureView);
        if (c.offered) {
            box->click();
            EXPECT_EQ(page->GetView(), Page_::k3DView);
            ASSERT_NE(page->Get3DWindow(), nullptr);
            // The window works on the product itself, not on a copy, so a probe moved there is
            // moved in the product.
            EXPECT_EQ(page->Get3DWindow()->GetModel(), product);
            EXPECT_TRUE(page->GetEditor()->isHidden());
            // The click alone sets the flag in the product; UpdateData has not run yet.
            EXPECT_EQ(product->Has3DModel(), 1);
            Type(*page, c.countId, c.refused);
            EXPECT_FALSE(page->UpdateData(TRUE));
            Type(*page, c.countId, std::to_string(c.stored));
            ASSERT_TRUE(page->UpdateData(TRUE));
            // Food racks and kiln loads keep their counts in different members, so the check reads
            // the one that belongs to the family.
            EXPECT_EQ(c.family == kFamilyFood ? product->GetLayerCount() : product->GetGridLayerCount(), c.stored);
            // Unchecked again: the picture is back.
            box->click();
            EXPECT_EQ(page->GetView(), Page_::kPictureView);
            EXPECT_FALSE(page->GetEditor()->isHidden());
        }
        // Holds for every case: the flag was cleared at the start or by the second click, and
        // taking the data must not set it again.
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(product->Has3DModel(), 0);
        sheet.RemovePage(page.get());
    }
}

// The product editor that Open Product opens: a probe dragged on the
// page's picture, on its 3-D load or in the enlarged 3-D view is a change the
// editor keeps like any other: Close asks whether to save it. The sheet has
// no Apply button that could stay greyed.
TEST_F(ProductPageTest, AProbeMovedOnThePageOrEnlargedIsAChangeCloseOffersToSave)
{
    using Page_ = CPPageProcessProductDlg;
    UseFamily(kFamilyKiln);
    // The enlarged view needs this factory to show 3-D content. The registration belongs to the
    // dialog class, so it outlives the test unless it is cleared at the end.
    RegisterLargePreview3DContent();
    enum ERoad { kOnThePicture, kOnThe3DLoad, kInTheEnlarged3DView };
    for (ERoad road : {kOnThePicture, kOnThe3DLoad, kInTheEnlarged3DView}) {
        SCOPED_TRACE(testing::Message() << "road " << road);
        CProduct* product = file.GetProduct();
        product->Set3DObjectKind(4);
        product->Set3DModel(road == kOnThePicture ? 0 : 1);
        product->SetProbeCount(2, 1);
        // As a rack is drawn (and then saved): 0.75 x (length + width).
        product->SetThickness(CMillimeters(600, kLengthMillimeters));
        for (int probe : {0, 1}) {
            // Puts the probes at x = 150 and x = 250 mm, both at y = 150, again in every round
            // because the round before moved one of them.
            product->GetProbeMapEntry(probe)->SetX(CMillimeters(150 + 100 * probe, kLengthMillimeters));
            product->GetProbeMapEntry(probe)->SetY(CMillimeters(150, kLengthMillimeters));
        }
        sheet.SetProductChanged(0);   // as a new editor starts
        auto page = Page(1);
        ASSERT_EQ(page->GetView(), road == kOnThePicture ? Page_::kPictureView : Page_::k3DView);
        EXPECT_TRUE(sheet.GetApplyButton() == nullptr || sheet.GetApplyButton()->isHidden());
        // Untouched, it closes without a question.
        messages.clear();
        EXPECT_TRUE(page->OnQueryCancel());
        EXPECT_TRUE(messages.empty());

        if (road == kOnThePicture) {
            CProbeMapEditor* editor = page->GetEditor();
            // The editor gets a size and a layout before it is searched; grab paints it without
            // showing it.
            editor->resize(400, 300);
            editor->RecalcLayout();
            editor->grab();   // lays the probe labels out
            QPoint at(-1, -1);
            // Looks for the second probe in steps of 2 pixels. Both loops also test whether a
            // point was found, so the first hit ends the search; -1 is left when there is none.
            for (int y = 0; y < editor->height() && at.x() < 0; y += 2)
                for (int x = 0; x < editor->width() && at.x() < 0; x += 2)
                    if (editor->HitTest(CPoint(x, y)) == 1)
                        at = QPoint(x, y);
            ASSERT_GE(at.x(), 0) << "probe 2 is shown on the picture";
            DragFrom(*editor, at);
        } else if (road == kOnThe3DLoad) {
            CG3DProbeWindow* window = page->Get3DWindow();
            ASSERT_NE(window, nullptr);
            window->resize(400, 300);
            QPointF from;
            ASSERT_TRUE(window->GetProbeScreenPoint(1, from));
            DragFrom(*window, from);
        } else {
            // The handler runs in place of the dialog's modal loop, so OnPreview returns once the
            // drag is done. It is scoped to this branch.
            kalvix::ui::CScopedModalLoopHandler loop(DragSecondProbeInEnlarged3DView);
            page->OnPreview();
        }
        const CProbeMapEntry* moved = product->GetProbeMapEntry(1);
        // One changed coordinate is enough. The same drag in pixels gives different millimetres in
        // each view, so no exact place is expected.
        EXPECT_FALSE(moved->GetX().GetMillimeters() == 250 && moved->GetY().GetMillimeters() == 150);
        // The first probe must stay where it was, which shows that the drag took hold of the right
        // one.
        EXPECT_EQ(product->GetProbeMapEntry(0)->GetX().GetMillimeters(), 150);
        messages.clear();
        // No closes the page without saving, so the test writes no file and only the single
        // question is counted.
        answers = {IDNO};
        EXPECT_TRUE(page->OnQueryCancel());
        EXPECT_EQ(messages.size(), 1u) << "the save question";
        sheet.RemovePage(page.get());
    }
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::k3DProbeWindow, {});
}

// Taking the page's data keeps every probe on its shelf: a rack's count
// limits only the probes of its own kind of load (the food racks' shelf
// count, the kiln's level count).
TEST_F(ProductPageTest, ProbesKeepTheirShelvesWhenThePageIsLeft)
{
    struct SShelfCase
    {
        int family;
        int form;
        int foodShelves;
        int kilnLevels;
        std::vector<double> levels;
    };
    for (const SShelfCase& c : {SShelfCase{kFamilyKiln, 4, 2, 3, {0, 1, 2}}, SShelfCase{kFamilyKiln, 4, 2, 5, {0, 3, 4}},
                                SShelfCase{kFamilyFood, 0, 4, 3, {0, 2, 3}}}) {
        SCOPED_TRACE(testing::Message() << "family " << c.family);
        UseFamily(c.family);
        CProduct* product = file.GetProduct();
        product->Set3DObjectKind(c.form);
        product->Set3DModel(1);
        product->SetLayerCount(c.foodShelves);
        product->SetGridLayerCount(c.kilnLevels);
        product->SetProbeCount(static_cast<int>(c.levels.size()), 1);
        // The shelf is kept as the plain number in the Z coordinate, counted from 0, although the
        // type is a length.
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            product->GetProbeMapEntry(static_cast<int>(i))->SetZ(CMillimeters(c.levels[i], kLengthMillimeters));
        auto page = Page(1);
        ASSERT_TRUE(page->UpdateData(TRUE));
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(product->GetProbeMapEntry(static_cast<int>(i))->GetZ().GetMillimeters(), c.levels[i]) << i;
        // Both counts must survive, including the one that the page does not use for this family.
        EXPECT_EQ(product->GetLayerCount(), c.foodShelves);
        EXPECT_EQ(product->GetGridLayerCount(), c.kilnLevels);
        sheet.RemovePage(page.get());
    }
}

// Enlarge shows the view the page shows, at its size: a kiln load in 3-D,
// whose probe dragged there is moved in the product and on the page; a
// picture as the probe map.
TEST_F(ProductPageTest, TheEnlargedViewIsThePagesViewAndMovesItsProbes)
{
    UseFamily(kFamilyKiln);
    RegisterLargePreview3DContent();
    CProduct* product = file.GetProduct();
    product->Set3DObjectKind(4);
    product->Set3DModel(1);
    product->SetProbeCount(2, 1);
    product->GetProbeMapEntry(1)->SetX(CMillimeters(250, kLengthMillimeters));
    product->GetProbeMapEntry(1)->SetY(CMillimeters(250, kLengthMillimeters));
    auto page = Page(0);
    ASSERT_EQ(page->GetView(), CPPageProcessProductDlg::k3DView);
    // Cleared after the page is built, so that the modified flag checked below can only come from
    // the enlarged view.
    sheet.SetModified(0);
    CLargePreviewerDlg::EContent shown = CLargePreviewerDlg::kNone;
    QSize size;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto& enlarged = dynamic_cast<CLargePreviewerDlg&>(dialog);
        shown = enlarged.GetContent();
        size = enlarged.size();
        // The handler also serves the second preview. There the content is the probe map, so the
        // drag helper finds no 3-D content and just closes the dialog.
        return DragSecondProbeInEnlarged3DView(dialog);
    });
    page->OnPreview();
    EXPECT_EQ(shown, CLargePreviewerDlg::k3DProbeWindow);
    EXPECT_EQ(size, QSize(CPPageProcessProductDlg::kEnlargedWidth, CPPageProcessProductDlg::kEnlargedHeight));
    const CProbeMapEntry* moved = product->GetProbeMapEntry(1);
    EXPECT_FALSE(moved->GetX().GetMillimeters() == 250 && moved->GetY().GetMillimeters() == 250);
    EXPECT_TRUE(sheet.IsModified());
    // A flat product enlarges its picture.
    Box(*page, CPPageProcessProductDlg::IDC_3D_VIEW)->click();
    ASSERT_EQ(page->GetView(), CPPageProcessProductDlg::kPictureView);
    page->OnPreview();
    EXPECT_EQ(shown, CLargePreviewerDlg::kProbeMap);
    // Takes the factory out again, so later tests start without it.
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::k3DProbeWindow, {});
    sheet.RemovePage(page.get());
}

// Follows a board product from an empty model through a failed and a successful import to the
// removal. In the board view the import, turn and remove commands act on the board, not on the
// picture.
TEST_F(ProductPageTest, ABoardProductShowsItsBoardModelWhenChosen)
{
    UseFamily(kFamilyReflow);
    auto* board = new CNodedPcb;
    board->SetLength(CMillimeters(200, kLengthMillimeters));
    board->SetWidth(CMillimeters(150, kLengthMillimeters));
    // Starts with the model off, so that the click below has to switch on both the view and the
    // flag.
    board->SetNodeModelEnabled(0);
    file.SetProduct(board);
    auto page = Page(0);
    QCheckBox* box = Box(*page, CPPageProcessProductDlg::IDC_NODE_MODEL);
    ASSERT_FALSE(box->isHidden());
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_EQ(page->GetView(), CPPageProcessProductDlg::kBoardView);
    ASSERT_NE(page->GetBoardWindow(), nullptr);
    EXPECT_TRUE(page->GetEditor()->isHidden());
    EXPECT_EQ(board->IsNodeModelEnabled(), 1);
    // No board imported yet: nothing to turn or remove.
    for (int id : {CPPageProcessProductDlg::IDC_TURN_PICTURE, CPPageProcessProductDlg::IDC_REMOVE_PICTURE})
        EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(board->IsNodeModelEnabled(), 1);

    // An IDF board is imported in its place; a file that does not import changes nothing.
    EXPECT_TRUE(page->GetDlgItem(CPPageProcessProductDlg::IDC_IMPORT_PICTURE)->isEnabled());
    // The earlier click may have marked the sheet, so the flag is cleared to judge the failed
    // import alone.
    sheet.SetModified(0);
    EXPECT_FALSE(page->ImportBoard(Path("none.emn")));
    EXPECT_EQ(board->GetPcb(), nullptr);
    EXPECT_FALSE(sheet.IsModified());
    // Answers the prompt for a board file. OnImportPicture uses this prompt here, not the one for
    // pictures, because the page shows the board view.
    page->m_promptBoard = [] { return CString(KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn"); };
    page->OnImportPicture();
    ASSERT_NE(board->GetPcb(), nullptr);
    // The import must also build the node model; the board data alone is not enough, and the
    // removal has to clear both.
    EXPECT_NE(board->GetNodeHolder(), nullptr);
    EXPECT_TRUE(sheet.IsModified());
    for (int id : {CPPageProcessProductDlg::IDC_TURN_PICTURE, CPPageProcessProductDlg::IDC_REMOVE_PICTURE})
        EXPECT_TRUE(page->GetDlgItem(id)->isEnabled()) << id;
    page->OnRemovePicture();
    EXPECT_EQ(board->GetPcb(), nullptr);
    EXPECT_EQ(board->GetNodeHolder(), nullptr);
    box->click();
    EXPECT_EQ(page->GetView(), CPPageProcessProductDlg::kPictureView);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(board->IsNodeModelEnabled(), 0);
}

// A board product loaded from its file keeps the file's board and node
// model; a plain product loads as before.
TEST_F(ProductPageTest, LoadingABoardProductBringsItsBoardAndNodes)
{
    UseFamily(kFamilyReflow);
    auto* board = new CNodedPcb;
    board->SetNodeModelEnabled(1);
    file.SetProduct(board);
    auto page = Page(1);
    page->m_promptBoard = [] { return CString(KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn"); };
    page->OnImportPicture();
    ASSERT_NE(board->GetPcb(), nullptr);
    int rows = 0;
    int columns = 0;
    board->GetGridSize(rows, columns);
    // An empty grid would make the comparison after loading pass with 0 against 0.
    ASSERT_GT(rows * columns, 0);
    Type(*page, CPPageProcessProductDlg::IDC_NAME, "Board");
    {
        // This chooser answers the save and ends with its block, before the second one is set up
        // for loading.
        kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool, const CString&) {
            path = Path("board.prd");
            return true;
        });
        page->OnSaveAs();
    }
    page->OnRemovePicture();
    ASSERT_EQ(board->GetNodeHolder(), nullptr);
    // Renamed after saving, so the name Board found after loading shows that the file's name
    // replaced it.
    Type(*page, CPPageProcessProductDlg::IDC_NAME, "Changed");
    // A question about the unsaved changes is answered with No, so they are dropped and the load
    // goes on.
    answers = {IDNO};
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool open, const CString&) {
        EXPECT_TRUE(open);
        path = Path("board.prd");
        return true;
    });
    page->OnLoad();
    // The pointer from the start of the test is still used: loading fills the existing board
    // product and does not put another one in its place.
    EXPECT_EQ(board->GetProductName(), CString("Board"));
    ASSERT_NE(board->GetPcb(), nullptr);
    ASSERT_NE(board->GetNodeHolder(), nullptr);
    int loadedRows = 0;
    int loadedColumns = 0;
    board->GetGridSize(loadedRows, loadedColumns);
    EXPECT_EQ(loadedRows, rows);
    EXPECT_EQ(loadedColumns, columns);
    EXPECT_EQ(board->GetFilePath(), Path("board.prd"));
}

// Furnace, kiln and food installations, and timed ovens, show neither the
// probe alignment nor, but for reflow, the dimensions; what is hidden is
// kept as it was.
TEST_F(ProductPageTest, TheSimplifiedLayoutHidesAlignmentAndDimensions)
{
    struct SLayoutCase
    {
        int family;
        int ovenType;
        bool alignment;
        bool dimensions;
    };
    for (const SLayoutCase& c : {SLayoutCase{kFamilyOven, 0, true, true}, SLayoutCase{kFamilyKiln, 0, false, false},
                                 SLayoutCase{kFamilyFood, 0, false, false}, SLayoutCase{kFamilyOven, 1, false, false},
                                 SLayoutCase{kFamilyReflow, 1, false, true}}) {
        UseFamily(c.family);
        auto* oven = new COven;
        oven->SetOvenTypeCode(c.ovenType);
        file.SetOven(oven, 1);
        // A non-zero mode is needed for the last check, since a hidden box read as unchecked would
        // turn it into 0.
        file.GetProduct()->SetProbeAlignmentMode(1);
        auto page = Page(0);
        EXPECT_EQ(!page->GetDlgItem(CPPageProcessProductDlg::IDC_ALIGNMENT_MODE)->isHidden(), c.alignment)
            << c.family << " " << c.ovenType;
        for (int id : {CPPageProcessProductDlg::IDC_LENGTH, CPPageProcessProductDlg::IDC_WIDTH})
            EXPECT_EQ(!page->GetDlgItem(id)->isHidden(), c.dimensions) << c.family << " " << c.ovenType;
        ASSERT_TRUE(page->UpdateData(TRUE)) << c.family;
        EXPECT_EQ(file.GetProduct()->GetProbeAlignmentMode(), 1);
        // The fixture's 500 mm must also survive where the length field is hidden and was not
        // filled in by anyone.
        EXPECT_DOUBLE_EQ(file.GetProduct()->GetLength().GetMillimeters(), 500);
    }
}

// A product by itself has no oven: its own form tells a batch load, which
// takes the simplified layout as a timed oven's product does.
TEST_F(ProductPageTest, AProductFileOfABatchFormTakesTheSimplifiedLayout)
{
    UseFamily(kFamilyOven);
    for (const auto& [form, alignment] : {std::pair{0, false}, std::pair{2, false}, std::pair{3, true}}) {
        SCOPED_TRACE(form);
        file.GetProduct()->Set3DObjectKind(form);
        auto page = Page(1);
        EXPECT_EQ(!page->GetDlgItem(CPPageProcessProductDlg::IDC_ALIGNMENT_MODE)->isHidden(), alignment);
        EXPECT_EQ(!page->GetDlgItem(CPPageProcessProductDlg::IDC_LENGTH)->isHidden(), alignment);
        sheet.RemovePage(page.get());
    }
}

// The oven page may change the oven's type while the sheet is open: the
// product page then offers the view of the rack the new oven carries.
TEST_F(ProductPageTest, TheOvensTypeDecidesTheRackViewOffered)
{
    struct SOvenCase
    {
        int family;
        int ovenType;
        int form;
        bool offered;
    };
    for (const SOvenCase& c : {SOvenCase{kFamilyFood, 0, 3, false}, SOvenCase{kFamilyFood, 1, 0, true},
                               SOvenCase{kFamilyKiln, 4, 4, true}, SOvenCase{kFamilyKiln, 0, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.family << " oven " << c.ovenType);
        UseFamily(c.family);
        auto* oven = new COven;
        oven->SetOvenTypeCode(0);
        file.SetOven(oven, 1);
        file.GetProduct()->Set3DObjectKind(3);
        auto page = Page(0);
        // The starting point of each case is a page without the 3-D view, so an offer seen later
        // comes from the second activation.
        EXPECT_TRUE(Box(*page, CPPageProcessProductDlg::IDC_3D_VIEW)->isHidden());
        // Back from the oven page with another type.
        oven->SetOvenTypeCode(c.ovenType);
        page->OnSetActive();
        EXPECT_EQ(file.GetProduct()->Get3DObjectKind(), c.form);
        EXPECT_EQ(!Box(*page, CPPageProcessProductDlg::IDC_3D_VIEW)->isHidden(), c.offered);
        sheet.RemovePage(page.get());
    }
}

// A food load on a timed food oven is carried as a rack or as a trolley,
// chosen with the 3-D view; a batch oven's load is a tray.
TEST_F(ProductPageTest, AFoodLoadIsCarriedAsTheUserChooses)
{
    UseFamily(kFamilyFood);
    for (const auto& [ovenType, kinds] : {std::pair{2, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(ovenType);
        auto* oven = new COven;
        oven->SetOvenTypeCode(ovenType);
        file.SetOven(oven, 1);
        // The product is shared by both rounds; with the flag cleared, the click below switches
        // the 3-D view on and not off.
        file.GetProduct()->Set3DModel(0);
        auto page = Page(0);
        Box(*page, CPPageProcessProductDlg::IDC_3D_VIEW)->click();
        auto* kind = qobject_cast<QComboBox*>(page->GetDlgItem(CPPageProcessProductDlg::IDC_RACK_KIND));
        ASSERT_NE(kind, nullptr);
        EXPECT_FALSE(kind->isHidden());
        ASSERT_EQ(kind->count(), kinds);
        if (kinds == 2) {
            // The item data holds the carrier, so the rack is 1 although it stands at index 0; the
            // trolley at index 1 has the data 2.
            EXPECT_EQ(kind->currentData().toInt(), 1);
            kind->setCurrentIndex(1);
            // Qt emits activated only for a choice made by the user, so setting the index in code
            // has to be followed by the signal.
            emit kind->activated(1);
            EXPECT_EQ(file.GetProduct()->Get3DObjectKind(), 2);
            // Changing the carrier must leave the window attached to the same product.
            EXPECT_EQ(page->Get3DWindow()->GetModel(), file.GetProduct());
        }
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(file.GetProduct()->Get3DObjectKind(), kinds == 2 ? 2 : 0);
        sheet.RemovePage(page.get());
    }
}

// A load turned on the page is kept as it is seen: the next showing of
// the product starts from that view.
TEST_F(ProductPageTest, TheRackIsStoredAsTurnedOnThePage)
{
    UseFamily(kFamilyFood);
    file.GetProduct()->Set3DObjectKind(0);
    auto page = Page(0);
    Box(*page, CPPageProcessProductDlg::IDC_3D_VIEW)->click();
    CG3DProbeWindow* window = page->Get3DWindow();
    ASSERT_NE(window, nullptr);
    window->SetViewAngle({75.0, 40.0, 0.0});
    CG3DProbeWindow::Vector3 eye{}, direction{};
    window->GetView(eye, direction);
    ASSERT_TRUE(page->UpdateData(TRUE));
    CProduct::Vector3 storedEye{}, storedDirection{};
    file.GetProduct()->Get3DView(storedEye, storedDirection);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(storedEye[i], eye[i]) << i;
        EXPECT_DOUBLE_EQ(storedDirection[i], direction[i]) << i;
    }
}

// The product folder's settings hold for the product files: with the
// folder fixed, loading and saving ask in the program's own dialog.
TEST_F(ProductPageTest, AFixedProductFolderKeepsLoadAndSaveInIt)
{
    auto page = Page(1);
    for (const int fixed : {0, 1}) {
        SCOPED_TRACE(fixed);
        options->SetFixProductDir(fixed);
        const SFileDialogCounts counts = CountFileDialogs([&] {
            page->OnLoad();
            page->OnSaveAs();
        });
        EXPECT_EQ(counts.dialogs, 2);
        EXPECT_EQ(counts.fixedFolder, 2 * fixed);
    }
}

// The Oven line keeps whether probes are aligned along the belt; it can be
// set only while the probes are aligned, and other lines and timed ovens do
// not show it.
TEST_F(ProductPageTest, TheAlongTheBeltFlagIsOfferedOnTheOvenLineWhileProbesAreAligned)
{
    struct SAlongCase
    {
        int family;
        int ovenType;
        bool shown;
    };
    for (const SAlongCase& c : {SAlongCase{kFamilyOven, 0, true}, SAlongCase{kFamilyOven, 1, false},
                                SAlongCase{kFamilyReflow, 0, false}, SAlongCase{kFamilySolar, 0, false}}) {
        UseFamily(c.family);
        auto* oven = new COven;
        oven->SetOvenTypeCode(c.ovenType);
        file.SetOven(oven, 1);
        // Both values are reset in each case, so the page starts unaligned and the 1 expected
        // later comes from the clicks.
        file.GetProduct()->SetProbeAlignmentMode(0);
        file.GetProduct()->SetAlignmentOption(0);
        auto page = Page(0);
        QCheckBox* along = Box(*page, CPPageProcessProductDlg::IDC_ALIGNMENT_OPTION);
        ASSERT_NE(along, nullptr);
        EXPECT_EQ(!along->isHidden(), c.shown) << c.family << " " << c.ovenType;
        if (!c.shown)
            continue;
        EXPECT_FALSE(along->isEnabled());
        Box(*page, CPPageProcessProductDlg::IDC_ALIGNMENT_MODE)->click();
        ASSERT_TRUE(along->isEnabled());
        along->click();
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(file.GetProduct()->GetAlignmentOption(), 1);
        EXPECT_EQ(file.GetProduct()->GetProbeAlignmentMode(), 1);
        // Shown again as kept; a locked process file cannot change it.
        file.SetPassword("secret");
        // A second page on the same product shows that the flag is read back, and that the
        // password makes the box read-only without unchecking it.
        auto again = Page(0);
        EXPECT_TRUE(Box(*again, CPPageProcessProductDlg::IDC_ALIGNMENT_OPTION)->isChecked());
        EXPECT_FALSE(Box(*again, CPPageProcessProductDlg::IDC_ALIGNMENT_OPTION)->isEnabled());
        // The password is taken off again, or the following cases would start with a locked file.
        file.SetPassword("");
    }
}

// A product of a laminator's process file takes its choice of 1 or 4 on the
// page; products of other ovens and products edited by themselves are not
// offered it.
TEST_F(ProductPageTest, ALaminatorsProductTakesItsChoiceOfOneOrFour)
{
    UseFamily(kFamilySolar);
    for (int type : {6, 7}) {
        auto* oven = new COven;
        oven->SetOvenTypeCode(type);
        file.SetOven(oven, 1);
        // Starts from 4, so that the later 1 is a real change.
        file.GetProduct()->SetLaminatorChoice(4);
        auto page = Page(0);
        auto* choice = qobject_cast<QComboBox*>(page->GetDlgItem(CPPageProcessProductDlg::IDC_LAMINATOR));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(!choice->isHidden(), type == 6) << type;
        if (type != 6)
            continue;
        EXPECT_EQ(choice->currentData().toInt(), 4);
        sheet.SetModified(0);
        // The entry is found by its data and not by its place in the list, so the order of the
        // entries does not matter.
        choice->setCurrentIndex(choice->findData(1));
        emit choice->activated(choice->currentIndex());
        EXPECT_EQ(file.GetProduct()->GetLaminatorChoice(), 1);
        EXPECT_TRUE(sheet.IsModified());
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(file.GetProduct()->GetLaminatorChoice(), 1);
    }
    auto* laminator = new COven;
    laminator->SetOvenTypeCode(6);
    file.SetOven(laminator, 1);
    // The file still holds the laminator here; the choice is hidden because the product is edited
    // by itself.
    auto alone = Page(1);
    EXPECT_TRUE(alone->GetDlgItem(CPPageProcessProductDlg::IDC_LAMINATOR)->isHidden());
}

// The reflow line's wave and pallet products say what they are where the
// alignment was, and are saved aligned.
TEST_F(ProductPageTest, ReflowWaveProductsAreAlwaysAligned)
{
    UseFamily(kFamilyReflow);
    file.SetOven(new COven, 1);
    for (const auto& [type, note] : {std::pair{1, "wave product"}, std::pair{2, "pallet product"}}) {
        file.GetProduct()->SetProductType(type);
        file.GetProduct()->SetProbeAlignmentMode(0);
        auto page = Page(0);
        QWidget* shown = page->GetDlgItem(CPPageProcessProductDlg::IDC_PRODUCT_TYPE_NOTE);
        EXPECT_FALSE(shown->isHidden()) << type;
        // The text is read through the Qt property, because the control is only known as a QWidget
        // here.
        EXPECT_EQ(shown->property("text").toString().toStdString(), note);
        EXPECT_TRUE(page->GetDlgItem(CPPageProcessProductDlg::IDC_ALIGNMENT_MODE)->isHidden());
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(file.GetProduct()->GetProbeAlignmentMode(), 1) << type;
    }
    // Back to type 0, the note goes and the alignment box returns.
    file.GetProduct()->SetProductType(0);
    auto board = Page(0);
    EXPECT_TRUE(board->GetDlgItem(CPPageProcessProductDlg::IDC_PRODUCT_TYPE_NOTE)->isHidden());
    EXPECT_FALSE(board->GetDlgItem(CPPageProcessProductDlg::IDC_ALIGNMENT_MODE)->isHidden());
}

// A product without probes starts with the installation's number of them,
// also one opened by itself, which then closes without a question.
TEST_F(ProductPageTest, AProductWithoutProbesGetsTheDefaultNumber)
{
    options->SetDefaultNumberOfProbes(6);
    ASSERT_EQ(file.GetProduct()->GetProbeMapEntryCount(), 0);
    auto page = Page(0);
    EXPECT_EQ(file.GetProduct()->GetProbeMapEntryCount(), 6);

    // A new product is needed, since the first one already has its 6 probes and would prove
    // nothing.
    file.SetProduct(new CProduct);
    auto alone = Page(1);
    EXPECT_EQ(file.GetProduct()->GetProbeMapEntryCount(), 6);
    EXPECT_TRUE(alone->OnQueryCancel());
    EXPECT_TRUE(messages.empty());

    // A locked process file's product is left as it is.
    file.SetProduct(new CProduct);
    file.SetPassword("secret");
    auto locked = Page(0);
    EXPECT_EQ(file.GetProduct()->GetProbeMapEntryCount(), 0);
}

} // namespace

} // namespace process_product_page_test
