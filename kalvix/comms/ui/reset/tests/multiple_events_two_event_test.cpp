// The two-event layout of the events dialog: a row per event up to two,
// what OK writes back (temperature, time and the kind of each shown event,
// nothing of a third), the range in degrees Fahrenheit, and a time outside
// the range refused with nothing written.
#include "kalvix/comms/ui/reset/multiple_events_dlg.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QTableWidget>

#include <string>
#include <vector>

namespace multiple_events_two_event_test {
namespace {

// Edits event lists through the dialog's table and compares the vector afterwards. The dialog gets
// a pointer to the test's list with SetEventList, fills its rows in EnsureInitialised and writes
// to the list when OnOK accepts the input. Each entry built here carries a probe mask the dialog
// does not show, so a test can see it survive. The kind is left as the entry is created.
StructEventInformation TwoEventsEntry(double celsius, long long ms)
{
    StructEventInformation event;
    event.m_value = celsius;
    event.m_interval = ms;
    event.m_probeMaskLow = 0x5;
    return event;
}

class TwoEventsDialog : public ::testing::Test
{
protected:
    TwoEventsDialog()
    {
        kalvix::ui::test::App();
        // The formatter is shared by everything that uses CUnitsExchange, so it has to be set
        // before a dialog formats its values.
        CUnitsExchange::SetFormatter(&units);
    }
    // Takes the formatter back, or the exchange would keep a pointer to a member that is about to
    // be destroyed.
    ~TwoEventsDialog() override { CUnitsExchange::SetFormatter(nullptr); }
    void Type(CMultipleEventsDlg& dialog, int row, int column, const char* text)
    {
        dialog.GetTable()->item(row, column)->setText(QString::fromLatin1(text));
    }

    CUnitsFormatter units;
    std::vector<std::string> messages;
    // Answers each box with OK and notes its text, so no test waits for a user. Declared after
    // messages, it is gone before the vector it writes to.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        return IDOK;
    }};
};

TEST_F(TwoEventsDialog, ShowsAndWritesBackAtMostTwoEvents)
{
    // One event lies below the layout's limit and three lie above it, so the row count is once the
    // list's size and once the limit.
    for (const int count : {1, 3}) {
        SCOPED_TRACE(count);
        std::vector<StructEventInformation> events;
        for (int i = 0; i < count; ++i)
            events.push_back(TwoEventsEntry(100.0 + i, 2000 + i * 1000));
        CMultipleEventsDlg dialog(nullptr);
        dialog.SetEventList(&events);
        dialog.EnsureInitialised();
        ASSERT_TRUE(dialog.IsTwoEventLayout());
        ASSERT_EQ(dialog.GetTable()->rowCount(), std::min(count, 2));
        EXPECT_EQ(dialog.GetTable()->item(0, CMultipleEventsDlg::kTwoEventsTemperature)->text(), "100.0");
        Type(dialog, 0, CMultipleEventsDlg::kTwoEventsTemperature, "150.5");
        dialog.OnOK();
        ASSERT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_DOUBLE_EQ(events[0].m_value, 150.5);
        EXPECT_EQ(events[0].m_interval, 2000);
        // Kinds go by position, 1 for the first row and 2 for the second. The third event keeps
        // the 4 it was created with.
        EXPECT_EQ(events[0].m_nTriggerType, 1u);
        EXPECT_EQ(events[0].m_probeMaskLow, 0x5u) << "what the dialog does not edit is carried";
        if (count == 3) {
            EXPECT_EQ(events[1].m_nTriggerType, 2u);
            EXPECT_EQ(events[2].m_nTriggerType, 4u) << "the third is not touched";
            EXPECT_DOUBLE_EQ(events[2].m_value, 102.0);
        }
    }
}

TEST_F(TwoEventsDialog, FahrenheitIsOfferedAndStoredInCelsius)
{
    units.SetTemperatureUnit(1);
    double least = 0;
    double most = 0;
    CMultipleEventsDlg::GetTemperatureRange(least, most);
    // -150 °C * 1.8 + 32 = -238 °F, and 1750 °C gives 3182 °F.
    EXPECT_NEAR(least, -238.0, 1e-9);
    EXPECT_NEAR(most, 3182.0, 1e-9);
    std::vector<StructEventInformation> events{TwoEventsEntry(20.0, 5000)};
    CMultipleEventsDlg dialog(nullptr);
    dialog.SetEventList(&events);
    dialog.EnsureInitialised();
    // 20 * 1.8 + 32 = 68. On the way back, 212 is stored as (212 - 32) / 1.8 = 100.
    EXPECT_EQ(dialog.GetTable()->item(0, CMultipleEventsDlg::kTwoEventsTemperature)->text(), "68.0");
    Type(dialog, 0, CMultipleEventsDlg::kTwoEventsTemperature, "212");
    dialog.OnOK();
    EXPECT_NEAR(events[0].m_value, 100.0, 1e-9);
}

TEST_F(TwoEventsDialog, AValueOutsideItsRangeIsRefusedAndNothingWritten)
{
    struct SCase { int column; const char* text; };
    // 1750.1 is just above the highest temperature in Celsius, and "warm" is not a number. The two
    // times lie one below and one above their range.
    const SCase cases[] = {{CMultipleEventsDlg::kTwoEventsTemperature, "1750.1"},
                           {CMultipleEventsDlg::kTwoEventsTemperature, "warm"},
                           {CMultipleEventsDlg::kTwoEventsTime, "0.5"},
                           {CMultipleEventsDlg::kTwoEventsTime, "700"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<StructEventInformation> events{TwoEventsEntry(20.0, 5000), TwoEventsEntry(30.0, 6000)};
        CMultipleEventsDlg dialog(nullptr);
        dialog.SetEventList(&events);
        dialog.EnsureInitialised();
        // The first row is valid and the fault sits in the second. The first event must still hold
        // 20, so all rows are checked before one is written.
        Type(dialog, 0, CMultipleEventsDlg::kTwoEventsTemperature, "40");
        Type(dialog, 1, c.column, c.text);
        // Cleared so that the count below covers OK alone: one message for the refused value.
        messages.clear();
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), 0) << "kept open";
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_DOUBLE_EQ(events[0].m_value, 20.0) << "nothing written";
    }
}

} // namespace
} // namespace multiple_events_two_event_test
