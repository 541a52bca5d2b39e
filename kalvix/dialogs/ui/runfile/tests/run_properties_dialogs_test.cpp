// The run's properties dialog and its audit trail: the process file that
// changes only on OK, its details edited on a scratch copy, the locked
// process file, the sections a run type
// hides, the service gestures' corner, and the audit trail's rows.
#include "kalvix/analysis/alarm_description.h"
#include "kalvix/comms/ui/view_bytes_dlg.h"
#include "kalvix/dialogs/ui/runfile/audit_trail_dlg.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_advanced_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace run_properties_dialogs_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using run_diagnostics::EDiagnosticView;
using run_diagnostics::SGestureKeys;

class RunPropertiesDialogs : public ::testing::Test
{
protected:
    RunPropertiesDialogs()
        : m_boxes([this](const SMessageBoxRequest& r) {
              messages.push_back(r.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        m_app.unitsFormatter = &m_units;
        m_app.options = &m_options;
        m_run = MakeSampleRun(3, 30, [](int, int) { return 50.0; }, true);
        m_run->GetProcessFile()->SetProcessName("/set-ups/line 1.pro");
    }
    // A process file on disk named after the path.
    std::string SavedProcessFile(const char* name, int ovenType = 0)
    {
        const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
        std::filesystem::remove(path);
        CProcessFile file;
        COven* oven = MakeSampleOven(60000, 6);
        oven->SetOvenTypeCode(ovenType);
        file.SetOven(oven, 0);
        EXPECT_EQ(SaveProcessFile(&file, CString(path.string())), 1);
        return path.string();
    }
    void Open(CDialog& dialog)
    {
        dialog.show();
        dialog.OnInitDialog();
        QApplication::processEvents();
    }

    CFakeAppServices m_app;
    CUnitsFormatter m_units;
    CGlobalOptions m_options;
    std::vector<std::string> messages;
    CScopedMessageBoxHandler m_boxes;
    std::unique_ptr<CVekfile> m_run;
};

// The dialog never touches the run's process file: a changed one is handed
// back on OK for the document to install, nothing on Cancel.
TEST_F(RunPropertiesDialogs, AChangedProcessFileIsHandedBackOnlyOnOk)
{
    const std::string path = SavedProcessFile("line 2.pro");
    CProcessFile* before = m_run->GetProcessFile();
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), "line 1");
        ASSERT_TRUE(dialog.ChangeProcessFile(CString(path)));
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), "line 2");
        dialog.OnCancel();
        EXPECT_FALSE(dialog.TakeChangedProcessFile());
    }
    EXPECT_EQ(m_run->GetProcessFile(), before);
    EXPECT_EQ(m_run->GetProcessFile()->GetProcessName().str(), "/set-ups/line 1.pro");

    CVekfilePropertiesDlg dialog(m_run.get());
    Open(dialog);
    ASSERT_TRUE(dialog.ChangeProcessFile(CString(path)));
    dialog.OnOK();
    EXPECT_TRUE(dialog.IsProcessFileLoaded()) << "its windows are counted from the probes' first samples";
    EXPECT_EQ(m_run->GetProcessFile(), before);
    std::unique_ptr<CProcessFile> changed = dialog.TakeChangedProcessFile();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->GetProcessName().str(), path);
    ASSERT_TRUE(changed->GetOven());
    EXPECT_EQ(changed->GetOven()->GetZoneCount(), std::unique_ptr<COven>(MakeSampleOven(60000, 6))->GetZoneCount());
    // A file that does not load leaves the working copy as it was.
    CVekfilePropertiesDlg again(m_run.get());
    Open(again);
    EXPECT_FALSE(again.ChangeProcessFile("/no/such/file.pro"));
    EXPECT_FALSE(again.IsProcessFileChanged());
}

