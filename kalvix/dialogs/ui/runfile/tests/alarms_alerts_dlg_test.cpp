// The run's alarms-and-alerts dialog: when the entry list is offered, how
// many entry rows it shows, and the toggle that grows and shrinks it.
#include "kalvix/dialogs/ui/runfile/alarms_alerts_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/live/run_alarm_alerts_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace alarms_alerts_dlg_test {
namespace {

class AlarmsAlertsDialog : public ::testing::Test
{
protected:
    AlarmsAlertsDialog()
    {
        kalvix::ui::test::App();
        m_app.unitsFormatter = &m_units;
        m_app.options = &m_options;
        m_run = MakeSampleRun(2, 20, [](int, int s) { return 20.0 + s; }, true);
        // The filler writes one row per analysis entry of the run.
        m_previous = CAlarmsAlertsDlg::SetRunAlarmRowsFiller([this](const SRunAlarmRowsRequest& r) {
            ++fills;
            lastLabel = r.label.str();
            // Rows are the entries left after the kind-one alarms are taken off: three entries of
            // which two are kind one give one row.
            const int rows = r.run->GetAlarmCount(true) - r.run->CountKindOneAlarms(true);
            r.grid->SetRowCount(static_cast<ROWCOL>(rows));
            for (int i = 1; i <= rows; ++i)
                r.grid->SetValueRange(CGXRange(static_cast<ROWCOL>(i), 1), CString("entry"));
            return rows;
        });
    }
    // The filler captures this, so it must not stay installed once the fixture is gone.
    ~AlarmsAlertsDialog() override { CAlarmsAlertsDlg::SetRunAlarmRowsFiller(std::move(m_previous)); }

    // Adds to what the run already holds. A test that needs an exact number of entries starts from
    // a fresh run.
    void AddEntries(int count, int source)
    {
        for (int i = 0; i < count; ++i) {
            CAlarm alarm;
            alarm.SetSource(source);
            alarm.SetText("limit");
            m_run->AddAlarm(alarm);
        }
    }
    static void Open(CAlarmsAlertsDlg& dialog)
    {
        dialog.EnsureInitialised();
        dialog.show();
        // Showing a widget queues layout and paint work. Processing it here means that the sizes
        // and positions read afterwards are the settled ones.
        QApplication::processEvents();
    }
    static bool ToggleShown(CAlarmsAlertsDlg& dialog)
    {
        // isHidden asks for the button's own hidden flag and does not depend on whether its parent
        // is on screen.
        return !dialog.GetDlgItem(CAlarmsAlertsDlg::IDC_TOGGLE)->isHidden();
    }

