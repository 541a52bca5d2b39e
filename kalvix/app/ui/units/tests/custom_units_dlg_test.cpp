// The custom units dialog: typed ranges stored in millivolts and
// microamperes, the preview kept off the entry until OK, a cleared box that
// only switches the unit off, and a value out of range that keeps the entry
// shown.
#include "kalvix/app/ui/units/custom_units_dlg.h"
#include "kalvix/foundation/units/tests/scoped_regional_settings.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace custom_units_dlg_test {

CAxisCustomUnits Entry(int type, double inputLow, double inputHigh, double outputLow, double outputHigh)
{
    CAxisCustomUnits entry;
    entry.SensorType = type;
    entry.Use = 1;
    entry.Name = "Pressure";
    entry.Unit = "bar";
    entry.LimitMin = inputLow;
    entry.LimitMax = inputHigh;
    entry.Min = outputLow;
    entry.Max = outputHigh;
    return entry;
}

class CustomUnitsDlgTest : public ::testing::Test
{
protected:
    // The options' two entries and one of a type the dialog does not list.
    std::vector<CAxisCustomUnits> list{Entry(5, 0, 11000, 0, 100), Entry(8, 0, 0, 0, 0), Entry(6, 0, 24000, 0, 1000)};
    CUnitsFormatter units;
    std::vector<CString> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    }};

    // The dialog on a copy of the list, initialised.
    std::vector<CAxisCustomUnits> edited = list;
    std::unique_ptr<CCustomUnitsDlg> Open(bool volts)
    {
        edited = list;
        auto dialog = std::make_unique<CCustomUnitsDlg>(&units, volts);
        dialog->SetList(&edited);
        dialog->EnsureInitialised();
        return dialog;
    }

    void Type(CCustomUnitsDlg& dialog, int id, const char* text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(QString::fromLatin1(text));
    }
};

