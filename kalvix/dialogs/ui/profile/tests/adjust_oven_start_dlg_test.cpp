// The oven-start window: what OK hands its owner for each way of giving the
// start and what it writes to the recipe, the cursor it follows until OK,
// values it refuses, the locked process file and the automatic starts.
#include "kalvix/foundation/product_limits.h"
#include "kalvix/dialogs/ui/profile/adjust_oven_start_dlg.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace adjust_oven_start_dlg_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// The run's start time in ms. The dialog works with times relative to it, while the times handed
// to the host mostly include it, hence the many sums with kOrigin below.
constexpr long long kOrigin = 2000;
constexpr double kLineSpeed = 0.1;   // mm per ms

// Gives each test a run of its own and stands in for the dialog's host. The callbacks store what
// they are given in the fields below, and the tests compare those fields with what they expect.
class AdjustOvenStart : public ::testing::Test
{
protected:
    AdjustOvenStart()
        : m_boxes([this](const SMessageBoxRequest& r) {
              // The message boxes are answered with OK at once, so a refused value cannot halt the
              // test, and their texts are kept for counting.
              messages.emplace_back(r.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        m_app.options = &m_options;
        m_app.unitsFormatter = &m_formatter;
        run = MakeSampleRun(2, 100, [](int, int i) { return 20.0 + i; }, true);
        run->SetStartTimes(CMilliseconds(kOrigin));
        Recipe()->GetLineSpeed().SetFirstSpeed(kLineSpeed);
        // A conveyor oven: starts can be given as distances.
        run->GetProcessFile()->GetOven()->SetOvenTypeCode(0);
    }

    CRecipe* Recipe() const { return run->GetProcessFile()->GetRecipe(); }
    CUnitsFormatter& Formatter() { return m_formatter; }
    // A reference to the record inside the recipe, so a test can assign to it to reset the
    // recipe's start.
    COvenStart& Record() const { return Recipe()->GetOvenStart(); }

    // The callbacks hold the fixture's pointer and read current, forbidden and detected when they
    // are called. A test can therefore change these after the dialog was opened.
    SOvenStartHost Host()
    {
        SOvenStartHost host;
        host.currentRun = [this] { return current; };
        host.editingForbidden = [this] { return forbidden; };
        host.setPendingTime = [this](const CMilliseconds& t) { pendingTime = t.GetMilliseconds(); };
        host.setPendingTemperature = [this](const CDegreesC& t) { pendingCelsius = t.GetCelsius(); };
        host.endAdjustMode = [this](bool cancelled, int type) { ended.emplace_back(cancelled, type); };
        host.detectStart = [this](int mode, CMilliseconds& found) {
            detectModes.push_back(mode);
            // With no start prepared, the detection reports failure and leaves the caller's time
            // as it was.
            if (!detected)
                return false;
            found = CMilliseconds(*detected);
            return true;
        };
        host.applyAutomaticStart = [this](int mode) { automaticModes.push_back(mode); };
        host.moveCursor = [this](const CMilliseconds& t) { cursorMoves.push_back(t.GetMilliseconds()); };
        return host;
    }

    std::unique_ptr<CAdjustOvenStartDlg> Open(int templateId = CAdjustOvenStartDlg::IDD)
    {
        // Points the current run back at the fixture's own. A test that wants another run to be
        // current has to set it after this call.
        current = run.get();
        auto dialog = std::make_unique<CAdjustOvenStartDlg>(nullptr, Host(), templateId);
        // The controls are read and filled without the window being shown, so the dialog is
        // initialised here.
        dialog->EnsureInitialised();
        return dialog;
    }

    static void SelectKind(CAdjustOvenStartDlg& dialog, int kind)
    {
        const int index = dialog.GetKindCombo()->findData(kind);
        // A failed ASSERT leaves this helper only; the calling test goes on with the kind it had.
        ASSERT_GE(index, 0);
        dialog.GetKindCombo()->setCurrentIndex(index);
        // Called directly, so the new kind takes effect whichever signal of the combo box the
        // dialog listens to.
        dialog.OnKindChanged();
    }
    // Uses the formatter the dialog's fields use, so typed and expected texts follow the same time
    // format.
    static std::string TimeText(long long ms) { return CUnitsExchange::Formatter().FormatTime(ms); }

    std::unique_ptr<CVekfile> run;
    CVekfile* current = nullptr;
    bool forbidden = false;
    // Optional, so that a callback that was not called can be told from one that was given 0.
    std::optional<long long> pendingTime;
    std::optional<double> pendingCelsius;
    std::optional<long long> detected;
    // One entry per call of endAdjustMode, which also shows a call made twice or not at all.
    std::vector<std::pair<bool, int>> ended;
    std::vector<int> detectModes, automaticModes;
    std::vector<long long> cursorMoves;
    std::vector<std::string> messages;

private:
    CGlobalOptions m_options;
    CUnitsFormatter m_formatter;
    CFakeAppServices m_app;
    CScopedMessageBoxHandler m_boxes;
};

TEST_F(AdjustOvenStart, OkHandsTheStartOnAndRecordsHowItWasGiven)
{
    struct Case
    {
        const char* name;
        int kind;
        std::string typed;
        int mode, type;
        std::optional<long long> time;
        std::optional<double> celsius;
        // A negative distance means that the recorded distance is not checked for this case.
        double recordedDistance;
    };
    const std::vector<Case> cases = {
        // A typed time is relative to the run's origin.
        {"time", CAdjustOvenStartDlg::kKindTime, TimeText(10000), 5, 1, kOrigin + 10000, std::nullopt, -1.0},
        {"temperature", CAdjustOvenStartDlg::kKindTemperature, "150", 2, 3, std::nullopt, 150.0, -1.0},
        // 500 mm at 0.1 mm/ms are 5 s after the origin.
        {"distance", CAdjustOvenStartDlg::kKindDistance, "500", 5, 0, kOrigin + 5000, std::nullopt,
         (kOrigin + 5000) * kLineSpeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pendingTime.reset();
        pendingCelsius.reset();
        ended.clear();
        // Starts each case from a fresh record, or the mode and type left by the case before could
        // hide that OK wrote nothing.
        Record() = COvenStart();
        auto dialog = Open();
        SelectKind(*dialog, c.kind);
        dialog->GetValueEdit()->setText(QString::fromStdString(c.typed));
        dialog->OnOK();
        EXPECT_EQ(dialog->GetEndCode(), IDOK);
        EXPECT_EQ(ended, (std::vector<std::pair<bool, int>>{{false, c.type}}));
        // Comparing the optionals also shows that the other callback stayed silent: a start by
        // temperature hands on no time, and a start by time no temperature.
        EXPECT_EQ(pendingTime, c.time);
        EXPECT_EQ(pendingCelsius, c.celsius);
        EXPECT_EQ(Record().GetStartMode(), c.mode);
        EXPECT_EQ(Record().GetStartType(), c.type);
        // The distance case hands on a time as well, but its record keeps a distance, so the
        // recorded time is compared for type 1 alone.
        if (c.time && c.type == 1) {
            EXPECT_EQ(Record().GetTime().GetMilliseconds(), *c.time);
        }
        if (c.celsius) {
            EXPECT_DOUBLE_EQ(Record().GetTemperature().GetCelsius(), *c.celsius);
        }
        // The record counts the distance from time 0 and not from the origin: 500 typed gives 5000
        // ms, and with the origin 7000 ms, which at 0.1 mm/ms are 700 mm.
        if (c.recordedDistance >= 0.0) {
            EXPECT_DOUBLE_EQ(Record().GetDistance().GetMillimeters(), c.recordedDistance);
        }
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(AdjustOvenStart, WithoutLineSpeedADistanceStartIsTheOrigin)
{
    // A distance cannot be turned into a time at speed 0. The dialog is expected to use distance 0
    // and to hand on the bare origin, whatever distance was typed.
    Recipe()->GetLineSpeed().SetFirstSpeed(0.0);
    auto dialog = Open();
    // At 0.1 mm/ms this would be 3000 mm; without a speed the distance stays 0.
    dialog->SetStartTime(CMilliseconds(30000));
    EXPECT_DOUBLE_EQ(dialog->GetStartDistance().GetMillimeters(), 0.0);
    SelectKind(*dialog, CAdjustOvenStartDlg::kKindDistance);
    dialog->GetValueEdit()->setText(QStringLiteral("750"));
    dialog->OnOK();
    EXPECT_EQ(pendingTime, kOrigin);
    EXPECT_EQ(Record().GetStartType(), 0);
}

TEST_F(AdjustOvenStart, TheCursorMovesTheStartAndATemperatureStartBecomesATime)
{
    auto dialog = Open();
    SelectKind(*dialog, CAdjustOvenStartDlg::kKindTemperature);
    // The cursor gives times relative to the origin, so the edit shows 12000 ms as it is, and the
    // distance is 12000 * 0.1 = 1200 mm.
    dialog->SetStartTime(CMilliseconds(12000));
    EXPECT_EQ(dialog->GetSelectedKind(), CAdjustOvenStartDlg::kKindTime);
    EXPECT_EQ(dialog->GetValueEdit()->text().toStdString(), TimeText(12000));
    EXPECT_DOUBLE_EQ(dialog->GetStartDistance().GetMillimeters(), 12000 * kLineSpeed);
    // With the distance kind the edit shows the distance the cursor is at.
    SelectKind(*dialog, CAdjustOvenStartDlg::kKindDistance);
    // 4000 ms at 0.1 mm/ms are 400 mm. The kind stays at distance here, whereas a temperature
    // start gives way to a time.
    dialog->SetStartTime(CMilliseconds(4000));
    EXPECT_EQ(dialog->GetSelectedKind(), CAdjustOvenStartDlg::kKindDistance);
    EXPECT_EQ(dialog->GetValueEdit()->text().toStdString(), CUnitsExchange::Formatter().FormatLength(400.0));
}

TEST_F(AdjustOvenStart, AfterOkTheWindowNoLongerFollowsTheCursorEvenWhenOkFailed)
{
    struct Case
    {
        const char* name;
        int kind;
        const char* typed;
    };
    const std::vector<Case> cases = {
        {"a time that does not read", CAdjustOvenStartDlg::kKindTime, "soon"},
        {"a temperature above the limits", CAdjustOvenStartDlg::kKindTemperature, "2500"},
        {"a temperature below absolute zero", CAdjustOvenStartDlg::kKindTemperature, "-300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ended.clear();
        pendingTime.reset();
        pendingCelsius.reset();
        // A new dialog for each case, because one on which OK was pressed has stopped following
        // the cursor.
        auto dialog = Open();
        SelectKind(*dialog, c.kind);
        dialog->GetValueEdit()->setText(QString::fromUtf8(c.typed));
        dialog->OnOK();
        EXPECT_EQ(messages.size(), 1u);
        // An end code of 0 means that the window is still open after the refusal.
        EXPECT_EQ(dialog->GetEndCode(), 0);
        EXPECT_TRUE(ended.empty());
        EXPECT_FALSE(pendingTime || pendingCelsius);
        // A cursor move after the failed OK. The kind, the typed text and the start time must not
        // follow it, so the user can correct the text.
        dialog->SetStartTime(CMilliseconds(60000));
        EXPECT_EQ(dialog->GetSelectedKind(), c.kind);
        EXPECT_EQ(dialog->GetValueEdit()->text().toStdString(), c.typed);
        EXPECT_NE(dialog->GetStartTime().GetMilliseconds(), 60000);
    }
}

// A start temperature is checked against the installation's plausible
// temperatures, the units formatter's product limits.
TEST_F(AdjustOvenStart, AStartTemperatureOutsideTheInstallationsLimitsIsRefused)
{
    // Set before the dialog is opened. With these limits 1500 lies above 1370 and brings one
    // message, while 1300 is handed on.
    Formatter().GetProductLimits()->SetMinimumTemperature(-190.0);
    Formatter().GetProductLimits()->SetMaximumTemperature(1370.0);
    for (const auto& [typed, accepted] : {std::pair{"1500", false}, std::pair{"1300", true}}) {
        SCOPED_TRACE(typed);
        messages.clear();
        pendingCelsius.reset();
        auto dialog = Open();
        SelectKind(*dialog, CAdjustOvenStartDlg::kKindTemperature);
        dialog->GetValueEdit()->setText(QString::fromUtf8(typed));
        dialog->OnOK();
        EXPECT_EQ(messages.size(), accepted ? 0u : 1u);
        EXPECT_EQ(pendingCelsius.has_value(), accepted);
    }
}

TEST_F(AdjustOvenStart, TheKindsOfferedAndTheKindTheRecipeSelects)
{
    struct Case
    {
        const char* name;
        int ovenType;
        // Mode 5 covers both a distance and a time, and the type tells them apart: 0 is a
        // distance, 1 a time.
        int mode, type;
        bool distanceOffered;
        int selected;
    };
    const std::vector<Case> cases = {
        {"a new record", 0, 3, 0, true, CAdjustOvenStartDlg::kKindTime},
        {"by temperature", 0, 2, 3, true, CAdjustOvenStartDlg::kKindTemperature},
        {"by distance", 0, 5, 0, true, CAdjustOvenStartDlg::kKindDistance},
        {"by time", 0, 5, 1, true, CAdjustOvenStartDlg::kKindTime},
        // A timed oven has no distances: the distance record falls back to time.
        {"by distance in a timed oven", 1, 5, 0, false, CAdjustOvenStartDlg::kKindTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->GetProcessFile()->GetOven()->SetOvenTypeCode(c.ovenType);
        Record().SetStartMode(c.mode);
        Record().SetStartType(c.type);
        Record().SetTemperature(CDegreesC(180.0, kUnitCelsius));
        // Opened after the oven type and the record are set, since the dialog chooses its kinds
        // from them while it is initialised.
        auto dialog = Open();
        // findData gives -1 for a kind that is not in the list.
        EXPECT_EQ(dialog->GetKindCombo()->findData(CAdjustOvenStartDlg::kKindDistance) >= 0, c.distanceOffered);
        EXPECT_EQ(dialog->GetSelectedKind(), c.selected);
        // The record's temperature is read whatever its mode.
        EXPECT_DOUBLE_EQ(dialog->GetStartTemperature().GetCelsius(), 180.0);
        // Opening must not write to the record, not even in the timed oven, where the window shows
        // another kind than the recorded one.
        EXPECT_EQ(Record().GetStartMode(), c.mode);
    }
}

TEST_F(AdjustOvenStart, ALockedProcessFileOrAPredictionOnlyLetsTheUserCancel)
{
    struct Case
    {
        const char* name;
        bool password, unlocked, prediction, allowed;
    };
    const std::vector<Case> cases = {
        {"no password", false, false, false, true},
        {"locked", true, false, false, false},
        {"unlocked", true, true, false, true},
        {"a predicted profile", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessFile* file = run->GetProcessFile();
        // A password alone locks the file, and the unlocked flag lifts the lock again. A
        // prediction forbids editing without any password.
        file->SetPassword(c.password ? CString("secret") : CString());
        file->SetUnlocked(c.unlocked ? 1 : 0);
        forbidden = c.prediction;
        ended.clear();
        auto dialog = Open();
        EXPECT_EQ(dialog->IsEditingAllowed(), c.allowed);
        EXPECT_EQ(dialog->GetValueEdit()->isEnabled(), c.allowed);
        EXPECT_EQ(dialog->GetKindCombo()->isEnabled(), c.allowed);
        EXPECT_EQ(dialog->GetDlgItem(CAdjustOvenStartDlg::IDC_DETECT)->isEnabled(), c.allowed);
        // The dialog is not shown in the test, so isVisible would be false for its controls.
        // isVisibleTo tells whether a control would be seen if the dialog were.
        EXPECT_EQ(dialog->GetLockedText()->isVisibleTo(dialog.get()), !c.allowed);
        // The lock control goes by the password and not by the lock's state: it is there for the
        // unlocked file too, and absent for a prediction without a password.
        EXPECT_EQ(dialog->GetDlgItem(CAdjustOvenStartDlg::IDC_LOCK)->isVisibleTo(dialog.get()), c.password);
        dialog->OnCancel();
        EXPECT_EQ(dialog->GetEndCode(), IDCANCEL);
        // Cancel has to reach the host in the locked cases as well, or its adjust mode would not
        // be ended.
        EXPECT_EQ(ended, (std::vector<std::pair<bool, int>>{{true, -1}}));
        EXPECT_FALSE(pendingTime || pendingCelsius);
    }
}

TEST_F(AdjustOvenStart, AutomaticStartsAreAppliedAtOnceAndDetectionOnlyMovesTheCursor)
{
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        automaticModes.clear();
        ended.clear();
        auto dialog = Open();
        dialog->OnAutomaticStart(button);
        // The record keeps the button's number, while the host is given that number plus one:
        // button 0 is mode 1, button 1 is mode 2.
        EXPECT_EQ(Record().GetStartMode(), button);
        EXPECT_EQ(Record().GetStartType(), 4);
        EXPECT_EQ(automaticModes, std::vector<int>{button + 1});
        EXPECT_EQ(dialog->GetEndCode(), IDOK);
        // The window closes with IDOK, but the host hears the same as after Cancel, because the
        // start has already gone through applyAutomaticStart.
        EXPECT_EQ(ended, (std::vector<std::pair<bool, int>>{{true, -1}}));
    }
    ended.clear();
    auto dialog = Open();
    // Nothing is prepared for this first detection, so it fails and the cursor must stay where it
    // is.
    dialog->OnDetect();
    EXPECT_TRUE(cursorMoves.empty());
    detected = kOrigin + 7000;
    dialog->OnDetect();
    EXPECT_EQ(detectModes, (std::vector<int>{0, 0}));
    // The host finds 9000 ms on the run's time scale; the dialog takes off the origin of 2000, and
    // both its start and the cursor get 7000.
    EXPECT_EQ(dialog->GetStartTime().GetMilliseconds(), 7000);
    EXPECT_EQ(cursorMoves, std::vector<long long>{7000});
    // Detection only proposes a start: the window stays open and no time is handed on before OK.
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(pendingTime);
}

TEST_F(AdjustOvenStart, InTimeOfDayModeTheTypedClockTimeIsATimeOnTheRun)
{
    // The run started at 10:00:00; a clock time before it is a negative time.
    run->SetStartDateTime(COleDateTime(2026, 3, 3, 10, 0, 0));
    Formatter().SetTimeOfDayFormat(true);
    struct Case
    {
        const char* typed;
        long long expected;
    };
    // 10:02:30 is 150 s after the run's start, thus 150000 ms, and 09:59:00 is 60 s before it,
    // thus -60000. The origin is not added to a clock time.
    for (const Case& c : {Case{"10:02:30", 150000}, Case{"09:59:00", -60000}}) {
        SCOPED_TRACE(c.typed);
        pendingTime.reset();
        auto dialog = Open();
        // No kind is selected first: the test relies on the window opening with the time kind. The
        // same holds for the tests below that type a time or just press OK.
        dialog->GetValueEdit()->setText(QString::fromUtf8(c.typed));
        dialog->OnOK();
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(pendingTime, c.expected);
    }
    Formatter().SetTimeOfDayFormat(false);
}

TEST_F(AdjustOvenStart, TheRecipeIsLeftAloneWhenAnotherRunBecameCurrent)
{
    Record() = COvenStart();
    auto dialog = Open();
    auto other = MakeSampleRun(1, 10, [](int, int) { return 20.0; }, true);
    // Done after Open, which would set the current run back. The start is still handed to the
    // host, but the recipe's record must stay as it was reset.
    current = other.get();
    dialog->GetValueEdit()->setText(QString::fromStdString(TimeText(3000)));
    dialog->OnOK();
    EXPECT_EQ(pendingTime, kOrigin + 3000);
    EXPECT_EQ(Record().GetStartMode(), COvenStart::modeNone);
}

TEST_F(AdjustOvenStart, TheKilnDwellStartsFromTheRunAndOkKeepsItWithTheRun)
{
    CMilliseconds rangeStart, rangeEnd;
    // The dialog is compared with the end of the data relative to the run's start, because its own
    // times are relative as well.
    ASSERT_TRUE(run->GetCombinedTimeRange(rangeStart, rangeEnd, CVekfile::STimeRangeQuery{.relative = true}));
    {
        auto dialog = Open(CAdjustOvenStartDlg::IDD_KILN);
        ASSERT_TRUE(dialog->IsKilnLayout());
        EXPECT_EQ(dialog->GetDwellTime(), rangeEnd) << "no dwell kept yet: up to the end of the data";
        dialog->SetStartTime(CMilliseconds(10000));
        // The dwell is the distance between the two lines: 70000 - 10000 = 60000 ms.
        dialog->SetEndTime(CMilliseconds(70000));
        EXPECT_EQ(dialog->GetDwellTime().GetMilliseconds(), 60000) << "the end line gives the dwell";
        dialog->OnOK();
        EXPECT_EQ(run->GetDwellTime().GetMilliseconds(), 60000);
    }
    // The first dialog is gone by now, so the 60000 ms can only have come from the run.
    auto again = Open(CAdjustOvenStartDlg::IDD_KILN);
    EXPECT_EQ(again->GetDwellTime().GetMilliseconds(), 60000) << "the kept dwell wins over the data's end";
    again->OnCancel();
    EXPECT_EQ(run->GetDwellTime().GetMilliseconds(), 60000);
    // The plain layout leaves the run's dwell alone.
    auto plain = Open();
    plain->OnOK();
    EXPECT_EQ(run->GetDwellTime().GetMilliseconds(), 60000);
    // Copied after the dwell was set, so a copy constructor that left out the dwell would show
    // here.
    std::unique_ptr<CVekfile> copy(new CVekfile(*run));
    EXPECT_EQ(copy->GetDwellTime().GetMilliseconds(), 60000) << "a copy of the run keeps its dwell";
}

} // namespace
} // namespace adjust_oven_start_dlg_test
