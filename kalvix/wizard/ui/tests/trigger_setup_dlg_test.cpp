// The combined trigger set-up dialog: what an entry opens with, and which
// times, delays and temperatures it refuses.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/trigger_setup_dlg.h"
#include "platform/afx/datetime.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace trigger_setup_dlg_test {

using kalvix::wizard::test::CWizardFixture;

// Noon of 10 June 2025 (UTC), in microseconds since 1970.
long long TriggerTestNow()
{
    // The LL suffixes keep the product, about 1.7e15, in 64-bit arithmetic.
    return 1749556800LL * 1000000LL;
}

// Fixes the clock and captures message boxes, so the expected times can be worked out exactly and
// a refusal needs no user to dismiss it.
class TriggerSetup : public CWizardFixture
{
protected:
    TriggerSetup() { kalvix::afx::SetWallClockForTesting(&TriggerTestNow); }
    // Passing null takes the fixed clock away again; otherwise it would stay in force for tests
    // that run later in the same process.
    ~TriggerSetup() override { kalvix::afx::SetWallClockForTesting(nullptr); }

    // Expected texts go through the shared formatter rather than being literals, so the
    // comparisons hold whatever date and time format is in use.
    static CString Date(const COleDateTime& t)
    {
        return CString(CUnitsExchange::Formatter().FormatDate(t).c_str());
    }
    static CString Clock(const COleDateTime& t)
    {
        return CString(CUnitsExchange::Formatter().FormatClockTime(t, true).c_str());
    }
    static COleDateTime Now() { return COleDateTime::GetCurrentTime(); }

    // The refusal test compares the captured box with this exact text.
    CScopedStringTable m_strings{{{IDS_TRIGGER_TIME_PAST, "The start time has passed."}}};
    // Declared before m_handler because members are destroyed in reverse order: the handler, whose
    // lambda writes here, goes first.
    std::vector<std::string> m_boxes;
    kalvix::ui::CScopedMessageBoxHandler m_handler{[this](const kalvix::ui::SMessageBoxRequest& r) {
        m_boxes.emplace_back(r.text);
        return IDOK;
    }};
};

TEST_F(TriggerSetup, ADelayEntryOpensAnHourAheadAndADateEntryWithATenHourDelay)
{
    CSetupCombinedTriggerDlg delayEntry;
    delayEntry.m_info.timeKind = kTriggerAfterDelay;
    // For a delay entry timeValue is in milliseconds: 2 * 3600000 = 7200000, two hours.
    delayEntry.m_info.timeValue = 2 * 3600000.0;
    // m_info has to be filled in before this call, which sets up the controls from it.
    delayEntry.EnsureInitialised();
    // The entry stores no date, so the date and time edits fall back to one hour after the fixed
    // clock.
    const COleDateTime inAnHour = Now() + COleDateTimeSpan(0, 1, 0, 0);
    EXPECT_EQ(delayEntry.GetDlgItemText(IDC_TRIGGER_DATE), Date(inAnHour));
    EXPECT_EQ(delayEntry.GetDlgItemText(IDC_TRIGGER_TIME), Clock(inAnHour));
    EXPECT_EQ(delayEntry.IsDlgButtonChecked(IDC_TRIGGER_DELAY_RADIO), 1u);
    EXPECT_TRUE(delayEntry.GetDlgItem(IDC_TRIGGER_DELAY)->isEnabled());
    EXPECT_FALSE(delayEntry.GetDlgItem(IDC_TRIGGER_DATE)->isEnabled());
    EXPECT_EQ(delayEntry.GetDelay().GetMilliseconds(), 2 * 3600000);
    // Captions name the formats their entries take.
    const std::string unit = CUnitsExchange::Formatter().GetTemperatureUnitText();
    EXPECT_EQ(delayEntry.GetDlgItemText(IDC_TRIGGER_RISE_RADIO), CString(("Rises above (" + unit + ")").c_str()));
    const std::string delayCaption = delayEntry.GetDlgItemText(IDC_TRIGGER_DELAY_RADIO).GetString();
    EXPECT_NE(delayCaption.find(TimeUnitLabel(CUnitsExchange::Formatter())), std::string::npos);

    const COleDateTime stored(2025, 7, 1, 8, 30, 0);
    CSetupCombinedTriggerDlg dateEntry;
    dateEntry.m_info.timeKind = kTriggerAtDateTime;
    // For a date entry the same field holds an OLE date: whole days since 30 December 1899 plus
    // the fraction of the day, here about 45839.354 for 08:30 on 1 July 2025.
    dateEntry.m_info.timeValue = static_cast<double>(stored);
    dateEntry.m_info.temperatureKind = kTriggerFallBelow;
    dateEntry.m_info.temperatureValue = 55.0;
    dateEntry.EnsureInitialised();
    EXPECT_EQ(dateEntry.GetDlgItemText(IDC_TRIGGER_DATE), Date(stored));
    EXPECT_EQ(dateEntry.GetDlgItemText(IDC_TRIGGER_TIME), Clock(stored));
    // The entry stores no delay, so the default of ten hours shows: 10 * 3600000 ms.
    EXPECT_EQ(dateEntry.GetDelay().GetMilliseconds(), 36000000);
    EXPECT_EQ(dateEntry.IsDlgButtonChecked(IDC_TRIGGER_DATE_RADIO), 1u);
    EXPECT_EQ(dateEntry.IsDlgButtonChecked(IDC_TRIGGER_FALL_RADIO), 1u);
    EXPECT_TRUE(dateEntry.GetDlgItem(IDC_TRIGGER_FALL)->isEnabled());
    EXPECT_FALSE(dateEntry.GetDlgItem(IDC_TRIGGER_RISE)->isEnabled());

    // The same entry when the caller allows no date: the delay choice.
    CSetupCombinedTriggerDlg noDate;
    // The copied entry still asks for a date; only m_bDateAllowed differs, so the switch to the
    // delay choice comes from that flag.
    noDate.m_info = dateEntry.m_info;
    noDate.m_bDateAllowed = 0;
    noDate.EnsureInitialised();
    EXPECT_EQ(noDate.IsDlgButtonChecked(IDC_TRIGGER_DELAY_RADIO), 1u);
    EXPECT_FALSE(noDate.GetDlgItem(IDC_TRIGGER_DATE_RADIO)->isEnabled());
}