// The change button's file dialog: a baseline survey (and a run measured
// against one) takes only the set-up of an oven of type 0, and says so; the
// dialog then asks again. Other runs take any process file.
TEST_F(RunPropertiesDialogs, ABaselineRunTakesOnlyTheSetUpOfAnOvenOfTypeZero)
{
    CScopedStringTable texts({{236, "Only an oven of type 0 here."}});
    const std::string typeOne = SavedProcessFile("type one.pro", 1);
    const std::string typeZero = SavedProcessFile("type zero.pro", 0);
    struct Case
    {
        int runType;
        bool refusesTypeOne;
    };
    for (const Case c : {Case{6, true}, Case{7, true}, Case{0, false}, Case{3, false}}) {
        SCOPED_TRACE(c.runType);
        messages.clear();
        m_run->SetRunType(c.runType);
        std::vector<std::string> answers{typeOne, typeZero};
        int asked = 0;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                if (asked >= static_cast<int>(answers.size()))
                    return false;
                paths.emplace_back(answers[static_cast<std::size_t>(asked++)].c_str());
                return true;
            });
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        auto* change = qobject_cast<QPushButton*>(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS));
        ASSERT_TRUE(change);
        ASSERT_TRUE(change->isEnabled());
        change->click();
        EXPECT_EQ(asked, c.refusesTypeOne ? 2 : 1);
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), c.refusesTypeOne ? "type zero" : "type one");
        EXPECT_EQ(messages, c.refusesTypeOne ? std::vector<std::string>{"Only an oven of type 0 here."}
                                             : std::vector<std::string>{});
        dialog.OnCancel();
    }
}

// The file chosen with the change button is opened by the document, which
// completes it as every process file it opens; a file the document does not
// open changes nothing.
TEST_F(RunPropertiesDialogs, TheChosenProcessFileIsCompletedByTheDocument)
{
    const std::string path = SavedProcessFile("line 3.pro");
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.emplace_back(path.c_str());
            return true;
        });
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        std::vector<std::string> opened;
        m_app.openProcessFileWithDefaults = [&](CProcessFile* file, const CString& chosen) {
            opened.emplace_back(chosen.GetString());
            if (!opens || !LoadProcessFile(file, chosen, 1, 0))
                return 0;
            file->SetProcessLite("completed");
            return 1;
        };
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        qobject_cast<QPushButton*>(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS))->click();
        EXPECT_EQ(opened, std::vector<std::string>{path});
        dialog.OnOK();
        std::unique_ptr<CProcessFile> changed = dialog.TakeChangedProcessFile();
        ASSERT_EQ(changed != nullptr, opens);
        if (opens) {
            EXPECT_EQ(changed->GetProcessLite().str(), "completed");
            EXPECT_EQ(changed->GetProcessName().str(), path);
        }
    }
    m_app.openProcessFileWithDefaults = nullptr;
}

// Help and F1 both open the dialog's help topic.
TEST_F(RunPropertiesDialogs, HelpAndF1OpenTheDialogsTopic)
{
    CVekfilePropertiesDlg dialog(m_run.get());
    Open(dialog);
    m_app.helpTopics.clear();
    QPushButton* help = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Help")))
            help = button;
    ASSERT_NE(help, nullptr);
    help->click();
    QShortcut* f1 = nullptr;
    for (QShortcut* key : dialog.findChildren<QShortcut*>())
        if (key->key() == QKeySequence(QKeySequence::HelpContents))
            f1 = key;
    ASSERT_NE(f1, nullptr);
    emit f1->activated();
    EXPECT_EQ(m_app.helpTopics, (std::vector<UINT>{277, 277}));
}