// The dialog shows its picture beside the types.
TEST_F(CustomUnitsDlgTest, TheDialogShowsItsPicture)
{
    const std::unique_ptr<CCustomUnitsDlg> shown = Open(false);
    const auto* picture = shown->GetDlgItemAs<QLabel>(CCustomUnitsDlg::IDC_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(CustomUnitsDlgTest, TypedRangesAreStoredInTheStoredUnit)
{
    struct SCase
    {
        const char* name;
        bool volts;
        int row;
        const char* low;
        const char* high;
        double storedLow, storedHigh;
    } cases[] = {
        {"voltage in volts", true, 0, "0", "5", 0, 5000},
        {"voltage in millivolts", false, 0, "-20", "300", -20, 300},
        {"current in milliamperes, ends swapped", false, 1, "20", "4", 4000, 20000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CCustomUnitsDlg> shown = Open(c.volts);
        CCustomUnitsDlg& dialog = *shown;
        ASSERT_EQ(dialog.GetDlgItemAs<QComboBox>(CCustomUnitsDlg::IDC_TYPES)->count(), 2);   // type 8 is not listed
        dialog.SelectRow(c.row);
        Type(dialog, CCustomUnitsDlg::IDC_INPUT_LOW, c.low);
        Type(dialog, CCustomUnitsDlg::IDC_INPUT_HIGH, c.high);
        EXPECT_DOUBLE_EQ(dialog.GetPreview().LimitMin, c.storedLow);
        EXPECT_DOUBLE_EQ(dialog.GetPreview().LimitMax, c.storedHigh);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        const CAxisCustomUnits& stored = edited[c.row == 0 ? 0 : 2];
        EXPECT_DOUBLE_EQ(stored.LimitMin, c.storedLow);
        EXPECT_DOUBLE_EQ(stored.LimitMax, c.storedHigh);
        EXPECT_EQ(stored.Use, 1);
    }
    EXPECT_TRUE(messages.empty());
}

// The boxes show and read numbers with the user's decimal separator: the
// shown values survive OK and typed fractions are not cut at the comma.
TEST_F(CustomUnitsDlgTest, TypedFractionsTakeTheUsersDecimalSeparator)
{
    CScopedRegionalSettings regional(units);
    struct SCase
    {
        bool german;
        const char* low;
        const char* high;
        const char* outputHigh;
    } cases[] = {{true, "0,5", "4,5", "99,5"}, {false, "0.5", "4.5", "99.5"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.low);
        regional.Use(c.german);
        const std::unique_ptr<CCustomUnitsDlg> shown = Open(true);
        CCustomUnitsDlg& dialog = *shown;
        dialog.SelectRow(0);
        Type(dialog, CCustomUnitsDlg::IDC_INPUT_LOW, c.low);
        Type(dialog, CCustomUnitsDlg::IDC_INPUT_HIGH, c.high);
        Type(dialog, CCustomUnitsDlg::IDC_OUTPUT_HIGH, c.outputHigh);
        EXPECT_DOUBLE_EQ(dialog.GetPreview().LimitMin, 500);
        EXPECT_DOUBLE_EQ(dialog.GetPreview().LimitMax, 4500);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_DOUBLE_EQ(edited[0].LimitMin, 500);
        EXPECT_DOUBLE_EQ(edited[0].LimitMax, 4500);
        EXPECT_DOUBLE_EQ(edited[0].Max, 99.5);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CustomUnitsDlgTest, TypingThenCancelLeavesTheEntry)
{
    const std::unique_ptr<CCustomUnitsDlg> shown = Open(true);
    CCustomUnitsDlg& dialog = *shown;
    Type(dialog, CCustomUnitsDlg::IDC_INPUT_HIGH, "2");
    Type(dialog, CCustomUnitsDlg::IDC_OUTPUT_HIGH, "50");
    EXPECT_DOUBLE_EQ(dialog.GetPreview().LimitMax, 2000);
    // The preview runs on a copy: the entry is still the one given.
    EXPECT_TRUE(edited[0] == list[0]);
    dialog.OnCancel();
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    EXPECT_TRUE(edited[0] == list[0]);
}

TEST_F(CustomUnitsDlgTest, ClearedBoxOnlySwitchesTheUnitOff)
{
    const std::unique_ptr<CCustomUnitsDlg> shown = Open(false);
    CCustomUnitsDlg& dialog = *shown;
    Type(dialog, CCustomUnitsDlg::IDC_NAME, "Flow");
    Type(dialog, CCustomUnitsDlg::IDC_INPUT_HIGH, "900");
    dialog.CheckDlgButton(CCustomUnitsDlg::IDC_ENABLED, 0);
    dialog.OnOK();
    CAxisCustomUnits expected = list[0];
    expected.Use = 0;
    EXPECT_TRUE(edited[0] == expected);
}

TEST_F(CustomUnitsDlgTest, ValueOutOfRangeKeepsTheEntryShown)
{
    const std::unique_ptr<CCustomUnitsDlg> shown = Open(true);
    CCustomUnitsDlg& dialog = *shown;
    Type(dialog, CCustomUnitsDlg::IDC_INPUT_HIGH, "150");   // above 100 V
    dialog.SelectRow(1);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(dialog.GetShownRow(), 0);
    EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(CCustomUnitsDlg::IDC_TYPES)->currentIndex(), 0);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0);   // still open
    EXPECT_TRUE(edited[0] == list[0]);
    // Put right, the selection moves on and the entry is written.
    Type(dialog, CCustomUnitsDlg::IDC_INPUT_HIGH, "10");
    dialog.SelectRow(1);
    EXPECT_EQ(dialog.GetShownRow(), 1);
    EXPECT_DOUBLE_EQ(edited[0].LimitMax, 10000);
    EXPECT_DOUBLE_EQ(atof(dialog.GetDlgItemText(CCustomUnitsDlg::IDC_INPUT_HIGH)), 24.0);   // milliamperes
}

} // namespace custom_units_dlg_test