TEST_F(TriggerSetup, AStartTimeNotAheadOfNowIsRefused)
{
    struct Case {
        int secondsAhead;
        bool accepted;
    };
    // The middle row is the boundary: a start equal to the present moment is refused, not just an
    // earlier one.
    const Case cases[] = {{-3600, false}, {0, false}, {60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAhead);
        m_boxes.clear();
        CSetupCombinedTriggerDlg dialog;
        dialog.EnsureInitialised();
        // Both radios are set by hand, since CheckDlgButton changes only the button it names.
        dialog.CheckDlgButton(IDC_TRIGGER_DATE_RADIO, 1);
        dialog.CheckDlgButton(IDC_TRIGGER_DELAY_RADIO, 0);
        // A span built from a double counts days, so 60 seconds becomes 60 / 86400, about 0.00069.
        const COleDateTime start = Now() + COleDateTimeSpan(c.secondsAhead / 86400.0);
        dialog.SetDlgItemText(IDC_TRIGGER_DATE, Date(start));
        dialog.SetDlgItemText(IDC_TRIGGER_TIME, Clock(start));
        dialog.OnOK();
        // An end code of 0 means OnOK left the dialog open.
        EXPECT_EQ(dialog.GetEndCode(), c.accepted ? IDOK : 0);
        EXPECT_EQ(m_boxes.empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(m_boxes.front(), "The start time has passed.");
            continue;
        }
        EXPECT_EQ(dialog.m_info.timeKind, kTriggerAtDateTime);
        // The start time has been through text and back, so one second (1 / 86400 of a day) of
        // difference is allowed.
        EXPECT_NEAR(dialog.m_info.timeValue, static_cast<double>(start), 1.0 / 86400.0);
        // No temperature was entered, so the stored result shows the dialog's defaults: rising
        // above 40.
        EXPECT_EQ(dialog.m_info.temperatureKind, kTriggerRiseAbove);
        EXPECT_DOUBLE_EQ(dialog.m_info.temperatureValue, 40.0);
    }
}

TEST_F(TriggerSetup, DelaysAndTemperaturesOutsideTheirRangesAreRefused)
{
    struct Case {
        // 1001 hours is 3603600000 ms, more than a signed 32-bit integer holds.
        long long delayMs;
        int temperatureId;   // the edit given the temperature
        const char* temperature;
        bool accepted;
    };
    // The last two rows differ only in temperature. As -20 passes with the five-hour delay, the
    // refusal of -151 comes from the temperature alone.
    const Case cases[] = {
        {1001LL * 3600000LL, IDC_TRIGGER_RISE, "100", false},
        {5 * 3600000LL, IDC_TRIGGER_RISE, "1800", false},
        {5 * 3600000LL, IDC_TRIGGER_FALL, "-151", false},
        {5 * 3600000LL, IDC_TRIGGER_FALL, "-20", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delayMs << " " << c.temperature);
        m_boxes.clear();
        CSetupCombinedTriggerDlg dialog;
        dialog.m_info.timeKind = kTriggerAfterDelay;
        dialog.m_info.timeValue = static_cast<double>(c.delayMs);
        // The kind follows the edit under test, so the temperature is typed into the edit of the
        // selected choice.
        dialog.m_info.temperatureKind = c.temperatureId == IDC_TRIGGER_RISE ? kTriggerRiseAbove : kTriggerFallBelow;
        dialog.EnsureInitialised();
        // Typed after initialisation, so that it replaces the text set up from m_info.
        dialog.SetDlgItemText(c.temperatureId, CString(c.temperature));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), c.accepted ? IDOK : 0);
        EXPECT_EQ(m_boxes.empty(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_info.timeKind, kTriggerAfterDelay);
            EXPECT_DOUBLE_EQ(dialog.m_info.timeValue, static_cast<double>(c.delayMs));
            // The one accepted row uses the fall edit, so the kind and the -20 below can be fixed
            // values.
            EXPECT_EQ(dialog.m_info.temperatureKind, kTriggerFallBelow);
            EXPECT_DOUBLE_EQ(dialog.m_info.temperatureValue, -20.0);
        }
    }
}

} // namespace trigger_setup_dlg_test