// The Run Properties buttons open the audit trail and the alarms and alerts
// with their own titles, not the program's name, over the Run Properties
// dialog and whole on the screen.
TEST_F(RunPropertiesDialogs, AuditTrailAndAlarmsOpenTitledOverTheirOwner)
{
    m_run->AddAuditTrailEntry(13, "ANNA", COleDateTime(2026, 1, 2, 3, 4, 5));
    CVekfilePropertiesDlg dialog(m_run.get());
    Open(dialog);
    const struct {
        int button;
        const char* title;
    } cases[] = {
        {CVekfilePropertiesDlg::IDC_AUDIT_TRAIL, "Audit Trail"},
        {CVekfilePropertiesDlg::IDC_ALARMS, "Alarms and Alerts"},
    };
    const QRect screen = dialog.screen()->availableGeometry();
    for (const auto& c : cases) {
        QString title;
        QRect placed;
        const QWidget* owner = nullptr;
        kalvix::ui::CScopedModalLoopHandler shown([&](QDialog& opened) {
            opened.show();
            QApplication::processEvents();
            title = opened.windowTitle();
            placed = opened.frameGeometry();
            owner = opened.parentWidget();
            opened.hide();
            return static_cast<int>(IDCANCEL);
        });
        auto* button = dialog.GetDlgItemAs<QPushButton>(c.button);
        ASSERT_NE(button, nullptr) << c.title;
        ASSERT_TRUE(button->isEnabled()) << c.title;
        button->click();
        EXPECT_EQ(title.toStdString(), c.title);
        EXPECT_EQ(owner, &dialog) << c.title;
        EXPECT_TRUE(screen.contains(placed)) << c.title;
        if (screen.contains(dialog.frameGeometry()) && placed.width() <= screen.width()) {
            EXPECT_LE(std::abs(placed.center().x() - dialog.frameGeometry().center().x()), 1) << c.title;
        }
    }
}

// At a desktop font larger than the one the sizes were made for, every
// button, box and line of the run's properties and of its advanced page
// shows its whole text.
TEST_F(RunPropertiesDialogs, EveryCaptionShowsWholeAtALargeFont)
{
    const QFont previous = QApplication::font();
    QFont large = previous;
    large.setPointSizeF(previous.pointSizeF() * 1.6);
    QApplication::setFont(large);
    const auto cut = [](QWidget& dialog) {
        std::vector<std::string> found;
        for (QWidget* control : dialog.findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&dialog))
                continue;
            QString text;
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text();
            else if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && !label->wordWrap())
                text = label->text();
            if (text.isEmpty())
                continue;
            if (control->width() < control->sizeHint().width() || control->height() < control->sizeHint().height())
                found.push_back(text.toStdString());
        }
        return found;
    };
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_EQ(cut(dialog), std::vector<std::string>());
        CVekfilePropertiesAdvancedDlg advanced(&dialog);
        Open(advanced);
        EXPECT_EQ(cut(advanced), std::vector<std::string>());
    }
    QApplication::setFont(previous);
}

// The process file line names the file, or says there is none or that it
// was never saved; the grid shows its rows with no empty grid below them.
TEST_F(RunPropertiesDialogs, TheProcessFileLineIsNeverBlankAndTheGridHoldsJustItsRows)
{
    CScopedStringTable texts({{42621, "None"}, {42622, "Not saved to a file"}, {406, "File"}, {409, "Probes"}});
    struct Case
    {
        const char* name;
        bool withFile;
        const char* shown;
    };
    for (const Case& c : {Case{"/set-ups/line 1.pro", true, "line 1"}, Case{"", true, "Not saved to a file"},
                          Case{"", false, "None"}}) {
        auto run = MakeSampleRun(3, 30, [](int, int) { return 50.0; }, true);
        if (c.withFile)
            run->GetProcessFile()->SetProcessName(c.name);
        else
            run->SetProcessFile(nullptr);
        CVekfilePropertiesDlg dialog(run.get());
        Open(dialog);
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), c.shown);
        CGXGrid* grid = static_cast<CGXGrid*>(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_GRID));
        ASSERT_TRUE(grid);
        int rows = 0;
        for (int row = 0; row <= grid->GetRowCount(); ++row)
            rows += grid->GetRowHeight(row);
        EXPECT_GE(grid->GetGridRect().Height(), rows) << c.shown;
        EXPECT_LE(grid->GetGridRect().Height(), rows + 4) << c.shown;
        dialog.OnCancel();
    }
}