    CFakeAppServices m_app;
    CUnitsFormatter m_units;
    CGlobalOptions m_options;
    std::unique_ptr<CVekfile> m_run;
    RunAlarmRowsFiller m_previous;
    int fills = 0;
    std::string lastLabel;
};

TEST_F(AlarmsAlertsDialog, TheEntryListIsOfferedOnlyForEntriesBeyondRunChecks)
{
    struct SCase
    {
        const char* what;
        int analysisEntries;
        int runCheckEntries;
        bool offered;
    };
    const SCase cases[] = {
        {"no entries", 0, 0, false},
        {"run-check entries only", 0, 3, false},
        {"one analysis entry among run checks", 1, 2, true},
    };
    for (const SCase& c : cases) {
        // A new run per case, since entries would otherwise add up. The dialog of the previous
        // pass is already destroyed at this point.
        m_run = MakeSampleRun(2, 20, [](int, int s) { return 20.0 + s; }, true);
        AddEntries(c.analysisEntries, CAlarm::sourceAnalysis);
        AddEntries(c.runCheckEntries, CAlarm::sourceRunCheck);
        fills = 0;
        CAlarmsAlertsDlg dialog(nullptr, m_run.get());
        Open(dialog);
        EXPECT_EQ(ToggleShown(dialog), c.offered) << c.what;
        // The rows are filled once on opening, although the list is still hidden, and not at all
        // when the toggle is not offered.
        EXPECT_EQ(fills, c.offered ? 1 : 0) << c.what;
        EXPECT_TRUE(dialog.GetEntriesGrid()->isHidden()) << c.what << ": the dialog opens with the list hidden";
        // State 1 means that the list is hidden, 0 that it is shown.
        EXPECT_EQ(dialog.GetToggleState(), 1) << c.what;
        EXPECT_FALSE(dialog.GetAlertsGrid()->isHidden()) << c.what;
    }
}

TEST_F(AlarmsAlertsDialog, TheLabelFollowsTheProcessUnitSetting)
{
    CScopedStringTable texts({{33512, "F0"}, {33907, "PU"}});
    AddEntries(1, CAlarm::sourceAnalysis);
    for (const int showPu : {0, 1}) {
        m_options.SetShowPuForFo(showPu);
        // A new dialog per setting, because the label is handed to the filler while the dialog
        // opens.
        CAlarmsAlertsDlg dialog(nullptr, m_run.get());
        Open(dialog);
        EXPECT_EQ(lastLabel, showPu ? "PU" : "F0");
    }
}

TEST_F(AlarmsAlertsDialog, MoreThanTwelveEntriesScrollInATwelveRowList)
{
    // Returns the height of the entry grid for a run with the given number of analysis entries.
    // The grid stays hidden, but its height is already set when the dialog has opened.
    auto gridHeight = [this](int entries) {
        m_run = MakeSampleRun(2, 20, [](int, int s) { return 20.0 + s; }, true);
        AddEntries(entries, CAlarm::sourceAnalysis);
        CAlarmsAlertsDlg dialog(nullptr, m_run.get());
        Open(dialog);
        EXPECT_EQ(dialog.GetEntryRowCount(), entries);
        EXPECT_EQ(static_cast<int>(dialog.GetEntriesGrid()->GetRowCount()), entries) << "every entry is listed";
        return dialog.GetEntriesGrid()->height();
    };
    const int five = gridHeight(5);
    const int twelve = gridHeight(12);
    const int fifteen = gridHeight(15);
    EXPECT_LT(five, twelve);
    // Only the visible height stops growing: with 15 entries the grid still has 15 rows, in the
    // height made for 12.
    EXPECT_EQ(fifteen, twelve);
}

TEST_F(AlarmsAlertsDialog, TheToggleGrowsTheDialogByTheListAndTwoTogglesRestoreIt)
{
    CScopedStringTable texts({{1727, "Show"}, {1728, "Hide"}});
    AddEntries(4, CAlarm::sourceAnalysis);
    CAlarmsAlertsDlg dialog(nullptr, m_run.get());
    Open(dialog);
    // Taken after Open, so it is the size after layout that the second toggle has to bring back
    // exactly.
    const QSize first = dialog.size();
    auto* toggle = dialog.GetDlgItemAs<QPushButton>(CAlarmsAlertsDlg::IDC_TOGGLE);
    const QString showText = toggle->text();
    const int buttonTop = toggle->y();

    toggle->click();
    EXPECT_EQ(dialog.GetToggleState(), 0);
    EXPECT_FALSE(dialog.GetEntriesGrid()->isHidden());
    EXPECT_FALSE(dialog.GetDlgItem(CAlarmsAlertsDlg::IDC_ENTRIES_CAPTION)->isHidden());
    EXPECT_GT(dialog.GetEntriesGrid()->y(), dialog.GetAlertsGrid()->geometry().bottom());
    EXPECT_GT(toggle->y(), dialog.GetEntriesGrid()->geometry().bottom()) << "the buttons go below the list";
    // Strictly more than the grid's height, since the caption and the gaps around the list need
    // room too.
    EXPECT_GT(dialog.height(), first.height() + dialog.GetEntriesGrid()->height());
    EXPECT_EQ(showText.toStdString(), "Show");
    EXPECT_EQ(toggle->text().toStdString(), "Hide");
    const QWidget* close = dialog.GetDlgItem(IDCANCEL);
    // Both buttons move down together and stay in one row.
    EXPECT_EQ(close->y(), toggle->y());

    toggle->click();
    EXPECT_EQ(dialog.size(), first);
    EXPECT_EQ(toggle->y(), buttonTop);
    EXPECT_EQ(toggle->text(), showText);
    EXPECT_TRUE(dialog.GetEntriesGrid()->isHidden());
    EXPECT_EQ(dialog.GetToggleState(), 1);
}

// At a desktop font larger than the one the sizes were made for, both
// buttons show their whole captions in either state of the toggle.
TEST_F(AlarmsAlertsDialog, TheButtonsShowTheirWholeCaptionsAtALargeFont)
{
    CScopedStringTable texts({{1727, "Show alarm entries >>"}, {1728, "<< Hide alarm entries"}});
    const QFont previous = QApplication::font();
    QFont large = previous;
    // Scaled from the current font, whatever the platform's default is: 10 points become 16.
    large.setPointSizeF(previous.pointSizeF() * 1.6);
    // Set before the dialog is built, so that its layout is made with the large font.
    QApplication::setFont(large);
    AddEntries(4, CAlarm::sourceAnalysis);
    {
        CAlarmsAlertsDlg dialog(nullptr, m_run.get());
        Open(dialog);
        auto* toggle = dialog.GetDlgItemAs<QPushButton>(CAlarmsAlertsDlg::IDC_TOGGLE);
        auto* close = dialog.GetDlgItemAs<QPushButton>(IDCANCEL);
        // The first pass checks the collapsed dialog and the second the expanded one; the click at
        // the end of a pass switches the state.
        for (int state = 0; state < 2; ++state) {
            SCOPED_TRACE(toggle->text().toStdString());
            for (QPushButton* button : {toggle, close}) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
                EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
                EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->text().toStdString();
            }
            EXPECT_FALSE(toggle->geometry().intersects(close->geometry()));
            toggle->click();
        }
    }
    // The font is application-wide, so it is put back for the tests that follow, after the block
    // above has destroyed the dialog.
    QApplication::setFont(previous);
}

TEST_F(AlarmsAlertsDialog, WithoutOptionsTheDialogStaysEmpty)
{
    // With entries present, the empty dialog can only come from the absent options.
    AddEntries(2, CAlarm::sourceAnalysis);
    m_app.options = nullptr;
    CAlarmsAlertsDlg dialog(nullptr, m_run.get());
    // Called directly instead of through EnsureInitialised, because the return value is what
    // matters here.
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.GetAlertsGrid(), nullptr);
    // No grids were created, so the toggle must return without touching them and leave its state
    // at 1.
    dialog.OnToggle();
    EXPECT_EQ(dialog.GetToggleState(), 1) << "nothing to toggle";
}

}  // namespace
}  // namespace alarms_alerts_dlg_test
