// The layout page of the print settings: margins in the display unit with
// their arrows and the 100 mm check, the font scale, the first page number
// and the template-password lock.

#include "kalvix/reports/ui/settings/print_options_layout_dlg.h"

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/print_options_property_sheet_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace print_options_layout_dlg_test {

namespace {

// A page is built with EnsureBuilt and needs no sheet around it. UpdateData(TRUE) then carries the
// fields into CPrintOptions and returns false when a check fails, while UpdateData(FALSE) goes the
// other way. Typing or stepping alone is not expected to change the options.
class PrintOptionsLayoutPage : public ::testing::Test
{
protected:
    PrintOptionsLayoutPage() { kalvix::ui::test::App(); }
    void SetUp() override { CUnitsExchange::SetFormatter(&formatter); }
    // The exchange holds a plain pointer to this fixture's formatter. It is cleared here because
    // the formatter is destroyed with the fixture, and a later test would otherwise find a
    // dangling pointer.
    void TearDown() override { CUnitsExchange::SetFormatter(nullptr); }

    std::string EditText(CPrintOptionsLayoutDlg& page, int id)
    {
        return page.GetDlgItemAs<QLineEdit>(id)->text().toStdString();
    }
    void Type(CPrintOptionsLayoutDlg& page, int id, const char* text)
    {
        // Replaces the whole text of the field, so a test need not clear what the page had put
        // there.
        page.GetDlgItemAs<QLineEdit>(id)->setText(QString::fromLatin1(text));
    }

    // Holds the range message, the percent text and the unit captions. The captions are compared
    // word for word, the message by its opening words.
    CScopedStringTable strings{{{33114, "Please enter a length between %1 and %2 %3."}, {144, "%d%%"},
                                {33117, "mm"}, {33118, "cm"}, {33121, "in"}}};
    // The unit captions of the four margins, top, bottom, left, right.
    std::vector<std::string> UnitCaptions(CPrintOptionsLayoutDlg& page)
    {
        std::vector<std::string> captions;
        for (int id : {CPrintOptionsLayoutDlg::kMarginTopUnit, CPrintOptionsLayoutDlg::kMarginBottomUnit,
                       CPrintOptionsLayoutDlg::kMarginLeftUnit, CPrintOptionsLayoutDlg::kMarginRightUnit})
            captions.push_back(page.GetDlgItemAs<QLabel>(id)->text().toStdString());
        return captions;
    }
    CUnitsFormatter formatter;
    std::vector<std::string> messages;
    // Declared after messages so that it is destroyed first; the handler writes to that vector
    // through this.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    }};
};

} // namespace

TEST_F(PrintOptionsLayoutPage, CentimetreMarginsStepByATenthBetweenZeroAndTen)
{
    formatter.SetLengthUnit(kLengthMillimeters);
    CPrintOptions options;
    // The three margins start in the middle, at the lower end and at the upper end of the range,
    // so one arrow step each covers a normal step and both stops.
    options.MarginTop.SetValue(10.0, kLengthMillimeters);
    options.MarginLeft.SetValue(0.0, kLengthMillimeters);
    options.MarginRight.SetValue(100.0, kLengthMillimeters);
    CPrintOptionsLayoutDlg page(&options, CPrintOptionsLayoutDlg::kRunReportTemplate, false, false, &formatter);
    page.EnsureBuilt();
    EXPECT_EQ(page.GetMarginDisplayUnit(), kLengthCentimeters);
    // The parentheses matter: they make four copies of the caption, one for each margin.
    EXPECT_EQ(UnitCaptions(page), std::vector<std::string>(4, "cm")) << "millimetres show as centimetres";
    EXPECT_EQ(EditText(page, CPrintOptionsLayoutDlg::kMarginTopEdit), "1.0");

    struct Case
    {
        int spin;
        int edit;
        bool up;
        const char* shown;
    };
    // Top goes from 1.0 to 1.1. Left is stepped down from 0.0 and right is stepped up from 10.0,
    // and both have to stay where they are.
    for (const Case& c : {Case{CPrintOptionsLayoutDlg::kMarginTopSpin, CPrintOptionsLayoutDlg::kMarginTopEdit, true, "1.1"},
                          Case{CPrintOptionsLayoutDlg::kMarginLeftSpin, CPrintOptionsLayoutDlg::kMarginLeftEdit, false, "0.0"},
                          Case{CPrintOptionsLayoutDlg::kMarginRightSpin, CPrintOptionsLayoutDlg::kMarginRightEdit, true, "10.0"}})
    {
        page.OnMarginSpin(c.spin, c.up);
        EXPECT_EQ(EditText(page, c.edit), c.shown) << c.edit;
    }
    ASSERT_TRUE(page.UpdateData(TRUE));
    // The field shows 1.1 cm and the option is read in millimetres, so 11.0 proves that the unit
    // is converted on the way back.
    EXPECT_NEAR(options.MarginTop.GetMillimeters(), 11.0, 1e-9);
    EXPECT_NEAR(options.MarginLeft.GetMillimeters(), 0.0, 1e-9);
    EXPECT_NEAR(options.MarginRight.GetMillimeters(), 100.0, 1e-9);
    // Values at 0 and at exactly 100 mm count as in range, so no message may appear.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintOptionsLayoutPage, InchMarginsStopAt394AndFourInchesFailTheCheck)
{
    formatter.SetLengthUnit(kLengthInches);
    CPrintOptions options;
    // One tenth more would be 4.0 inches, or 101.6 mm, which is over the limit. The step therefore
    // has to stop at 3.94 inches, about 100.08 mm.
    options.MarginTop.SetValue(3.9, kLengthInches);
    CPrintOptionsLayoutDlg page(&options, CPrintOptionsLayoutDlg::kRunReportTemplate, false, false, &formatter);
    page.EnsureBuilt();
    EXPECT_EQ(page.GetMarginDisplayUnit(), kLengthInches);
    EXPECT_EQ(UnitCaptions(page), std::vector<std::string>(4, "in"));
    page.OnMarginSpin(CPrintOptionsLayoutDlg::kMarginTopSpin, true);
    EXPECT_EQ(EditText(page, CPrintOptionsLayoutDlg::kMarginTopEdit), "3.9");  // 3.94 shown with one decimal
    page.OnMarginSpin(CPrintOptionsLayoutDlg::kMarginTopSpin, true);
    ASSERT_TRUE(page.UpdateData(TRUE));
    // The tolerance of 0.3 mm is smaller than the gap of about 1.02 mm between 3.9 and 3.94
    // inches, so the stored margin has to follow the 3.9 shown in the field, not the limit behind
    // it.
    EXPECT_NEAR(options.MarginTop.GetMillimeters(), 3.9 * 25.4, 0.3) << "never above 3.94 inches";
    EXPECT_LE(options.MarginTop.GetMillimeters(), 3.94 * 25.4 + 1e-6);

    // The bottom margin is not set in this test, so its initial value is remembered to prove that
    // the refused entry left it alone.
    const double bottomBefore = options.MarginBottom.GetMillimeters();
    Type(page, CPrintOptionsLayoutDlg::kMarginBottomEdit, "4");
    EXPECT_FALSE(page.UpdateData(TRUE)) << "4 inches are 101.6 mm";
    // Stops the test unless there is exactly one message, because the next line reads the first
    // entry.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Please enter a length"), std::string::npos);
    EXPECT_DOUBLE_EQ(options.MarginBottom.GetMillimeters(), bottomBefore);
}

TEST_F(PrintOptionsLayoutPage, FontScaleFirstPageAndLayouts)
{
    CPrintOptions options;
    // The slider works in whole percent: 1.234 becomes 123 and is stored as 1.23. Saving the page
    // therefore rounds the scale even when the slider was not touched.
    options.ReportFontScaler = 1.234;
    options.FirstPageNumber = 5;
    options.ViewDataHideBlankLines = 1;
    options.ReportTitle = "Oven 3";
    {
        CPrintOptionsLayoutDlg page(&options, CPrintOptionsLayoutDlg::kRunReportTemplate, false, false, &formatter);
        page.EnsureBuilt();
        EXPECT_EQ(page.GetDlgItemAs<QSlider>(CPrintOptionsLayoutDlg::kFontScaleSlider)->value(), 123);
        EXPECT_EQ(EditText(page, CPrintOptionsLayoutDlg::kTitleEdit), "Oven 3");
        Type(page, CPrintOptionsLayoutDlg::kFirstPageEdit, "0");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_DOUBLE_EQ(options.ReportFontScaler, 1.23);
        EXPECT_EQ(options.FirstPageNumber, 1) << "a first page number below 1 is stored as 1";
        EXPECT_EQ(options.ViewDataHideBlankLines, 1);
    }
    // The brazing survey's page has neither title nor blank-lines box.
    const SPrintOptionsSheetChoice brazing = ChoosePrintOptionsLayout(true, false);
    EXPECT_EQ(brazing.layoutTemplate, CPrintOptionsLayoutDlg::kBrazingSurveyTemplate);
    // Set back to 5 because the first page stored 1. Nothing is typed below, so the 1 read
    // afterwards has to come from this page's own save.
    options.FirstPageNumber = 5;
    {
        CPrintOptionsLayoutDlg page(&options, brazing.layoutTemplate, brazing.noViewData, brazing.noTitle, &formatter);
        page.EnsureBuilt();
        // GetDlgItem gives null for a control the template does not have, which is how the tests
        // tell a missing field from a disabled one.
        EXPECT_EQ(page.GetDlgItem(CPrintOptionsLayoutDlg::kTitleEdit), nullptr);
        ASSERT_TRUE(page.UpdateData(TRUE));
        // Fields that are missing are treated differently: without its box the blank-lines setting
        // goes from 1 to 0, while the report title keeps its text.
        EXPECT_EQ(options.ViewDataHideBlankLines, 0);
        EXPECT_EQ(options.FirstPageNumber, 1);
        EXPECT_EQ(options.ReportTitle, "Oven 3");
    }
    const SPrintOptionsSheetChoice surveying = ChoosePrintOptionsLayout(false, true);
    EXPECT_TRUE(surveying.noViewData);
    // The same check for the surveying layout: 5 goes in, nothing is typed, and 1 has to come out.
    options.FirstPageNumber = 5;
    {
        CPrintOptionsLayoutDlg page(&options, surveying.layoutTemplate, surveying.noViewData, surveying.noTitle,
                                    &formatter);
        page.EnsureBuilt();
        EXPECT_EQ(page.GetDlgItem(CPrintOptionsLayoutDlg::kProbeMemosCheck), nullptr);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(options.FirstPageNumber, 1);
    }
}

// The run report's page switches the printed listing's title row, shown
// unless the user clears the box.
TEST_F(PrintOptionsLayoutPage, TheListingsTitleRowIsSwitchedOnThePage)
{
    CPrintOptions options;
    EXPECT_EQ(options.ViewDataShowTitleRow, 1);
    CPrintOptionsLayoutDlg page(&options, CPrintOptionsLayoutDlg::kRunReportTemplate, false, false, &formatter);
    page.EnsureBuilt();
    auto* box = page.GetDlgItemAs<QCheckBox>(CPrintOptionsLayoutDlg::kViewDataTitleRowCheck);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // The setting starts at 1, so clearing the box comes first: only a change to 0 shows that the
    // page writes it. Ticking it again on the same page then checks the other direction.
    box->setChecked(false);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(options.ViewDataShowTitleRow, 0);
    box->setChecked(true);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(options.ViewDataShowTitleRow, 1);
}

TEST_F(PrintOptionsLayoutPage, ALockedTemplateDisablesTheFieldsButNotTheScale)
{
    CPrintOptions options;
    options.SetReportTemplatePassword("secret", "secret");
    // The lock needs both the password and this 0. Further down the password stays set and the
    // flag alone becomes 1, which is enough to enable the fields.
    options.ReportTemplateUnlocked = 0;
    CPrintOptionsLayoutDlg page(&options, CPrintOptionsLayoutDlg::kRunReportTemplate, false, false, &formatter);
    page.EnsureBuilt();
    EXPECT_TRUE(page.IsLocked());
    for (int id : {CPrintOptionsLayoutDlg::kTitleEdit, CPrintOptionsLayoutDlg::kFooterEdit,
                   CPrintOptionsLayoutDlg::kFirstPageEdit, CPrintOptionsLayoutDlg::kProbeMemosCheck,
                   CPrintOptionsLayoutDlg::kMarginTopEdit, CPrintOptionsLayoutDlg::kMarginBottomEdit,
                   CPrintOptionsLayoutDlg::kHideBlankLinesCheck, CPrintOptionsLayoutDlg::kViewDataEdit})
        EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(page.GetDlgItem(CPrintOptionsLayoutDlg::kFontScaleSlider)->isEnabled());

    options.ReportTemplateUnlocked = 1;
    // A second page is built because the test checks the state a page is given when it is built,
    // not whether an open page follows the flag.
    CPrintOptionsLayoutDlg unlocked(&options, CPrintOptionsLayoutDlg::kRunReportTemplate, false, false, &formatter);
    unlocked.EnsureBuilt();
    EXPECT_TRUE(unlocked.GetDlgItem(CPrintOptionsLayoutDlg::kTitleEdit)->isEnabled());
}

TEST_F(PrintOptionsLayoutPage, TheTrendPageEditsTheTrendTitleFooterAndItemsAndTheSharedMargins)
{
    using Trend = CPrintOptionsLayoutSPCDlg;
    CPrintOptions options;
    options.ReportTitle = "Run title";
    options.UserFooter = "Run footer";
    options.SPCReportTitle = "Trend title";
    // 0x4 belongs to neither of the two boxes checked here. It is set so that saving can be shown
    // to change just the bits of those boxes.
    options.SPCItemsToInclude = Trend::kStatisticsItem | Trend::kFileListItem | 0x4u;
    // A template lock holds the run report's fields, not the trend's.
    options.SetReportTemplatePassword("secret", "secret");
    // The same lock that disables the run report's page in the test above, so IsLocked being false
    // here shows that the trend page ignores it.
    options.ReportTemplateUnlocked = 0;
    Trend page(&options, false, &formatter);
    page.EnsureBuilt();
    // Loads the options into the fields before the title and the boxes are compared.
    page.UpdateData(FALSE);
    EXPECT_FALSE(page.IsLocked());
    EXPECT_EQ(EditText(page, CPrintOptionsLayoutDlg::kTitleEdit), "Trend title");
    for (int id : {CPrintOptionsLayoutDlg::kViewDataEdit, CPrintOptionsLayoutDlg::kFirstPageEdit,
                   CPrintOptionsLayoutDlg::kHideBlankLinesCheck})
        EXPECT_EQ(page.GetDlgItem(id), nullptr) << id;
    auto* statistics = page.GetDlgItemAs<QCheckBox>(Trend::kStatisticsCheck);
    auto* files = page.GetDlgItemAs<QCheckBox>(Trend::kFileListCheck);
    // Stops the test if either box is missing, since both pointers are dereferenced from here on.
    ASSERT_TRUE(statistics && files);
    EXPECT_TRUE(statistics->isChecked() && files->isChecked());

    statistics->setChecked(false);
    Type(page, CPrintOptionsLayoutDlg::kTitleEdit, "Line 3 trend");
    Type(page, CPrintOptionsLayoutDlg::kFooterEdit, "QA");
    // The margin is typed in centimetres: 2.5 has to arrive as 25.0 mm in MarginTop, the same
    // option the run report's page edits.
    Type(page, CPrintOptionsLayoutDlg::kMarginTopEdit, "2.5");
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(options.SPCReportTitle, "Line 3 trend");
    EXPECT_EQ(options.SPCUserFooter, "QA");
    EXPECT_EQ(options.SPCItemsToInclude, Trend::kFileListItem | 0x4u) << "other bits kept";
    // The run report's texts have to survive, since both pages use the same field numbers for
    // title and footer but store them in different options.
    EXPECT_EQ(options.ReportTitle, "Run title");
    EXPECT_EQ(options.UserFooter, "Run footer");
    EXPECT_NEAR(options.MarginTop.GetMillimeters(), 25.0, 1e-9);

    // A margin out of range keeps the settings as they were.
    files->setChecked(false);
    // 12 cm is 120 mm, over the limit of 100. The file-list box was cleared just before, yet its
    // bit has to stay set: a failed margin check means that the items are not stored either.
    Type(page, CPrintOptionsLayoutDlg::kMarginTopEdit, "12");
    EXPECT_FALSE(page.UpdateData(TRUE));
    EXPECT_EQ(options.SPCItemsToInclude, Trend::kFileListItem | 0x4u);

    // The brazing variant has no title or footer.
    Trend brazing(&options, true, &formatter);
    brazing.EnsureBuilt();
    EXPECT_EQ(brazing.GetDlgItem(CPrintOptionsLayoutDlg::kTitleEdit), nullptr);
    EXPECT_EQ(brazing.GetDlgItem(CPrintOptionsLayoutDlg::kFooterEdit), nullptr);
    EXPECT_NE(brazing.GetDlgItem(Trend::kFileListCheck), nullptr);

    // The sheet: OK takes the copy, Cancel leaves the settings.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        // New settings for each answer, so the title accepted with OK cannot carry over into the
        // other round.
        CPrintOptions settings;
        settings.SPCReportTitle = "Before";
        // The function passed in takes the place of showing the sheet: it edits the page, and the
        // code it returns comes back as the result.
        EXPECT_EQ(RunTrendPrintOptionsSheet(settings, nullptr, false,
                                            [answer](CPrintOptionsPropertySheetDlg& sheet) {
                                                // The page is reached through its base class, which
                                                // is enough because the title field's number is
                                                // declared there.
                                                auto* shown = static_cast<CPrintOptionsLayoutDlg*>(sheet.GetPage(0));
                                                shown->EnsureBuilt();
                                                shown->UpdateData(FALSE);
                                                shown->GetDlgItemAs<QLineEdit>(CPrintOptionsLayoutDlg::kTitleEdit)
                                                    ->setText(QStringLiteral("After"));
                                                // The page is saved in both rounds, before the
                                                // answer is known. With IDCANCEL the settings still
                                                // have to read Before, so the page must be writing
                                                // to the sheet's copy, which OK alone takes over.
                                                EXPECT_TRUE(shown->UpdateData(TRUE));
                                                return answer;
                                            }),
                  answer);
        EXPECT_EQ(settings.SPCReportTitle, answer == IDOK ? "After" : "Before");
    }
}

} // namespace print_options_layout_dlg_test