// The details button edits a scratch copy: accepted, it becomes the working
// copy (handed back only on OK); declined, nothing changes. The set-up of a
// line-speed copy or a predicted profile is shown read only.
TEST_F(RunPropertiesDialogs, ProcessDetailsChangeTheWorkingCopyOnlyWhenAccepted)
{
    struct Case
    {
        const char* name;
        int runType;
        bool prediction;
        bool accept;
        bool ok;
        bool readOnly;
    };
    for (const Case& c : {Case{"accepted", 0, false, true, true, false}, Case{"declined", 0, false, false, true, false},
                          Case{"accepted, dialog cancelled", 0, false, true, false, false},
                          Case{"line-speed copy", 11, false, true, true, true},
                          Case{"prediction", 0, true, true, true, true}}) {
        m_run->SetRunType(c.runType);
        CVekfilePropertiesDlg dialog(m_run.get());
        dialog.SetPredictionShown(c.prediction);
        const CProcessFile* edited = nullptr;
        int readOnly = -1;
        dialog.SetProcessDetailsEditor([&](CProcessFile& scratch, bool ro) {
            edited = &scratch;
            readOnly = ro ? 1 : 0;
            EXPECT_EQ(scratch.GetProcessName().str(), "/set-ups/line 1.pro") << c.name;
            scratch.SetProcessName("/set-ups/edited.pro");
            scratch.SetOven(MakeSampleOven(60000, 6), 1);
            return c.accept;
        });
        Open(dialog);
        auto* details = dialog.GetDlgItemAs<QPushButton>(CVekfilePropertiesDlg::IDC_PROCESS_DETAILS);
        ASSERT_TRUE(details);
        EXPECT_TRUE(details->isVisible() && details->isEnabled()) << c.name;
        details->click();
        EXPECT_TRUE(edited != nullptr && edited != dialog.GetWorkingProcessFile() && edited != m_run->GetProcessFile())
            << c.name;
        EXPECT_EQ(readOnly, c.readOnly ? 1 : 0) << c.name;
        EXPECT_EQ(dialog.GetProcessFileNameText().str(), c.accept ? "edited" : "line 1") << c.name;
        EXPECT_EQ(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS)->isEnabled(), !c.readOnly) << c.name;
        if (c.ok)
            dialog.OnOK();
        else
            dialog.OnCancel();
        std::unique_ptr<CProcessFile> changed = dialog.TakeChangedProcessFile();
        EXPECT_EQ(changed != nullptr, c.accept && c.ok) << c.name;
        EXPECT_FALSE(dialog.IsProcessFileLoaded()) << c.name << ": the run's own set-up, edited on the run";
        if (changed) {
            EXPECT_EQ(changed->GetProcessName().str(), "/set-ups/edited.pro") << c.name;
            EXPECT_TRUE(changed->GetOven()) << c.name;
        }
        // The run itself waits for its document.
        EXPECT_EQ(m_run->GetProcessFile()->GetProcessName().str(), "/set-ups/line 1.pro") << c.name;
    }
    // No editor, or no process file to edit: the button does nothing.
    m_run->SetRunType(0);
    for (bool withFile : {true, false}) {
        auto run = MakeSampleRun(3, 30, [](int, int) { return 50.0; }, true);
        if (!withFile)
            run->SetProcessFile(nullptr);
        CVekfilePropertiesDlg dialog(run.get());
        int opened = 0;
        if (!withFile)
            dialog.SetProcessDetailsEditor([&opened](CProcessFile&, bool) { return ++opened > 0; });
        Open(dialog);
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_PROCESS_DETAILS)->isEnabled()) << withFile;
        dialog.OnProcessDetails();
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(dialog.IsProcessFileChanged());
    }
}

