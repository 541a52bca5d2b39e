// The product page of the process sheet: its dimensions, the probe
// alignment rule, the customer information in the comments and the product
// file it saves standalone.
#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/product/process_product_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace process_product_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

class ProductPageTest : public CSheetPageTest
{
protected:
    ProductPageTest() : CSheetPageTest({{919, "Product"}})
    {
        auto* product = new CProduct;
        product->SetLength(CMillimeters(500, kLengthMillimeters));
        product->SetWidth(CMillimeters(300, kLengthMillimeters));
        file.SetProduct(product);
        sheet.SetProcessFile(&file);
    }

    std::unique_ptr<CPPageProcessProductDlg> Page(int productFile)
    {
        sheet.SetEditMode(productFile ? CPSheetProcess::kModeProduct : CPSheetProcess::kModeProcessFile);
        auto page = std::make_unique<CPPageProcessProductDlg>(&sheet, productFile, productFile, 0);
        sheet.AddPage(page.get());
        page->resize(700, 600);
        page->OnSetActive();
        return page;
    }
    static void Type(CPropertyPage& page, int id, const std::string& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(page.GetDlgItem(id));
        edit->setText(QString::fromStdString(text));
        emit edit->textEdited(edit->text());
    }
    static QCheckBox* Box(CPropertyPage& page, int id) { return qobject_cast<QCheckBox*>(page.GetDlgItem(id)); }
};

TEST_F(ProductPageTest, OnlyLengthsFrom10To10000MmGoToTheProductAtOnce)
{
    auto page = Page(0);
    struct SLengthCase
    {
        double mm;
        bool taken;
    };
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
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(file.GetProduct()->GetWidth().GetMillimeters(), 300);
}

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
    page->m_editCustomerInformation = [&](CString& text) {
        given = text;
        text = "Acme;Rack;;;;;";
        return true;
    };
    page->OnCustomerInformation();
    EXPECT_EQ(given, CString("Acme;Tray"));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(file.GetProduct()->GetComments(), CString("Acme;Rack;;;;;"));
}

TEST_F(ProductPageTest, StandaloneSaveAsShowsTheNewPathAndClosesQuietly)
{
    auto page = Page(1);
    Type(*page, CPPageProcessProductDlg::IDC_NAME, "Tray");
    page->m_promptPath = [&](CString& path, int open) {
        EXPECT_EQ(open, 0);
        path = Path("tray.prd");
        return true;
    };
    page->OnSaveAs();
    EXPECT_NE(sheet.windowTitle().toStdString().find("tray.prd"), std::string::npos);
    CProduct stored;
    ASSERT_TRUE(LoadProduct(&stored, Path("tray.prd"), 0, 0));
    EXPECT_EQ(stored.GetProductName(), CString("Tray"));
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
}

} // namespace

} // namespace process_product_page_test