// A password-protected file that is not unlocked keeps the change button
// disabled; unlocked in the details and accepted, it is enabled (declined,
// it stays disabled). Baseline survey runs hide the process file section,
// a run on a tab per logger its two buttons.
TEST_F(RunPropertiesDialogs, ALockedProcessFileAndTheRunsThatHideTheSection)
{
    m_run->GetProcessFile()->SetPassword("secret");
    m_run->GetProcessFile()->SetUnlocked(0);
    for (bool accept : {false, true}) {
        CVekfilePropertiesDlg dialog(m_run.get());
        dialog.SetProcessDetailsEditor([accept](CProcessFile& scratch, bool) {
            scratch.SetUnlocked(1);
            return accept;
        });
        Open(dialog);
        QWidget* change = dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS);
        EXPECT_FALSE(change->isEnabled());
        EXPECT_TRUE(change->isVisible());
        // The details of a locked file may be looked at (and unlocked there).
        EXPECT_TRUE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_PROCESS_DETAILS)->isEnabled());
        dialog.OnProcessDetails();
        EXPECT_EQ(change->isEnabled(), accept);
        EXPECT_EQ(dialog.GetWorkingProcessFile()->IsUnlocked() != 0, accept);
    }
    EXPECT_EQ(m_run->GetProcessFile()->IsUnlocked(), 0);
    const int ids[] = {CVekfilePropertiesDlg::IDC_PROCESS_NAME, CVekfilePropertiesDlg::IDC_CHANGE_PROCESS,
                       CVekfilePropertiesDlg::IDC_PROCESS_DETAILS};
    for (int type : {4, 5}) {
        m_run->SetRunType(type);
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        for (int id : ids)
            EXPECT_FALSE(dialog.GetDlgItem(id)->isVisible()) << type << " " << id;
    }
    m_run->SetRunType(0);
    m_run->SetSeparateLoggerTabs(1, false);
    CVekfilePropertiesDlg dialog(m_run.get());
    dialog.SetProcessDetailsEditor([](CProcessFile&, bool) { return true; });
    Open(dialog);
    EXPECT_TRUE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_PROCESS_NAME)->isVisible());
    EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_CHANGE_PROCESS)->isVisible());
    EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_PROCESS_DETAILS)->isVisible());
    // The user's customisation may hide the whole section.
    m_run->SetSeparateLoggerTabs(0, false);
    m_app.hiddenFeatures = {368};
    CVekfilePropertiesDlg hidden(m_run.get());
    Open(hidden);
    for (int id : ids)
        EXPECT_FALSE(hidden.GetDlgItem(id)->isVisible()) << id;
}

TEST_F(RunPropertiesDialogs, ServiceGesturesOnlyInTheCorner)
{
    // The thermocouple type names (the run's probes are of one of them).
    CScopedStringTable typeNames({{2401, "J"}, {2402, "K"}, {2403, "T"}, {2404, "N"}, {2405, "R"}, {2406, "S"},
                                  {2407, "B"}, {2408, "CJ"}, {2409, "Other"}});
    m_run->m_nStopReason = 9;
    CVekfilePropertiesDlg dialog(m_run.get());
    Open(dialog);
    const int bottom = dialog.height();
    SGestureKeys keys;
    keys.shift = true;
    keys.control = true;
    EXPECT_EQ(dialog.OnServiceDoubleClick(0, bottom - 10, keys), EDiagnosticView::none);
    EXPECT_EQ(dialog.OnServiceDoubleClick(40, bottom - 10, keys), EDiagnosticView::none);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog.OnServiceDoubleClick(20, bottom - 10, keys), EDiagnosticView::stopReasonSummary);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Last Error = 0, Stop Reason = Unknown (9)", 0), 0u);
    // The run's thermocouple types close the summary.
    CString types;
    GetRunProbeTypesText(types, m_run.get());
    ASSERT_FALSE(types.IsEmpty());
    EXPECT_NE(messages[0].find(std::string("\nProbe Types: ") + types.GetString()), std::string::npos) << messages[0];
    keys.shift = false;
    EXPECT_EQ(dialog.OnServiceDoubleClick(20, bottom - 10, keys), EDiagnosticView::loggerStatistics);
    EXPECT_EQ(messages.back(), "No Logger Statistics present!");
}

// The Advanced dialog answers as a user who ticks the built-in sensor boxes
// given (and counts how often it was opened).
CVekfilePropertiesDlg::AdvancedRunner Ticking(int shown7, int shown17, int* opened)
{
    return [=](CVekfilePropertiesAdvancedDlg& dialog) {
        ++*opened;
        dialog.OnInitDialog();
        dialog.GetDlgItemAs<QCheckBox>(CVekfilePropertiesAdvancedDlg::IDC_SHOW_PROBE_7)->setChecked(shown7 != 0);
        dialog.GetDlgItemAs<QCheckBox>(CVekfilePropertiesAdvancedDlg::IDC_SHOW_PROBE_17)->setChecked(shown17 != 0);
        dialog.OnOK();
        return IDOK;
    };
}

TEST_F(RunPropertiesDialogs, AdvancedShowsTheBuiltInSensorsOnlyWhenTheRunHasThem)
{
    int opened = 0;
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_ADVANCED)->isVisible());
        // The hidden right double-click does nothing without a sensor.
        dialog.SetAdvancedRunner(Ticking(1, 0, &opened));
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, true));
        EXPECT_EQ(opened, 0);
    }
    m_run->AddExtraProbe(5, 7);
    const int probes = m_run->GetProbeCount();
    for (int type : {4, 5, 6, 7}) {
        m_run->SetRunType(type);
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_FALSE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_ADVANCED)->isVisible()) << type;
    }
    // Hidden by the run type, the right double-click with Ctrl in the corner
    // opens it; without Ctrl or outside the corner it does not.
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        dialog.SetAdvancedRunner(Ticking(1, 0, &opened));
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, false));
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(40, dialog.height() - 10, true));
        EXPECT_TRUE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, true));
        EXPECT_EQ(opened, 1);
        dialog.OnCancel();
    }
    EXPECT_EQ(m_run->GetProbeCount(), probes);
    m_run->SetRunType(0);
    {
        // Ticked and unticked again: nothing changes, nothing to recalculate.
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_TRUE(dialog.GetDlgItem(CVekfilePropertiesDlg::IDC_ADVANCED)->isVisible());
        EXPECT_FALSE(dialog.OnServiceRightDoubleClick(20, dialog.height() - 10, true));
        dialog.SetAdvancedRunner(Ticking(1, 0, &opened));
        dialog.OnAdvanced();
        EXPECT_EQ(dialog.GetEditedBuiltInProbeShown(7), 1);
        dialog.SetAdvancedRunner(Ticking(0, 0, &opened));
        dialog.OnAdvanced();
        dialog.OnOK();
        EXPECT_FALSE(dialog.AreBuiltInProbesChanged());
    }
    EXPECT_EQ(m_run->GetProbeCount(), probes);
    {
        CVekfilePropertiesDlg dialog(m_run.get());
        Open(dialog);
        dialog.SetAdvancedRunner(Ticking(1, 1, &opened));
        dialog.OnAdvanced();
        // The run has no humidity sensor: its choice is ignored.
        dialog.OnOK();
        EXPECT_TRUE(dialog.AreBuiltInProbesChanged());
    }
    EXPECT_EQ(m_run->GetProbeCount(), probes + 1);
    EXPECT_GE(m_run->FindNthProbeOfProbeType(1, 7, true), 0);
    EXPECT_LT(m_run->FindNthProbeOfProbeType(1, 17, true), 0);
}

TEST(ViewBytes, HexDumpAndTextMode)
{
    const std::vector<unsigned char> bytes{'a', 0, 'b', '\n', 'c', '\r', '\n', 0x7F};
    EXPECT_EQ(CViewBytesDlg::FormatBytes(bytes, true), "a?b\nc\n\x7F");
    EXPECT_EQ(CViewBytesDlg::FormatBytes(bytes, false),
              "00000000  61 00 62 0A 63 0D 0A 7F" + std::string(8 * 3 + 2, ' ') + "a.b.c...\n");
    EXPECT_EQ(CViewBytesDlg::FormatBytes({}, false), "");
}

TEST_F(RunPropertiesDialogs, AuditTrailRows)
{
    {
        CAuditTrailDlg dialog(m_run.get());
        Open(dialog);
        EXPECT_TRUE(dialog.IsNoEntriesTextShown());
        EXPECT_FALSE(dialog.GetGrid()->isVisible());
    }
    for (int i = 0; i < 15; ++i)
        m_run->AddAuditTrailEntry(13, "ANNA", i == 0 ? COleDateTime() : COleDateTime(2026, 1, 2, 3, 4, i));
    CAuditTrailDlg dialog(m_run.get());
    Open(dialog);
    EXPECT_FALSE(dialog.IsNoEntriesTextShown());
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 15);
    EXPECT_EQ(dialog.GetVisibleRowCount(), 10);
    EXPECT_TRUE(dialog.GetGrid()->GetValueRowCol(1, 2).IsEmpty());
    EXPECT_FALSE(dialog.GetGrid()->GetValueRowCol(2, 2).IsEmpty());
    EXPECT_EQ(dialog.GetGrid()->GetValueRowCol(15, 1).str(), "15");
}

// The audit trail's titles and entries show whole in the program's font,
// with the operator's column shown and hidden (the description then takes
// its room); the date column holds today's date and time with room to
// spare, and the note stands under the grid.
TEST_F(RunPropertiesDialogs, AuditTrailColumnsShowTheirTitlesAndEntriesWhole)
{
    CScopedStringTable texts({{1505, "No."}, {1507, "Date and time"}, {2395, "Operator"}, {458, "Description"},
                              {41407, "Changes since the run was recorded."}});
    m_run->AddAuditTrailEntry(13, "ANNA-MARIA CHRISTIANSEN", COleDateTime(2026, 12, 28, 23, 44, 55));
    m_run->AddAuditTrailEvent(13, "Probe trace of #1 edited: samples 10 to 40 set to 300.0");
    int described[2] = {0, 0};
    for (const bool operatorShown : {false, true}) {
        SCOPED_TRACE(operatorShown ? "operator shown" : "operator hidden");
        m_options.SetShowOperatorColumnInAuditTrail(operatorShown ? 1 : 0);
        CAuditTrailDlg dialog(m_run.get());
        Open(dialog);
        CGXGrid& grid = *dialog.GetGrid();
        ASSERT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.IsColHidden(3) != FALSE, !operatorShown);
        for (int row = 0; row <= grid.GetRowCount(); ++row)
            for (ROWCOL col = 1; col <= 4; ++col) {
                if (grid.IsColHidden(col))
                    continue;
                const CGXStyle style = grid.LookupStyleRowCol(row, col);
                EXPECT_LE(grid.GetTextExtentInStyle(style.GetValue(), style).cx + 4, grid.CGXGridCore::GetColWidth(col))
                    << style.GetValue().str();
            }
        const COleDateTime now = COleDateTime::GetCurrentTime();
        const CString today(m_units.FormatDate(now) + " " + m_units.FormatClockTime(now, false));
        EXPECT_GE(grid.CGXGridCore::GetColWidth(2), grid.GetTextExtentInStyle(today, grid.LookupStyleRowCol(1, 2)).cx + 20);
        described[operatorShown ? 1 : 0] = grid.CGXGridCore::GetColWidth(4);
        auto* note = dialog.GetDlgItemAs<QLabel>(CAuditTrailDlg::IDC_NOTE);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QStringLiteral("Changes since the run was recorded."));
        EXPECT_GE(note->y(), grid.geometry().bottom());
        // Every column stands inside the dialog, none past its edge, as far
        // as the screen (here 800 pixels wide) allows.
        int columns = 0;
        for (ROWCOL col = 0; col <= 4; ++col)
            columns += grid.IsColHidden(col) ? 0 : grid.CGXGridCore::GetColWidth(col);
        ASSERT_NE(dialog.screen(), nullptr);
        const int room = dialog.screen()->availableGeometry().width() * 9 / 10;
        EXPECT_GE(grid.viewport()->width(), std::min(columns, room - 30)) << "the grid shows all its columns";
        EXPECT_LE(dialog.frameGeometry().width(), dialog.screen()->availableGeometry().width());
    }
    EXPECT_GT(described[0], described[1]) << "the description takes the hidden operator's room";
}

// A long entry (a re-survey's changes) wraps within its column, its row as
// tall as its lines, rather than running off as one line.
TEST_F(RunPropertiesDialogs, ALongAuditTrailEntryWrapsInItsRow)
{
    CScopedStringTable texts({{1505, "No."}, {1507, "Date and time"}, {2395, "Operator"}, {458, "Description"},
                              {45875, "Furnace survey worked out again: %1."}});
    std::string longer;
    for (int i = 1; i <= 12; ++i)
        longer += " set point " + std::to_string(i) + " (400.0 C): window 1800.00 s - 4080.00 s, now 1900.00 s - 4080.00 s;";
    for (const std::string& changes : {std::string("the same settings"), longer}) {
        std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(CString(changes.c_str())));
        const std::vector<CAuditTrailExtra> extras{*extra};
        m_run->AddAuditTrailEntry(CAuditTrailEntry::eventSurveyRedone, "ANNA", COleDateTime(2026, 12, 28, 23, 44, 55),
                                  &extras);
    }
    CAuditTrailDlg dialog(m_run.get());
    Open(dialog);
    CGXGrid& grid = *dialog.GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 2);
    const CGXStyle style = grid.LookupStyleRowCol(2, 4);
    EXPECT_TRUE(style.GetWrapText());
    EXPECT_LT(grid.CGXGridCore::GetColWidth(4), grid.GetTextExtentInStyle(style.GetValue(), style).cx)
        << "the column keeps a width to read";
    EXPECT_GE(grid.GetRowHeight(2), 3 * grid.GetRowHeight(1)) << "the long entry's row holds its lines";
}

// A file of two loggers lists both loggers' entries, numbered on across
// them, each number marked with its logger's number on the logger's colour.
TEST_F(RunPropertiesDialogs, AuditTrailRowsOfSeveralLoggersCarryTheirLoggersColour)
{
    m_run->m_bMultiLogger = 1;
    auto second = MakeSampleRun(2, 10, [](int, int) { return 20.0; }, false);
    second->m_bMultiLogger = 1;
    m_run->AddAuditTrailEntry(13, "ANNA", COleDateTime(2026, 1, 2, 3, 4, 5));
    second->AddAuditTrailEntry(13, "BEN", COleDateTime(2026, 1, 2, 3, 4, 6));
    m_run->AddOverlay(second.release());
    CAuditTrailDlg dialog(m_run.get());
    Open(dialog);
    ASSERT_EQ(dialog.GetGrid()->GetRowCount(), 2);
    EXPECT_EQ(dialog.GetGrid()->GetValueRowCol(2, 1).str(), "[2] 2");
    ASSERT_NE(m_options.GetLoggerColors(), nullptr);
    for (ROWCOL row : {1u, 2u})
        EXPECT_EQ(dialog.GetGrid()->LookupStyleRowCol(row, 1).GetInterior().GetColor(),
                  m_options.GetLoggerColors()->GetLoggerColour(static_cast<int>(row) - 1))
            << row;
}

}  // namespace
}  // namespace run_properties_dialogs_test
