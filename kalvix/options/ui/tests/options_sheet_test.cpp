// The options sheet offscreen: global options over a temporary options
// file, the sheet run modally with a body working its pages before OK or
// Cancel, the password dialogs and message boxes answered by the test.
#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/options/ui/alarms_options_page.h"
#include "kalvix/options/ui/archive_options_page.h"
#include "kalvix/options/ui/colours_options_page.h"
#include "kalvix/options/ui/directories_options_page.h"
#include "kalvix/options/ui/download_plus_page.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "platform/ui/file_dialog.h"
#include "kalvix/options/ui/general_options_page.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/options/ui/operator_list_page.h"
#include "kalvix/options/ui/operator_results_page.h"
#include "kalvix/options/ui/operator_mode_technician_page.h"
#include "kalvix/options/ui/logger_options_page.h"
#include "grid/date_time_edit_control.h"
#include "kalvix/logger/measurement_correction.h"
#include "platform/afx/datetime.h"
#include "kalvix/options/ui/technician_mode_page.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/options/ui/process_file_options_page.h"
#include "kalvix/options/ui/units_options_page.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

namespace options_sheet_test {

// The English pack's texts, so that the pages show and measure what the
// program shows.
CStringTable::Texts EnglishTexts()
{
    // The path comes from the build's KALVIX_SOURCE_DIR. If the file cannot be opened the text
    // stays empty and there are no strings to look up, which the alarms test notices by asking for
    // a text that is not empty.
    std::ifstream file(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv");
    std::stringstream text;
    text << file.rdbuf();
    CStringTable::Texts texts;
    CStringTable::ParseTsv(text.str(), texts);
    return texts;
}

using SheetBody = std::function<void(CGlobalOptionsPropertySheet&)>;
using DialogAnswer = std::function<int(QDialog&)>;

// Holds one set of options, accounts and hook answers per test and runs real sheets over them
// through Run. A test sets the options, passes a body that works the pages, and then checks the
// options, the recorded messages or the hook records. The hidden sets and answers are read when
// the sheet asks for them, so a body can still change them while its sheet is open.
class OptionsSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // Texts are looked up in the string table from here on; the earlier source is kept so that
        // TearDown can put it back.
        previousSource = kalvix::ui::SetTextSource(
            [](UINT id, std::string& text) { return CStringTable::Instance().Lookup(id, text); });
        options = std::make_unique<CGlobalOptions>(kFamilyReflow);
        options->SetIniFile(IniPath().toStdString().c_str());
        // Saving at once proves that the temporary path can be written, before a test relies on
        // what the file holds.
        ASSERT_EQ(options->Save(), 1);
        services.options = options.get();
        services.unitsFormatter = &formatter;
        // The page code reaches the formatter in two ways, through the application services and
        // through CUnitsExchange. Both get the same object, so a unit changed by one is seen by
        // the other.
        CUnitsExchange::SetFormatter(&formatter);
    }
    void TearDown() override
    {
        // The formatter is a member of the fixture and dies with it, so the pointer kept by
        // CUnitsExchange has to be cleared first.
        CUnitsExchange::SetFormatter(nullptr);
        kalvix::ui::SetTextSource(previousSource);
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("Vantrel.ini")); }
    QString IniText() const
    {
        QFile file(IniPath());
        // A file that cannot be opened reads as empty, and a check that some text is absent would
        // then pass for nothing. The tests therefore assert that Save returned 1 before they look.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    QString MakeFolder(const QString& name)
    {
        // mkpath also succeeds for a folder that is already there, so asking twice for a name
        // gives the same path.
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }

    SOptionsSheetHooks Hooks()
    {
        // The hooks capture the fixture and not copies of its sets, so a feature hidden during a
        // run counts from the next question on.
        SOptionsSheetHooks hooks;
        hooks.isFeatureShown = [this](int feature) { return hiddenFeatures.count(feature) == 0; };
        hooks.isCommandShown = [this](UINT command) { return hiddenCommands.count(command) == 0; };
        hooks.isAnalysisShown = [this](int, int, UINT type) { return hiddenAnalyses.count(type) == 0; };
        hooks.users = &users;
        hooks.editLoggerCorrection = [this](CMeasurementCorrection& correction, QWidget*) {
            // A test that sets no answer gets a cancelled dialog, so a page that opens one
            // unexpectedly changes nothing. The logger settings and custom units hooks below do
            // the same.
            return correctionAnswer ? correctionAnswer(correction) : IDCANCEL;
        };
        hooks.editLoggerSettings = [this](SLoggerSettingsValues& values, QWidget*) {
            return loggerSettingsAnswer ? loggerSettingsAnswer(values) : IDCANCEL;
        };
        hooks.runOperatorResetScreen = [this](UINT templateId, CResetParameters&, int loggerType, int& dibUsed,
                                              QWidget*) {
            // The screen is not run, only its template and logger type noted. The 7 put into
            // dibUsed lets a test see that the page stores what the screen hands back.
            resetScreens.push_back({templateId, loggerType});
            dibUsed = 7;
            return IDOK;
        };
        hooks.setFeatureShown = [this](int feature, bool shown) {
            // The change is recorded for the test and also applied to the hidden set, so later
            // questions about the feature see the new state.
            featureChanges[feature] = shown;
            if (shown)
                hiddenFeatures.erase(feature);
            else
                hiddenFeatures.insert(feature);
        };
        hooks.editCustomUnits = [this](std::vector<CAxisCustomUnits>& units, QWidget*) {
            return customUnitsAnswer ? customUnitsAnswer(units) : IDCANCEL;
        };
        return hooks;
    }

    // Runs the sheet: the body on the first page, then OK (or Cancel). An
    // OK that a page refuses is recorded and the sheet cancelled. Other
    // dialogs go to `answer`.
    int Run(const SheetBody& body, bool ok, bool realTime = false)
    {
        // Only okRefused starts afresh on each run. The messages, the prompt count and the reset
        // screens add up over the runs of a test, so a test that checks messages run by run clears
        // them itself.
        okRefused = false;
        // Both handlers are created before the sheet and so outlive it, which covers dialogs
        // opened at any time in its life, its destructor included.
        kalvix::ui::CScopedMessageBoxHandler boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
            // Boxes are known by their help id; one that has only a text is recorded as 0.
            messages.push_back(request.helpId);
            return IDOK;
        });
        // Takes the place of the modal loop for the sheet and for the dialogs its pages open.
        // Those come back in here while the body is still running, and the cast tells the two
        // apart.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* sheet = dynamic_cast<CGlobalOptionsPropertySheet*>(&dialog);
            if (sheet == nullptr)
                return answer ? answer(dialog) : IDCANCEL;
            // Taken before the body runs, so the page list is the one the constructor made.
            pageCount = sheet->GetPageCount();
            applyHidden = sheet->GetApplyButton() == nullptr || sheet->GetApplyButton()->isHidden();
            templates.clear();
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                templates.push_back(sheet->GetPage(i)->GetTemplateId());
            if (body)
                body(*sheet);
            // The body may have ended the sheet itself, as the real-time tick does. No button is
            // pressed then, and the code it ended with is the result.
            if (sheet->GetEndCode() != 0)
                return sheet->GetEndCode();
            sheet->PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
            // An end code of 0 after OK means that a page kept the sheet open. Cancel then closes
            // it, so a refused run returns as cancelled and only okRefused shows why.
            if (sheet->GetEndCode() == 0) {
                okRefused = true;
                sheet->PressButton(PSBTN_CANCEL);
            }
            return sheet->GetEndCode();
        });
        // The options are passed in, so the sheet does not ask the application services for them.
        CGlobalOptionsPropertySheet sheet(IDS_OPTIONS_SHEET_CAPTION, realTime ? TRUE : FALSE, nullptr, 0,
                                          options.get(), Hooks());
        return static_cast<int>(sheet.DoModal());
    }

    // Finds a page by its type and brings it to the front, which runs its activation and with it
    // the enabling of its controls. Tests also call it only to visit a page, since a page that was
    // not shown writes nothing on OK.
    template <class P>
    static P& Show(CGlobalOptionsPropertySheet& sheet)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* page = dynamic_cast<P*>(sheet.GetPage(i))) {
                sheet.SetActivePage(i);
                return *page;
            }
        ADD_FAILURE() << "page not in the sheet";
        // ADD_FAILURE only records the failure. The function has to return a reference and has
        // none to give, so it leaves by throwing.
        throw std::runtime_error("page missing");
    }

    // Answers the new-password dialog with the text, the password prompt
    // with its entry; `asked` counts the prompts shown.
    DialogAnswer PasswordAnswer(const CString& text)
    {
        // The text is captured by value because the answer is stored in a member and called long
        // after this function has returned.
        return [this, text](QDialog& dialog) {
            ++asked;
            // The two dialogs share one answer, so a test can set a password and then type it back
            // without changing the answer in between.
            if (auto* fresh = dynamic_cast<CProcessFileSetNewPasswordDlg*>(&dialog)) {
                kalvix::ui::SetControlText(fresh->GetDlgItem(CProcessFileSetNewPasswordDlg::IDC_NEW_PASSWORD), text);
                kalvix::ui::SetControlText(fresh->GetDlgItem(CProcessFileSetNewPasswordDlg::IDC_CONFIRMATION), text);
            } else if (auto* prompt = dynamic_cast<CProcessFilePasswordDlg*>(&dialog)) {
                kalvix::ui::SetControlText(prompt->GetDlgItem(CProcessFilePasswordDlg::IDC_PASSWORD), text);
            }
            auto* base = dynamic_cast<CDialog*>(&dialog);
            if (base == nullptr)
                return IDCANCEL;
            base->OnOK();
            // A dialog that refuses the entry has no end code yet. It is reported as cancelled,
            // since nobody is there to try again.
            return base->GetEndCode() != 0 ? base->GetEndCode() : IDCANCEL;
        };
    }

    // Rows are addressed by their setting's code and not by position, because hidden features and
    // commands take rows out and move the others up.
    static bool RowChecked(CGlobalOptionsGeneralDlg& page, UINT code)
    {
        return page.GetGrid()->GetCellCStringValue(static_cast<DWORD>(page.FindRow(code)), 1) == "1";
    }
    // Writes the cell as a click on its box would leave it. The option itself changes only when
    // the page writes its rows.
    static void SetRow(CGlobalOptionsGeneralDlg& page, UINT code, bool checked)
    {
        page.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(page.FindRow(code)), 1), checked ? "1" : "0");
    }

    // Declared first, so it is built before the other members and destroyed after them.
    CScopedStringTable english{EnglishTexts()};
    kalvix::ui::TextSource previousSource;
    // The folder and what the test put into it are removed when the fixture goes.
    QTemporaryDir dir;
    std::unique_ptr<CGlobalOptions> options;
    CUnitsFormatter formatter;
    CFakeAppServices services;
    CUsersManager users;
    // Empty sets hide nothing, so a test that does not touch them sees the full sheet.
    std::set<int> hiddenFeatures;
    std::set<UINT> hiddenCommands;
    std::set<UINT> hiddenAnalyses;
    std::map<int, bool> featureChanges;
    std::function<int(std::vector<CAxisCustomUnits>&)> customUnitsAnswer;
    DialogAnswer answer;
    std::function<int(SLoggerSettingsValues&)> loggerSettingsAnswer;
    std::function<int(CMeasurementCorrection&)> correctionAnswer;
    std::vector<UINT> messages;
    std::vector<std::pair<UINT, int>> resetScreens;
    std::vector<UINT> templates;
    int pageCount = 0;
    bool applyHidden = false;
    bool okRefused = false;
    // Counts the dialogs answered by PasswordAnswer; other answers do not add to it.
    int asked = 0;
};

// --- the sheet ---------------------------------------------------------------------------

TEST_F(OptionsSheetTest, CustomisationChoosesThePages)
{
    struct Case
    {
        int hidden;
        int pages;
        std::set<UINT> missing;
    };
    // Feature 0 belongs to no page and gives the full 14. Feature 368 takes templates 520 and 522
    // away, 14 - 2 = 12; 2623 takes 3030, leaving 13; 797 takes 3157 and 3158, leaving 12.
    for (const Case& c : {Case{0, 14, {}}, Case{368, 12, {520, 522}}, Case{2623, 13, {3030}},
                          Case{797, 12, {3157, 3158}}}) {
        hiddenFeatures = {c.hidden};
        Run({}, false);
        EXPECT_EQ(pageCount, c.pages) << c.hidden;
        EXPECT_TRUE(applyHidden);
        ASSERT_FALSE(templates.empty());
        // Template 577 stays in front whatever is hidden, and the sheet opens on it because Run
        // asks for page 0.
        EXPECT_EQ(templates.front(), 577u);
        // The counts alone would also fit if the wrong pages were gone, so the missing templates
        // are looked up by id.
        for (UINT id : c.missing)
            EXPECT_EQ(std::count(templates.begin(), templates.end(), id), 0) << c.hidden << " " << id;
    }
}

TEST_F(OptionsSheetTest, RealTimeShowsTheUnitsPageAloneAndCancelsItselfAfterTwoMinutes)
{
    UINT interval = 0;
    const int result = Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            // An ASSERT in a body leaves only the body, not the test. The sheet then goes on to
            // its button, and the checks after Run still happen.
            ASSERT_NE(sheet.GetAutoCloseTimer(), nullptr);
            interval = sheet.GetAutoCloseTimer()->GetInterval();
            EXPECT_TRUE(sheet.GetAutoCloseTimer()->IsRunning());
            // The tick is delivered by hand, so the test does not wait out the two minutes; the
            // interval is checked as a number instead.
            sheet.OnAutoCloseTimer(STimerTick{sheet.GetAutoCloseTimer()});
            EXPECT_FALSE(sheet.GetAutoCloseTimer()->IsRunning());
        },
        true, true);
    // Run was asked for OK, yet the tick had already ended the sheet, so no button is pressed and
    // IDCANCEL stands.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(templates, std::vector<UINT>{516});
    EXPECT_TRUE(applyHidden);
    EXPECT_EQ(interval, 120000u);
}

// The General page says where the OPC UA server listens and how to choose
// another port: a changed address is kept on OK, one that is no "host:port"
// keeps the sheet open with a message; port 0 (a free port, as the
// journeys run the program) is an address.
TEST_F(OptionsSheetTest, TheGeneralPageTakesTheOpcUaAddress)
{
    // The bad addresses below are compared with this default, so it has to hold before they are
    // tried.
    EXPECT_EQ(options->GetOPCUAListenAddress(), "127.0.0.1:4840");
    const auto type = [this](const char* address) {
        // Returns a body for Run, so one function serves the good and the bad addresses. The
        // pointer it captures is to a string literal, which lives as long as the program.
        return [this, address](CGlobalOptionsPropertySheet& sheet) {
            auto& general = Show<CGlobalOptionsGeneralDlg>(sheet);
            QWidget* field = general.GetDlgItem(CGlobalOptionsGeneralDlg::IDC_OPCUA_ADDRESS);
            ASSERT_NE(field, nullptr);
            // The field has to open with the stored address, so each run also shows that the run
            // before it stored what it should.
            EXPECT_EQ(kalvix::ui::GetControlText(field), options->GetOPCUAListenAddress());
            EXPECT_FALSE(kalvix::ui::GetControlText(general.GetDlgItem(CGlobalOptionsGeneralDlg::IDC_OPCUA_ADDRESS_HINT))
                             .IsEmpty());
            kalvix::ui::SetControlText(field, address);
        };
    };
    // Each fails for its own reason: no host, no port after the colon, a port above 65535, an IPv6
    // host without brackets that leaves the port's colon ambiguous, and a port that is not a
    // number.
    for (const char* bad : {"4841", "127.0.0.1:", "127.0.0.1:70000", "::1:4841", "host:48x1"}) {
        messages.clear();
        Run(type(bad), true);
        EXPECT_TRUE(okRefused) << bad;
        EXPECT_EQ(messages.size(), 1u) << bad;
        // A refused address must not reach the options, not even for a moment that a cancelled
        // sheet would leave behind.
        EXPECT_EQ(options->GetOPCUAListenAddress(), "127.0.0.1:4840") << bad;
    }
    // The blanks at both ends are left out of what is stored.
    Run(type(" 0.0.0.0:4841 "), true);
    EXPECT_FALSE(okRefused);
    EXPECT_EQ(options->GetOPCUAListenAddress(), "0.0.0.0:4841");
    // In brackets the colons of an IPv6 host are told apart from the one before the port, so this
    // form is accepted where ::1:4841 was not.
    Run(type("[::1]:4842"), true);
    EXPECT_EQ(options->GetOPCUAListenAddress(), "[::1]:4842");
    Run(type("127.0.0.1:0"), true);
    EXPECT_FALSE(okRefused);
    EXPECT_EQ(options->GetOPCUAListenAddress(), "127.0.0.1:0");
}

TEST_F(OptionsSheetTest, PasswordLocksEveryPageUntilGiven)
{
    options->SetPassword("secret");
    // A stored password that has not been given is what makes the sheet open locked; with 1 here
    // the pages would be editable from the start.
    options->SetPasswordEntered(0);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& general = Show<CGlobalOptionsGeneralDlg>(sheet);
            EXPECT_FALSE(general.GetGrid()->isEnabled());
            // Three pages with different kinds of controls are visited, as each has to apply the
            // lock to its own.
            auto& alarms = Show<CGlobalOptionsAlarmsDlg>(sheet);
            EXPECT_FALSE(alarms.GetDlgItem(CGlobalOptionsAlarmsDlg::IDC_ADD)->isEnabled());
            auto& units = Show<CGlobalOptionsUnitsDlg>(sheet);
            EXPECT_FALSE(units.GetList(CGlobalOptionsUnitsDlg::IDC_TEMPERATURE)->isEnabled());
            // Back to the General page, so that it is the one in front when the password is given.
            Show<CGlobalOptionsGeneralDlg>(sheet);
            answer = PasswordAnswer("wrong");
            general.OnOptionsPassword();
            // The wrong text leaves the sheet as it was: locked, open and ready for another try.
            EXPECT_FALSE(sheet.CanEditOptions());
            answer = PasswordAnswer("secret");
            general.OnOptionsPassword();
            EXPECT_TRUE(sheet.CanEditOptions());
            EXPECT_TRUE(general.GetGrid()->isEnabled());
            // Giving the password frees the page in front at once. The alarms page is behind it
            // and keeps its disabled button until its next activation, which is when pages look at
            // the lock again.
            EXPECT_FALSE(alarms.GetDlgItem(CGlobalOptionsAlarmsDlg::IDC_ADD)->isEnabled());
            Show<CGlobalOptionsAlarmsDlg>(sheet);
            EXPECT_TRUE(alarms.GetDlgItem(CGlobalOptionsAlarmsDlg::IDC_ADD)->isEnabled());
        },
        true);
    EXPECT_FALSE(okRefused);
    // OK writes that the password was given. The password itself was not changed, so the stored
    // one still matches.
    EXPECT_EQ(options->GetPasswordEntered(), 1);
    EXPECT_TRUE(options->CheckPassword("secret"));
}

TEST_F(OptionsSheetTest, OkOnTheFirstPageWritesOnlyTheGeneralPage)
{
    // 90 minutes is a value the archive page cannot show in whole hours; had it written on OK,
    // 3600000 would be stored here. That makes it a good sign of a page writing without having
    // been shown.
    options->SetSaveDataEvery(90 * 60000);
    options->SetInternalTempCheckCount(0);
    options->SetLargeToolbarButtons(0);
    // Only the General page is built in this run, because the body does not bring another one to
    // the front.
    Run([&](CGlobalOptionsPropertySheet& sheet) { SetRow(sheet.GetGeneralPage(), 0, true); }, true);
    EXPECT_EQ(options->GetLargeToolbarButtons(), 1);
    EXPECT_EQ(options->GetSaveDataEvery(), 90 * 60000);
    EXPECT_EQ(options->GetInternalTempCheckCount(), 0);
}

TEST_F(OptionsSheetTest, CancelPutsTheTemperatureUnitBackAfterOtherPagesShowedIt)
{
    options->SetTemperatureUnit(0);
    // The options and the formatter each hold a temperature unit, so both start at the same one
    // and both are checked after the run.
    formatter.SetTemperatureUnit(0);
    double shown = 0;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& units = Show<CGlobalOptionsUnitsDlg>(sheet);
            units.GetList(CGlobalOptionsUnitsDlg::IDC_TEMPERATURE)->setCurrentRow(1);
            // Choosing a unit takes effect at once, before OK, so that the other pages already
            // show their temperatures in it. That is why Cancel has something to put back.
            EXPECT_EQ(options->GetTemperatureUnit(), 1);
            EXPECT_EQ(formatter.GetTemperatureUnit(), 1);
            auto& alarms = Show<CGlobalOptionsAlarmsDlg>(sheet);
            // The new check's limit is read from its cell, which holds the value as shown and not
            // as stored.
            alarms.OnAdd();
            int error = 0;
            shown = alarms.GetGrid()->GetCellDoubleValue(1, 1, error, TRUE);
            EXPECT_FALSE(error) << alarms.GetGrid()->GetCellCStringValue(1, 1).GetString();
        },
        false);
    // The new check's 70 °C shown in Fahrenheit: 70 * 9 / 5 + 32 = 158.
    EXPECT_NEAR(shown, 158, 1e-6);
    EXPECT_EQ(options->GetTemperatureUnit(), 0);
    EXPECT_EQ(formatter.GetTemperatureUnit(), 0);
    // The check was added on the page only, so Cancel leaves the stored list empty.
    EXPECT_EQ(options->GetInternalTempCheckCount(), 0);
}

TEST_F(OptionsSheetTest, HelpOpensTheTopicOfThePageInFront)
{
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            QPushButton* help = nullptr;
            // Looked up by control id, because the button's text depends on the language pack.
            for (QPushButton* button : sheet.findChildren<QPushButton*>())
                if (kalvix::ui::GetControlId(button) == IDHELP)
                    help = button;
            ASSERT_NE(help, nullptr);
            EXPECT_FALSE(help->isHidden());
            help->click();
            Show<CGlobalOptionsAlarmsDlg>(sheet);
            help->click();
        },
        false);
    // The same button gives 577 with the General page in front and 524 with the alarms page, so
    // the topic is settled at the click and not when the sheet is built.
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{577, 524}));
}

// --- general page ----------------------------------------------------------------------

TEST_F(OptionsSheetTest, GeneralGridShowsTwentyRowsOfItsSettings)
{
    struct Case
    {
        std::set<int> features;
        std::set<UINT> commands;
        size_t rows;
    };
    // Hiding feature 368 and command 32944 takes one row each from the 25, leaving 23. Both cases
    // have more rows than fit, so 20 are visible either way.
    for (const Case& c : {Case{{}, {}, 25}, Case{{368}, {32944}, 23}}) {
        hiddenFeatures = c.features;
        hiddenCommands = c.commands;
        Run(
            [&](CGlobalOptionsPropertySheet& sheet) {
                CGlobalOptionsGeneralDlg& page = sheet.GetGeneralPage();
                EXPECT_EQ(page.GetRows().size(), c.rows);
                EXPECT_EQ(page.GetGrid()->GetRowCount(), static_cast<int>(c.rows));
                DWORD first = 0, last = 0;
                ASSERT_TRUE(page.GetGrid()->GetVisibleRows(first, last));
                // Both ends are visible rows, hence the + 1.
                EXPECT_EQ(last - first + 1, 20u);
            },
            false);
    }
}

// The setting list fills its grid, however wide the page lays the grid out,
// and stays wide enough for its longest setting.
TEST_F(OptionsSheetTest, GeneralSettingListFillsTheWidthOfItsGrid)
{
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            CGlobalOptionsGeneralDlg& page = sheet.GetGeneralPage();
            CGXGrid& grid = *page.GetGrid();
            // The width before any resizing is the least the column may have later on. The
            // qualified call asks the base class directly, past any override in CGXGrid.
            const int texts = grid.CGXGridCore::GetColWidth(1);
            // The first pass checks the sheet as it opened, the second after making it 300 pixels
            // wider.
            for (int wider : {0, 300}) {
                sheet.resize(sheet.width() + wider, sheet.height());
                // Lets the resize reach the layout and the grid; the widths read before that would
                // be the old ones.
                QCoreApplication::processEvents();
                // One pixel either way is allowed.
                EXPECT_NEAR(grid.CGXGridCore::GetColWidth(1), grid.viewport()->width(), 1) << wider;
                EXPECT_GE(grid.CGXGridCore::GetColWidth(1), texts) << wider;
            }
        },
        false);
}

TEST_F(OptionsSheetTest, GeneralInvertedRowsAndTheFeatureRow)
{
    // The options behind rows 12 and 16 are 0 and their boxes are expected checked, since these
    // rows show the opposite of what is stored. Row 1 shows its 0 as it is, unchecked.
    options->SetShowMultipleLoggersOnSeparateTabs(0);
    options->SetShowDegreesSymbol(0);
    options->SetShowDotsOnTabs(0);
    bool changedBeforeOk = false;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            CGlobalOptionsGeneralDlg& page = sheet.GetGeneralPage();
            EXPECT_TRUE(RowChecked(page, 12));
            EXPECT_TRUE(RowChecked(page, 16));
            EXPECT_FALSE(RowChecked(page, 1));
            EXPECT_TRUE(RowChecked(page, kGeneralRowFeatureCode));
            SetRow(page, 12, false);
            SetRow(page, 16, false);
            SetRow(page, kGeneralRowFeatureCode, false);
            Show<CGlobalOptionsUnitsDlg>(sheet);
            // Read while the sheet is still open, with another page in front, to show that the
            // feature's row does not wait for OK as the option rows do.
            changedBeforeOk = featureChanges.count(962) != 0 && !featureChanges[962];
        },
        true);
    EXPECT_TRUE(changedBeforeOk);
    // Unchecking an inverted row stores 1.
    EXPECT_EQ(options->GetShowMultipleLoggersOnSeparateTabs(), 1);
    EXPECT_EQ(options->GetShowDegreesSymbol(), 1);
    EXPECT_EQ(hiddenFeatures.count(962), 1u);
}

TEST_F(OptionsSheetTest, GeneralOptionsPasswordLocksAtOnceAndIsStoredHashed)
{
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            CGlobalOptionsGeneralDlg& page = sheet.GetGeneralPage();
            EXPECT_TRUE(page.GetGrid()->isEnabled());
            // This one answer serves both calls below: first the dialog for a new password, then
            // the prompt that asks for it.
            answer = PasswordAnswer("tulip");
            page.OnOptionsPassword();
            // Setting a password locks the user out straight away, even though that user has just
            // chosen it.
            EXPECT_FALSE(page.GetGrid()->isEnabled());
            EXPECT_FALSE(sheet.CanEditOptions());
            // The same button asks for the password while the sheet is locked, and the new text
            // opens it before OK has stored anything.
            page.OnOptionsPassword();
            EXPECT_TRUE(page.GetGrid()->isEnabled());
        },
        true);
    // One dialog to set the password and one to give it.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(options->CheckPassword("tulip"));
    ASSERT_EQ(options->Save(), 1);
    // The clear text must not show up anywhere in the file. The next check makes sure that the
    // password's key is there at all, so that this one does not pass for want of a password.
    EXPECT_FALSE(IniText().contains(QStringLiteral("tulip")));
    EXPECT_TRUE(IniText().contains(QStringLiteral("PasswordString=")));

    // Removing it: the new text is empty, the sheet stays editable, the
    // file's password is empty.
    options->SetPasswordEntered(1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            // Removing a password needs the sheet unlocked, which is why the entered flag was set
            // to 1 before this run.
            answer = PasswordAnswer("");
            sheet.GetGeneralPage().OnOptionsPassword();
            EXPECT_TRUE(sheet.CanEditOptions());
        },
        true);
    EXPECT_FALSE(options->HasPassword());
    ASSERT_EQ(options->Save(), 1);
    // The key may stay in the file as long as nothing but white space follows the equals sign.
    EXPECT_FALSE(IniText().contains(QRegularExpression(QStringLiteral("PasswordString=\\S"))));
}

TEST_F(OptionsSheetTest, GeneralRealTimeAndFurnacePasswordsAreStoredHashedAndNeedAText)
{
    using P = CGlobalOptionsGeneralDlg;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            P& page = sheet.GetGeneralPage();
            // Asked for without a password: stored as not asked.
            page.GetDlgItemAs<QCheckBox>(P::IDC_FURNACE_PASSWORD_ON)->click();
            // Asking for the furnace password makes its button available, but no password is set
            // with it in this test.
            EXPECT_TRUE(page.GetDlgItem(P::IDC_SET_FURNACE_PASSWORD)->isEnabled());
            page.GetDlgItemAs<QCheckBox>(P::IDC_ASK_ON_CLOSE)->click();
            answer = PasswordAnswer("rt-secret");
            page.OnSetRealTimePassword();
        },
        true);
    // Checked without a password behind it, the question could not be answered later, so it is
    // stored as 0. The real-time password has a text and its choice is kept.
    EXPECT_EQ(options->GetEnableFurnaceSurveyingStartupPassword(), 0);
    EXPECT_EQ(options->GetEnterPasswordWhenClosingRealTime(), 1);
    EXPECT_TRUE(options->CheckPasswordRT("rt-secret"));
    ASSERT_EQ(options->Save(), 1);
    EXPECT_FALSE(IniText().contains(QStringLiteral("rt-secret")));
}

TEST_F(OptionsSheetTest, GeneralLastLoggerChoiceOnlyWithTheServiceSetting)
{
    // Type 13 has no value of its own to go back to: the combo shows it as one of its entries, and
    // that entry is written as type 8.
    options->SetLastLoggerType(13);
    options->SetShowLastLoggerComboInGlobalOptions(1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto* combo = sheet.GetGeneralPage().GetDlgItemAs<QComboBox>(CGlobalOptionsGeneralDlg::IDC_LAST_LOGGER);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->currentText(), QStringLiteral("Vantrel 9000"));
        },
        true);
    EXPECT_EQ(options->GetLastLoggerType(), 8);

    options->SetLastLoggerType(13);
    options->SetShowLastLoggerComboInGlobalOptions(0);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            // Without the setting the combo and its label are not created at all, so the lookup
            // gives null and not a hidden control.
            EXPECT_EQ(sheet.GetGeneralPage().GetDlgItem(CGlobalOptionsGeneralDlg::IDC_LAST_LOGGER), nullptr);
            EXPECT_EQ(sheet.GetGeneralPage().GetDlgItem(CGlobalOptionsGeneralDlg::IDC_LAST_LOGGER_LABEL), nullptr);
        },
        true);
    // With no combo to write from, type 13 is left as it was, where the first run turned it into
    // 8.
    EXPECT_EQ(options->GetLastLoggerType(), 13);
}

// --- folders ---------------------------------------------------------------------------

TEST_F(OptionsSheetTest, FoldersThatDoNotExistKeepTheUserOnThePage)
{
    const QString runs = MakeFolder(QStringLiteral("runs"));
    const QString other = MakeFolder(QStringLiteral("other"));
    struct Case
    {
        QString runFolder;
        bool refused;
    };
    // An existing folder passes with or without a slash at the end. An empty path is refused just
    // like a folder that is missing.
    for (const Case& c : {Case{runs, false}, Case{runs + QStringLiteral("/"), false}, Case{QString(), true},
                          Case{dir.filePath(QStringLiteral("gone")), true}}) {
        options->SetVekfileDir(CString(c.runFolder.toStdString().c_str()));
        // The three other folders all point to one that exists, so the outcome depends on the run
        // folder alone.
        for (auto set : {&CGlobalOptions::SetProcessDir, &CGlobalOptions::SetToleranceDir,
                         &CGlobalOptions::SetBakeChartDir})
            (options.get()->*set)(CString(other.toStdString().c_str()));
        messages.clear();
        Run([&](CGlobalOptionsPropertySheet& sheet) { Show<CGlobalOptionsMainDirectoriesDlg>(sheet); }, true);
        EXPECT_EQ(okRefused, c.refused) << c.runFolder.toStdString();
        // A refusal shows exactly one message, 24313.
        EXPECT_EQ(messages == std::vector<UINT>{24313}, c.refused) << c.runFolder.toStdString();
    }

    // Deleted after the options were saved: refused although untouched.
    const QString deleted = MakeFolder(QStringLiteral("deleted"));
    options->SetVekfileDir(CString(deleted.toStdString().c_str()));
    messages.clear();
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            Show<CGlobalOptionsMainDirectoriesDlg>(sheet);
            // The folder goes while the page is already open, so the check has to look at the disk
            // on OK and not rely on what it found when the page was filled.
            QDir(deleted).removeRecursively();
        },
        true);
    EXPECT_TRUE(okRefused);
    EXPECT_EQ(messages, std::vector<UINT>{24313});
}

TEST_F(OptionsSheetTest, FoldersOfHiddenGroupsAndALockedSheetAreNotChecked)
{
    const QString good = MakeFolder(QStringLiteral("good"));
    const CString goodText(good.toStdString().c_str());
    options->SetVekfileDir(goodText);
    options->SetProcessDir(goodText);
    options->SetToleranceDir(goodText);
    // Neither folder exists. Each would refuse OK if it were checked, so an accepted OK proves
    // that both were passed over.
    options->SetBakeChartDir("/no/such/bake");
    options->SetBrenholdExportDir("/no/such/export");
    options->SetBrenholdExport(0);
    // The bake chart folder is hidden through the customisation, the export folder through its own
    // option, so both ways of hiding a group are covered.
    hiddenAnalyses = {CGlobalOptionsMainDirectoriesDlg::kBakeChartAnalysisType};
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsMainDirectoriesDlg>(sheet);
            EXPECT_TRUE(page.GetDlgItem(CGlobalOptionsMainDirectoriesDlg::IDC_EXPORT_DIR)->isHidden());
            EXPECT_TRUE(page.GetDlgItem(CGlobalOptionsMainDirectoriesDlg::IDC_BAKE_DIR)->isHidden());
        },
        true);
    EXPECT_FALSE(okRefused);
    // Being hidden means neither checked nor cleared: the paths are still what they were.
    EXPECT_EQ(options->GetBakeChartDir(), "/no/such/bake");
    EXPECT_EQ(options->GetBrenholdExportDir(), "/no/such/export");

    // The export group with its setting: checked like the others.
    options->SetBrenholdExport(1);
    // The export folder is still missing. Only its group has come into view, and that is enough to
    // refuse OK.
    Run([&](CGlobalOptionsPropertySheet& sheet) { Show<CGlobalOptionsMainDirectoriesDlg>(sheet); }, true);
    EXPECT_TRUE(okRefused);

    // Locked: nothing is checked and every control is disabled.
    options->SetPassword("key");
    // The export option stays on and its folder stays missing, so without the lock this run would
    // be refused like the one before.
    options->SetPasswordEntered(0);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsMainDirectoriesDlg>(sheet);
            EXPECT_FALSE(page.GetDlgItem(CGlobalOptionsMainDirectoriesDlg::IDC_EXPORT_DIR)->isEnabled());
            EXPECT_FALSE(page.GetDlgItem(CGlobalOptionsMainDirectoriesDlg::IDC_VEKFILE_BROWSE)->isEnabled());
        },
        true);
    EXPECT_FALSE(okRefused);
}

TEST_F(OptionsSheetTest, ProcessFoldersAreCheckedAndWrittenWithTheirFlags)
{
    const CString ovens(MakeFolder(QStringLiteral("ovens")).toStdString().c_str());
    const CString products(MakeFolder(QStringLiteral("products")).toStdString().c_str());
    options->SetOvenDir(ovens);
    options->SetProductDir(products);
    // One missing folder among existing ones is enough to refuse OK.
    options->SetRecipeDir("/no/such/recipes");
    Run([&](CGlobalOptionsPropertySheet& sheet) { Show<CGlobalOptionsProcessDirectoriesDlg>(sheet); }, true);
    EXPECT_TRUE(okRefused);
    EXPECT_EQ(messages, std::vector<UINT>{24313});
    options->SetRecipeDir(products);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsProcessDirectoriesDlg>(sheet);
            // Set directly, as nothing else on the page has to react to this box.
            page.GetDlgItemAs<QCheckBox>(CGlobalOptionsProcessDirectoriesDlg::IDC_FIX_RECIPE)->setChecked(true);
            kalvix::ui::SetControlText(page.GetDlgItem(CGlobalOptionsProcessDirectoriesDlg::IDC_OVEN_DIR), products);
        },
        true);
    EXPECT_FALSE(okRefused);
    // The path typed into the field replaces the stored one, and only the box that was checked has
    // its flag set.
    EXPECT_EQ(options->GetOvenDir(), products);
    EXPECT_EQ(options->GetFixRecipeDir(), 1);
    EXPECT_EQ(options->GetFixOvenDir(), 0);
}

TEST_F(OptionsSheetTest, ProcessFileChoicesExcludeEachOtherAndTheFileNameSettings)
{
    using P = CGlobalOptionsProcessFileDlg;
    // The two set-up choices contradict each other here, as an options file may have them, to see
    // how the page settles it on loading.
    options->SetUseProcessFile(1);
    options->SetSpecifyOvenProductAndRecipeWhenDownloading(1);
    options->SetAutoGenerateFilename(1);
    options->SetDefaultFilenameBasedOn(1);
    options->SetCreateFolderForAutoGeneratedFilename(1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            auto box = [&](int id) { return page.GetDlgItemAs<QCheckBox>(id); };
            // Both set in the file: the process file wins.
            EXPECT_TRUE(box(P::IDC_USE_PROCESS_FILE)->isChecked());
            EXPECT_FALSE(box(P::IDC_ASK_AT_DOWNLOAD)->isChecked());
            // A process file names the run by itself on this page, so the automatic name cannot be
            // chosen beside it.
            EXPECT_FALSE(box(P::IDC_AUTO_FILENAME)->isEnabled());
            box(P::IDC_ASK_AT_DOWNLOAD)->setChecked(true);
            // setChecked does not emit clicked, so the handler is called by hand for the box that
            // was just set.
            page.OnSetupChoiceClicked(P::IDC_ASK_AT_DOWNLOAD);
            EXPECT_FALSE(box(P::IDC_USE_PROCESS_FILE)->isChecked());
            for (int id : {P::IDC_AUTO_FILENAME, P::IDC_BASED_ON_FIRST, P::IDC_CREATE_FOLDER})
                EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
            // With neither choice checked, the file name settings become available again, and
            // automatic naming is still on from the options.
            box(P::IDC_ASK_AT_DOWNLOAD)->setChecked(false);
            page.OnSetupChoiceClicked(P::IDC_ASK_AT_DOWNLOAD);
            EXPECT_TRUE(page.GetDlgItem(P::IDC_BASED_ON_FIRST)->isEnabled());
            // click both toggles the box and emits clicked, so the controls below it are disabled
            // without a further call.
            box(P::IDC_AUTO_FILENAME)->click();
            EXPECT_FALSE(page.GetDlgItem(P::IDC_BASED_ON_FIRST)->isEnabled());
            // Both controls are disabled by now, and what is set on them must not be written.
            page.GetDlgItemAs<QRadioButton>(P::IDC_BASED_ON_FIRST)->setChecked(true);
            box(P::IDC_CREATE_FOLDER)->setChecked(false);
        },
        true);
    EXPECT_EQ(options->GetUseProcessFile(), 0);
    EXPECT_EQ(options->GetSpecifyOvenProductAndRecipeWhenDownloading(), 0);
    EXPECT_EQ(options->GetAutoGenerateFilename(), 0);
    // The stored values from before the run survive, because automatic naming was off when OK was
    // pressed.
    EXPECT_EQ(options->GetDefaultFilenameBasedOn(), 1);
    EXPECT_EQ(options->GetCreateFolderForAutoGeneratedFilename(), 1);
}

// --- alarms, colours, archive --------------------------------------------------------------

TEST_F(OptionsSheetTest, AlarmChecksNeedDistinctLimitsKeptInCelsius)
{
    options->SetInternalTempCheckCount(0);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsAlarmsDlg>(sheet);
            // An empty list shows a text in its first row, so the grid has a row 1 even without a
            // check.
            EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1), kalvix::ui::LoadKitString(1511));
            EXPECT_FALSE(kalvix::ui::LoadKitString(1511).IsEmpty());
            // Two new checks start with the same limit, which is enough to break the rule that
            // limits differ.
            page.OnAdd();
            page.OnAdd();
        },
        true);
    EXPECT_TRUE(okRefused);
    EXPECT_EQ(messages, std::vector<UINT>{1532});
    EXPECT_EQ(options->GetInternalTempCheckCount(), 0);

    // Set in the options and in the formatter alike, so that the page shows Fahrenheit throughout.
    options->SetTemperatureUnit(1);
    formatter.SetTemperatureUnit(1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsAlarmsDlg>(sheet);
            page.OnAdd();
            const CGXStyle style = page.GetGrid()->LookupStyleRowCol(1, 1);
            // The cell's range is 0 to 200 °C shown in Fahrenheit: 200 * 9 / 5 + 32 = 392.
            EXPECT_DOUBLE_EQ(atof(style.GetUserAttribute(GX_UA_NUMBER_MINIMUM)), 32);
            EXPECT_DOUBLE_EQ(atof(style.GetUserAttribute(GX_UA_NUMBER_MAXIMUM)), 392);
            page.GetGrid()->SetValueRange(CGXRange(1, 1), "212");
            // Setting the value from code is followed by the page's own handler, called by hand,
            // which takes the cell's value over.
            page.OnCellChanged(1, 1);
        },
        true);
    EXPECT_FALSE(okRefused);
    double limit = 0;
    int kind = -1;
    ASSERT_EQ(options->GetInternalTempCheck(0, limit, kind), 1);
    // (212 - 32) * 5 / 9 = 100, so the options hold Celsius whatever unit the page shows.
    EXPECT_NEAR(limit, 100, 1e-9);
    EXPECT_EQ(kind, 0);

    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsAlarmsDlg>(sheet);
            // Delete works on the current cell's row, so that has to be chosen first.
            page.GetGrid()->SetCurrentCell(1, 1);
            page.OnDelete();
            EXPECT_TRUE(page.GetChecks().empty());
            EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1), kalvix::ui::LoadKitString(1511));
        },
        true);
    EXPECT_EQ(options->GetInternalTempCheckCount(), 0);
}

// A cell still being typed when OK is pressed (the cell not left) is kept by
// its page, and counts in the page's checks: an alarm check's limit (limits
// must differ) and a logger's name in the register (names must differ).
TEST_F(OptionsSheetTest, OkKeepsTheCellStillBeingTyped)
{
    // A refusal whose box has no help id would be recorded as 0, and 0 already means accepted in
    // the table. This value keeps the two apart and is turned back into 0 before the messages are
    // compared.
    constexpr UINT kCellsOwnMessage = 0xFFFFFFFFu;
    struct Case
    {
        const char* what;
        std::function<void(CGlobalOptionsPropertySheet&)> type;
        UINT refusal;   // the message of a refused OK, 0 when accepted
        std::function<void()> check;
    };
    // Limits of 60 and 70 give the typed limit one value to clash with and one to fall back on.
    const auto twoChecks = [this] {
        options->SetInternalTempCheckCount(2);
        options->SetInternalTempCheck(0, 60.0, 0);
        options->SetInternalTempCheck(1, 70.0, 1);
    };
    const auto secondLimit = [this](double expected) {
        double limit = 0;
        int kind = -1;
        ASSERT_EQ(options->GetInternalTempCheck(1, limit, kind), 1);
        EXPECT_NEAR(limit, expected, 1e-9);
        // The second check's kind is 1 and not the default, so losing it while the limit is taken
        // over would show.
        EXPECT_EQ(kind, 1);
    };
    const auto typeLimit = [](const char* typed) {
        return [typed](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsAlarmsDlg>(sheet);
            // Both stored checks must have arrived on the page, since the typing below goes into
            // row 2.
            ASSERT_EQ(page.GetChecks().size(), 2u);
            // Leaves the cell open with the text in it, as when the user goes straight from typing
            // to OK.
            grid_typing::TypeIntoCell(*page.GetGrid(), 2, 1, typed);
        };
    };
    const auto typeLoggerName = [](const char* typed) {
        return [typed](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsLoggerDlg>(sheet);
            page.OnAdd();
            page.OnAdd();
            // The first name is put in complete; only the second is left in an open cell.
            page.GetGrid()->SetValueRange(CGXRange(1, 1), "VT-1");
            grid_typing::TypeIntoCell(*page.GetGrid(), 2, 1, typed);
        };
    };
    // An accepted cell is stored: 85 replaces 70. A limit of 60 matches the first check and 500 is
    // outside the cell's range, so 70 stays. Names follow the same pattern, with the register left
    // empty after a refusal.
    const Case cases[] = {
        {"alarm limit", typeLimit("85"), 0, [&] { secondLimit(85.0); }},
        {"alarm limit equal to another", typeLimit("60"), 1532, [&] { secondLimit(70.0); }},
        // The cell's own range message (its text, no help id).
        {"alarm limit out of its range", typeLimit("500"), kCellsOwnMessage, [&] { secondLimit(70.0); }},
        {"logger name", typeLoggerName("VT-2"), 0,
         [this] {
             ASSERT_EQ(options->GetLoggerInformation().GetCount(), 2);
             EXPECT_EQ(options->GetLoggerInformation().GetAt(1)->GetLoggerName(), "VT-2");
         }},
        {"logger name of another", typeLoggerName("VT-1"), 1464,
         [this] { EXPECT_EQ(options->GetLoggerInformation().GetCount(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before every case, because an accepted one has changed the second limit and would
        // hand it to the next.
        twoChecks();
        options->GetLoggerInformation().RemoveAll();
        messages.clear();
        Run(c.type, true);
        // A refusal value other than 0 in the table stands for a refused OK, whether or not its
        // box had a help id.
        EXPECT_EQ(okRefused, c.refusal != 0);
        const UINT shown = c.refusal == kCellsOwnMessage ? 0 : c.refusal;
        EXPECT_EQ(messages, c.refusal != 0 ? std::vector<UINT>{shown} : std::vector<UINT>{});
        c.check();
    }
}

TEST_F(OptionsSheetTest, ColourPickerPreselectsTheNearestPaletteColourAndClosesOnTheSameButton)
{
    CProbeColors* palette = options->GetProbeColors();
    // The colour taken below is entry 1, so the palette needs at least two.
    ASSERT_GT(palette->GetPaletteSize(), 1);
    // Turns the lowest bit of each colour channel over, which gives a colour that is close to
    // entry 1 but not equal to it.
    const COLORREF near = palette->GetPaletteColour(1) ^ 0x010101;
    options->SetWarningColor(near);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsColorsDlg>(sheet);
            CColorButton* warning = page.GetButton(CGlobalOptionsColorsDlg::IDC_WARNING_COLOUR);
            EXPECT_EQ(warning->m_colour, near);
            emit warning->Clicked(warning);
            ASSERT_TRUE(page.GetPopup()->IsOpen());
            // No entry equals the button's colour, so the popup has to preselect the closest.
            EXPECT_EQ(page.GetPopup()->GetDialog()->m_nSelectedIndex, palette->FindNearestPaletteIndex(near));
            // The button that opened the popup closes it again, and nothing has been picked.
            emit warning->Clicked(warning);
            EXPECT_FALSE(page.GetPopup()->IsOpen());
            CColorButton* alarm = page.GetButton(CGlobalOptionsColorsDlg::IDC_ALARM_COLOUR);
            alarm->m_colour = palette->GetPaletteColour(0);
        },
        true);
    // Opening and closing the picker must not pull the colour to its nearest palette entry; the
    // value in between is kept exactly.
    EXPECT_EQ(options->GetWarningColor(), near);
    EXPECT_EQ(options->GetAlarmResultColor(), palette->GetPaletteColour(0));
}

TEST_F(OptionsSheetTest, ArchiveIntervalInWholeHoursOnlyWhenSavingPeriodically)
{
    options->SetSaveDataPeriodically(1);
    // 90 * 60000 = 5400000 ms. In whole hours that shows as 1, and OK writes back 1 * 3600000.
    options->SetSaveDataEvery(90 * 60000);
    options->SetArchiveFilenamePrefix("Line1");
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsArchiveDataDlg>(sheet);
            EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(CGlobalOptionsArchiveDataDlg::IDC_INTERVAL)), "1");
        },
        true);
    EXPECT_EQ(options->GetSaveDataEvery(), 3600000);

    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsArchiveDataDlg>(sheet);
            page.GetDlgItemAs<QCheckBox>(CGlobalOptionsArchiveDataDlg::IDC_SAVE_PERIODICALLY)->setChecked(false);
            // An interval of 0 hours and a new prefix, typed with periodic saving off, are neither
            // checked nor written.
            kalvix::ui::SetControlText(page.GetDlgItem(CGlobalOptionsArchiveDataDlg::IDC_INTERVAL), "0");
            kalvix::ui::SetControlText(page.GetDlgItem(CGlobalOptionsArchiveDataDlg::IDC_PREFIX), "Other");
        },
        true);
    EXPECT_FALSE(okRefused);
    EXPECT_EQ(options->GetSaveDataPeriodically(), 0);
    // Both values are those of the run before, so only the switch itself has changed.
    EXPECT_EQ(options->GetSaveDataEvery(), 3600000);
    EXPECT_EQ(options->GetArchiveFilenamePrefix(), "Line1");

    options->SetSaveDataPeriodically(1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsArchiveDataDlg>(sheet);
            // Periodic saving is on again, so the interval is checked, and 10001 is more than the
            // field takes.
            kalvix::ui::SetControlText(page.GetDlgItem(CGlobalOptionsArchiveDataDlg::IDC_INTERVAL), "10001");
        },
        true);
    EXPECT_TRUE(okRefused);
}

// --- units -------------------------------------------------------------------------------

TEST_F(OptionsSheetTest, UnitsListsSelectAndWriteTheirSettings)
{
    // Neither value is kept by the list: a run that shows the page turns both into 1. The run
    // before it shows that this needs a visit, as an unvisited page leaves even such a value
    // alone.
    for (int stored : {0, 6}) {
        options->SetTimeUnit(stored);
        Run({}, true);
        // Not visited: nothing written.
        EXPECT_EQ(options->GetTimeUnit(), stored);
        Run([&](CGlobalOptionsPropertySheet& sheet) { Show<CGlobalOptionsUnitsDlg>(sheet); }, true);
        EXPECT_EQ(options->GetTimeUnit(), 1) << stored;
    }
    struct Case
    {
        int lineSpeed;
        int items;
    };
    // The length of the list depends on the stored value: three entries for 1, two for 2 and for
    // 3. Each stored value has to come back unchanged after OK.
    for (Case c : {Case{1, 3}, Case{2, 2}, Case{3, 2}}) {
        options->SetLinespeedTime(c.lineSpeed);
        Run(
            [&](CGlobalOptionsPropertySheet& sheet) {
                auto& page = Show<CGlobalOptionsUnitsDlg>(sheet);
                EXPECT_EQ(page.GetList(CGlobalOptionsUnitsDlg::IDC_LINE_SPEED)->count(), c.items) << c.lineSpeed;
            },
            true);
        EXPECT_EQ(options->GetLinespeedTime(), c.lineSpeed);
    }
}

TEST_F(OptionsSheetTest, UnitsHumidityFollowsTheCustomisationAndCustomUnitsTheirDialog)
{
    hiddenAnalyses = {CGlobalOptionsUnitsDlg::kHumidityAnalysisType};
    // Two units without any content are enough, as only the length of the list is followed here.
    options->GetGraphOptions().AxisCustomUnitsList.resize(2);
    size_t shownCount = 0;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsUnitsDlg>(sheet);
            EXPECT_TRUE(page.GetList(CGlobalOptionsUnitsDlg::IDC_HUMIDITY)->isHidden());
            EXPECT_TRUE(page.GetDlgItem(CGlobalOptionsUnitsDlg::IDC_HUMIDITY_LABEL)->isHidden());
            customUnitsAnswer = [&](std::vector<CAxisCustomUnits>& units) {
                shownCount = units.size();
                // The cancelled dialog empties the list it was handed. The page still has its two
                // units afterwards, so what a dialog does before Cancel must not reach the page's
                // own list.
                units.clear();
                return IDCANCEL;
            };
            page.OnCustomUnits();
            EXPECT_EQ(page.GetCustomUnits().size(), 2u);
            customUnitsAnswer = [](std::vector<CAxisCustomUnits>& units) {
                units.resize(3);
                return IDOK;
            };
            page.OnCustomUnits();
            // This is the page's list; the one in the options follows on OK.
            EXPECT_EQ(page.GetCustomUnits().size(), 3u);
        },
        true);
    // The dialog was given the units the options held at the start.
    EXPECT_EQ(shownCount, 2u);
    EXPECT_EQ(options->GetGraphOptions().AxisCustomUnitsList.size(), 3u);
}

// --- operators ----------------------------------------------------------------------------

TEST_F(OptionsSheetTest, OperatorListAddsRemovesAndKeepsTheAccountsItWasGiven)
{
    using P = CGlobalOptionsOperatorList;
    const CString technician = CUsersManager::GetTechnicianName();
    ASSERT_EQ(users.AddUser(technician, "tech", CUser::kTechnician), 1);
    ASSERT_EQ(users.AddUser("Anna", "anna-pw", CUser::kOperator), 1);
    ASSERT_EQ(users.AddUser("Ben", "old-pw", CUser::kOperator), 1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            // Three accounts exist but only the two operators are listed.
            EXPECT_EQ(page.GetList()->count(), 2);
            // Fills the three fields and adds, so each call below is one attempt by the user.
            auto add = [&](const char* name, const char* first, const char* second) {
                kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_NAME), name);
                kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_PASSWORD), first);
                kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_CONFIRMATION), second);
                page.OnAdd();
            };
            // Names clash whatever their case, so ANNA meets Anna and is refused, and the name
            // field is emptied.
            add("ANNA", "x", "x");
            EXPECT_EQ(messages, std::vector<UINT>{817});
            EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(P::IDC_NAME)), "");
            // The two passwords differ. Here the name stays in its field, since only the passwords
            // have to be typed again.
            add("Cleo", "a", "b");
            EXPECT_EQ(messages.back(), 776u);
            EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(P::IDC_NAME)), "Cleo");
            // An empty password confirmed by an empty one is accepted.
            add("Cleo", "", "");
            add(technician.GetString(), "t", "t");
            // Found by its text, so the test does not depend on the order of the list.
            for (int i = 0; i < page.GetList()->count(); ++i)
                if (page.GetList()->item(i)->text() == QStringLiteral("Ben"))
                    page.GetList()->setCurrentRow(i);
            page.OnRemove();
            // Ben is removed and added again in one session, so OK has to replace the account's
            // password and not keep the old account.
            add("Ben", "new-pw", "new-pw");
            // Anna, Cleo, the entry with the technician's name, and Ben again.
            EXPECT_EQ(page.GetList()->count(), 4);
        },
        true);
    // Anna was not touched, and her password still works after the list was written.
    EXPECT_EQ(users.CheckPassword("Anna", "anna-pw"), 1);
    EXPECT_EQ(users.CheckPassword("Ben", "new-pw"), 1);
    EXPECT_EQ(users.CheckPassword("Ben", "old-pw"), 0);
    ASSERT_NE(users.FindUser("Cleo"), nullptr);
    EXPECT_FALSE(users.FindUser("Cleo")->HasPassword());
    // Anna, Ben and Cleo. The entry with the technician's name did not make a fourth operator, and
    // the technician's own password still holds.
    EXPECT_EQ(users.CountUsersOfRole(CUser::kOperator), 3);
    EXPECT_EQ(users.CheckPassword(technician, "tech"), 1);
}

TEST_F(OptionsSheetTest, OperatorResultsKeepOneAnalysisChosen)
{
    std::vector<CResultsSetOption>& analyses =
        options->GetOperatorModeWizardOptions()->GetAnalysisOptions()->GetOptions();
    ASSERT_GE(analyses.size(), 2u);
    // The options may start with several analyses on; leaving just the first makes it the last one
    // that can be unchecked.
    for (CResultsSetOption& entry : analyses)
        entry.m_on = 0;
    analyses[0].m_on = 1;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsOperatorModeResults>(sheet);
            EXPECT_EQ(page.GetGrid()->GetRowCount(), static_cast<int>(analyses.size()));
            // The box is cleared first and the handler called after, as a click does it. With
            // nothing else chosen, the handler has to put the 1 back.
            page.GetGrid()->SetValueRange(CGXRange(1, 1), "0");
            page.OnCheckBoxClicked(1);
            EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1), "1");
            // Once the second analysis is on, the first may go off.
            page.GetGrid()->SetValueRange(CGXRange(2, 1), "1");
            page.GetGrid()->SetValueRange(CGXRange(1, 1), "0");
            page.OnCheckBoxClicked(1);
            EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1), "0");
        },
        true);
    EXPECT_EQ(analyses[0].m_on, 0);
    EXPECT_EQ(analyses[1].m_on, 1);

    // Every analysis hidden: one disabled row, and the choices stay.
    for (const CResultsSetOption& entry : analyses)
        hiddenAnalyses.insert(entry.m_analysisType);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<CGlobalOptionsOperatorModeResults>(sheet);
            // The single row carries a text and is no analysis, so it must not be editable and OK
            // must not read it as a choice.
            EXPECT_EQ(page.GetGrid()->GetRowCount(), 1);
            EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1),
                      kalvix::ui::LoadKitString(CGlobalOptionsOperatorModeResults::IDS_NO_ANALYSES));
            EXPECT_FALSE(page.GetGrid()->IsCellEnabled(1, 1));
        },
        true);
    // What cannot be seen keeps its setting.
    EXPECT_EQ(analyses[1].m_on, 1);
}

// --- technician ---------------------------------------------------------------------------

TEST_F(OptionsSheetTest, TechnicianPasswordChangedOnOnePageSurvivesTheOther)
{
    const CString technician = CUsersManager::GetTechnicianName();
    ASSERT_EQ(users.AddUser(technician, "old", CUser::kTechnician), 1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            // Both technician pages are shown, so both take part in OK and each asks the sheet to
            // write the password.
            Show<CGlobalOptionsTechnicianMode>(sheet);
            auto& mode = Show<CGlobalOptionsOperatorModeTechnician>(sheet);
            mode.GetDlgItemAs<QCheckBox>(CGlobalOptionsOperatorModeTechnician::IDC_ENABLE)->setChecked(true);
            answer = PasswordAnswer("new");
            // The answer has to be set first, as the dialog opens within this call.
            EXPECT_TRUE(sheet.AskTechnicianPassword(&mode));
            Show<CGlobalOptionsTechnicianMode>(sheet);
        },
        true);
    // The second page's OK must not bring the old password back over the one just written.
    EXPECT_EQ(users.CheckPassword(technician, "new"), 1);

    // Nothing given: the stored password stays as it was.
    const CString stored = users.FindUser(technician)->GetStoredPassword();
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            // The pages are visited again but no password is given, so their OK finds nothing
            // pending. The stored text is compared as it stands, which would also show the same
            // password being set anew.
            Show<CGlobalOptionsTechnicianMode>(sheet);
            Show<CGlobalOptionsOperatorModeTechnician>(sheet);
        },
        true);
    EXPECT_EQ(users.FindUser(technician)->GetStoredPassword(), stored);
}

TEST_F(OptionsSheetTest, TechnicianIntervalFollowsTheFineScale)
{
    COperatorWizardSettings* settings = options->GetOperatorWizardSettings();
    // 1499 is off the scale on purpose, to see it rounded when the page loads.
    settings->SetSampleInterval(1499);
    settings->SetDisablePrinting(1);
    settings->SetAlwaysPrint(1);
    std::int64_t initial = 0, typed = 0, spun = 0;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            using P = CGlobalOptionsTechnicianMode;
            auto& page = Show<P>(sheet);
            initial = page.GetInterval();
            // The text is made by the same formatter and style the page reads with, so the test
            // does not depend on how durations are written.
            kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_INTERVAL),
                                       CString(formatter.FormatDurationEx(P::kIntervalTimeStyle, 75, 3).c_str()));
            // The edit's signal for being left does not come from setting its text, so the handler
            // is called directly.
            page.OnIntervalEdited();
            typed = page.GetInterval();
            page.OnSpin(-1);
            spun = page.GetInterval();
            auto* disable = page.GetDlgItemAs<QCheckBox>(P::IDC_DISABLE_PRINTING);
            // A real click, because the always-print box follows the signal and not the state.
            disable->click();
            EXPECT_FALSE(page.GetDlgItemAs<QCheckBox>(P::IDC_ALWAYS_PRINT)->isChecked());
            EXPECT_FALSE(page.GetDlgItem(P::IDC_ALWAYS_PRINT)->isEnabled());
        },
        true);
    // On the fine scale 1499 is rounded to 1000 and 75 to 100, and one step down from 100 is 50,
    // which is what OK stores.
    EXPECT_EQ(initial, 1000);
    EXPECT_EQ(typed, 100);
    EXPECT_EQ(spun, 50);
    EXPECT_EQ(settings->GetSampleInterval(), 50);
    EXPECT_EQ(settings->GetDisablePrinting(), 0);
    // Stored as 1 before the run and cleared together with the printing switch.
    EXPECT_EQ(settings->GetAlwaysPrint(), 0);
}

TEST_F(OptionsSheetTest, TechnicianSpcBoxDoesNotUndoTheGeneralPage)
{
    options->SetExtrapolateSPCResults(0);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            // The technician page is shown first, so it has read 0 before the General page changes
            // the setting.
            Show<CGlobalOptionsTechnicianMode>(sheet);
            auto& general = Show<CGlobalOptionsGeneralDlg>(sheet);
            // Both pages now disagree, and both write on OK. The technician page's box still shows
            // what it read, so it must hold back and leave the 1.
            SetRow(general, 10, true);
        },
        true);
    EXPECT_EQ(options->GetExtrapolateSPCResults(), 1);
}

TEST_F(OptionsSheetTest, OperatorModeResetScreenFixedProcessFileAndSwitchedOffMode)
{
    using P = CGlobalOptionsOperatorModeTechnician;
    COperatorModeWizardOptions* settings = options->GetOperatorModeWizardOptions();
    settings->m_enableOperatorMode = 1;
    settings->m_promptResetParameters = 0;
    // Three runs, each with its own last logger. Types 11 and 13 both reach the reset screen as 8
    // with template 3164, while 7 keeps its type and gets 3166.
    for (int type : {11, 13, 7}) {
        options->SetLastLoggerType(type);
        Run([&](CGlobalOptionsPropertySheet& sheet) { Show<P>(sheet).OnSetUpResetParameters(); }, true);
    }
    const std::vector<std::pair<UINT, int>> expected = {{3164, 8}, {3164, 8}, {3166, 7}};
    EXPECT_EQ(resetScreens, expected);
    // The 7 comes from the hook that stands in for the reset screen, so the page has passed its
    // result on to the settings.
    EXPECT_EQ(settings->m_dibUsed, 7);

    // A long path shown cut short keeps its whole text in the tooltip.
    const std::string longPath = dir.filePath("processes/line 4/a process file whose name is long.pro").toStdString();
    settings->m_processFileName = longPath;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            QWidget* label = page.GetDlgItem(P::IDC_PROCESS_PATH);
            // The page has one tooltip control, asked here for the text it holds for the path's
            // label.
            ASSERT_EQ(page.GetToolTipCount(), 1);
            EXPECT_EQ(page.GetToolTip(0)->GetToolText(label), CString(longPath.c_str()));
        },
        false);

    // The fixed process file needs a file.
    settings->m_processFileName.clear();
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            // click runs the page's handler, which is what makes the choose button available.
            page.GetDlgItemAs<QRadioButton>(P::IDC_FIXED_PROCESS)->click();
            EXPECT_TRUE(page.GetDlgItem(P::IDC_CHOOSE_PROCESS)->isEnabled());
        },
        true);
    EXPECT_TRUE(okRefused);
    // Only the last message is looked at, because earlier runs of this test may have added theirs.
    EXPECT_EQ(messages.back(), 2622u);

    // Switched off: everything else disabled, all values still written.
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            // Operator mode was on, so the click switches it off.
            page.GetDlgItemAs<QCheckBox>(P::IDC_ENABLE)->click();
            for (int id : {P::IDC_PASSWORD_PROTECT, P::IDC_ASK_RESET, P::IDC_RESULTS_PREFIX, P::IDC_PRINT_TO_PDF,
                           P::IDC_ASK_PROCESS})
                EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
            // The controls are disabled but can still be set from code, which is how the test sees
            // that OK writes them regardless of the mode. The process-file page does the opposite
            // with its disabled settings.
            page.GetDlgItemAs<QCheckBox>(P::IDC_PRINT_TO_PDF)->setChecked(true);
            page.GetDlgItemAs<QRadioButton>(P::IDC_FIXED_RESULTS)->setChecked(true);
            kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_RESULTS_PREFIX), "Line7");
        },
        true);
    // With the mode off, the fixed process file is not asked for, and OK goes through.
    EXPECT_FALSE(okRefused);
    EXPECT_EQ(settings->m_enableOperatorMode, 0);
    EXPECT_EQ(settings->m_printToPdf, 1);
    EXPECT_EQ(settings->m_promptResultsFile, 0);
    EXPECT_EQ(settings->m_resultsPrefix, "Line7");
}

// --- download-plus --------------------------------------------------------------------------

TEST_F(OptionsSheetTest, DownloadPlusProcessFileAndPrefix)
{
    using P = CGlobalOptionsDownloadPlus;
    const QString longName = QStringLiteral("A process file with a name that runs past forty letters.pro");
    CString path(dir.filePath(longName).toStdString().c_str());
    CProcessFile process;
    // The page checks the file it is given, so a real process file is written first.
    ASSERT_EQ(SaveProcessFile(&process, path), 1);
    // Answers the file chooser with the file above for as long as the test runs.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {path};
            return true;
        });
    options->SetProcessFileSelection(1);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            page.OnChooseProcessFile();
            EXPECT_EQ(page.GetProcessFile(), path);
            // The static shows the path cut short, its tooltip the whole one.
            QWidget* file = page.GetDlgItem(P::IDC_FILE_TEXT);
            ASSERT_EQ(page.GetToolTipCount(), 1);
            EXPECT_EQ(page.GetToolTip(0)->GetToolText(file), path);
            // The label has to be shorter than the path it stands for; the page's own value and
            // the tooltip stay whole.
            EXPECT_LT(kalvix::ui::GetControlText(file).GetLength(), path.GetLength());
        },
        true);
    EXPECT_FALSE(okRefused);
    // The prefix is the chosen file's title cut to 40 characters, which ends in the middle of the
    // word past.
    EXPECT_EQ(options->GetDownloadPlusPrefix(), CString("A process file with a name that runs pas"));
    EXPECT_EQ(options->GetDownloadPlusProcessFile(), path);

    // A prefix that is no file title: refused unless the file is chosen at
    // each download, and then neither checked nor stored.
    struct Case
    {
        int button;
        bool refused;
    };
    for (Case c : {Case{P::IDC_CONFIGURED_FILE, true}, Case{P::IDC_NO_FILE, true}, Case{P::IDC_CHOOSE_EACH_TIME, false}}) {
        messages.clear();
        Run(
            [&](CGlobalOptionsPropertySheet& sheet) {
                auto& page = Show<P>(sheet);
                page.GetDlgItemAs<QRadioButton>(c.button)->setChecked(true);
                // Follows setChecked because the handler does not run by itself for a button set
                // from code.
                page.OnSelectionClicked(c.button);
                // The dot is what makes this no file title.
                kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_PREFIX), "bad.name");
            },
            true);
        EXPECT_EQ(okRefused, c.refused) << c.button;
        EXPECT_EQ(messages == std::vector<UINT>{146}, c.refused) << c.button;
    }
    // Only the last case was accepted, so its selection, 0, is the one stored, while the prefix is
    // still the 40 characters from the first run.
    EXPECT_EQ(options->GetProcessFileSelection(), 0);
    EXPECT_EQ(options->GetDownloadPlusPrefix(), CString("A process file with a name that runs pas"));

    // Choosing at each download empties the prefix field.
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            page.GetDlgItemAs<QRadioButton>(P::IDC_NO_FILE)->click();
            kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_PREFIX), "Line");
            // The prefix typed a moment ago belongs to the other choice and is cleared with the
            // switch.
            page.GetDlgItemAs<QRadioButton>(P::IDC_CHOOSE_EACH_TIME)->click();
            EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(P::IDC_PREFIX)), "");
            EXPECT_FALSE(page.GetDlgItem(P::IDC_PREFIX)->isEnabled());
            page.GetDlgItemAs<QRadioButton>(P::IDC_NO_FILE)->click();
            // Going back does not bring the text back; the user has to type it again.
            EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(P::IDC_PREFIX)), "");
        },
        false);

    // The configured file deleted: only the configured-file choice fails.
    QFile::remove(dir.filePath(longName));
    // The prefix is valid in both cases, so the missing file alone decides, and it matters only
    // where that file would be used.
    for (Case c : {Case{P::IDC_CONFIGURED_FILE, true}, Case{P::IDC_NO_FILE, false}}) {
        messages.clear();
        Run(
            [&](CGlobalOptionsPropertySheet& sheet) {
                auto& page = Show<P>(sheet);
                page.GetDlgItemAs<QRadioButton>(c.button)->click();
                kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_PREFIX), "Line");
            },
            true);
        EXPECT_EQ(okRefused, c.refused) << c.button;
        EXPECT_EQ(messages == std::vector<UINT>{2622}, c.refused) << c.button;
    }
}

// --- logger ----------------------------------------------------------------------------------

TEST_F(OptionsSheetTest, LoggerRegisterRowsAndTheirChecks)
{
    using P = CGlobalOptionsLoggerDlg;
    options->GetLoggerInformation().RemoveAll();
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            CGXGrid* grid = page.GetGrid();
            // The text of the empty register stands in row 1, column 0, so the row count alone
            // does not tell whether a logger is there.
            EXPECT_EQ(grid->GetCellCStringValue(1, 0), kalvix::ui::LoadKitString(P::IDS_EMPTY_REGISTER));
            EXPECT_FALSE(page.GetDlgItem(P::IDC_DELETE)->isEnabled());
            page.OnAdd();
            // Column 3 of a new row takes the expiry date and gets a date editor.
            EXPECT_TRUE(grid->IsDateTimeEdit(1, 3));
            EXPECT_TRUE(page.GetDlgItem(P::IDC_DELETE)->isEnabled());
            grid->SetCurrentCell(1, 1);
            page.OnDelete();
            // Removing the only logger brings the empty state back in full: no entry, the text in
            // row 1, and Delete disabled.
            EXPECT_EQ(page.GetRegister().GetCount(), 0);
            EXPECT_EQ(grid->GetCellCStringValue(1, 0), kalvix::ui::LoadKitString(P::IDS_EMPTY_REGISTER));
            EXPECT_FALSE(page.GetDlgItem(P::IDC_DELETE)->isEnabled());
            page.OnAdd();
            page.OnAdd();
            grid->SetValueRange(CGXRange(1, 1), "VT-1");
            grid->SetValueRange(CGXRange(2, 1), "VT-1");
        },
        true);
    EXPECT_TRUE(okRefused);
    EXPECT_EQ(messages, std::vector<UINT>{1464});
    // Two loggers of the same name refuse OK, and none of them is stored.
    EXPECT_EQ(options->GetLoggerInformation().GetCount(), 0);

    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            page.OnAdd();
            page.OnAdd();
            page.GetGrid()->SetValueRange(CGXRange(1, 1), "VT-1");
            // Differs from the first name only in case and is accepted, unlike operator names,
            // which clash whatever their case.
            page.GetGrid()->SetValueRange(CGXRange(2, 1), "vt-1");
            // Day, month, year.
            const CGXDate expiry(31, 12, 2027);
            page.GetGrid()->SetCellValue(2, 3, &expiry);
        },
        true);
    EXPECT_FALSE(okRefused);
    CLoggerInformationArray& stored = options->GetLoggerInformation();
    ASSERT_EQ(stored.GetCount(), 2);
    EXPECT_EQ(stored.GetAt(1)->GetLoggerName(), "vt-1");
    EXPECT_EQ(COleDateTime(stored.GetAt(1)->GetExpiryDate()).GetYear(), 2027);
    // The first logger was given no date, and none is made up for it on OK.
    EXPECT_FALSE(stored.GetAt(0)->HasExpiryDate());
}

TEST_F(OptionsSheetTest, LoggerCorrectionEditedThroughTheWizard)
{
    using P = CGlobalOptionsLoggerDlg;
    options->GetLoggerInformation().RemoveAll();
    options->SetTemperatureUnit(1);
    int sets = 0;
    double high = 0;
    CString name;
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            // Set before the wizard opens, as the number decides how many probe sets a new
            // correction starts with.
            kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_DEFAULT_PROBES), "3");
            page.OnAdd();
            page.GetGrid()->SetValueRange(CGXRange(1, 1), "VT-7");
            correctionAnswer = [&](CMeasurementCorrection&) { return IDCANCEL; };
            page.OnEditCorrection(1);
            // A cancelled wizard leaves a logger without a correction as it was, and no empty one
            // is attached.
            EXPECT_EQ(page.GetRegister().GetAt(0)->GetCorrection(), nullptr);
            correctionAnswer = [&](CMeasurementCorrection& correction) {
                // The values are copied out inside the answer, because the correction is only
                // certain to be there while the wizard runs.
                sets = correction.GetCorrectionProbesCount();
                high = correction.GetCorrectionProbes(0)->GetSetPoint(0)->m_dReference;
                name = correction.GetCorrectionProbes(0)->m_strLoggerName;
                correction.GetCorrectionProbes(0)->m_strLoggerText = "edited";
                return IDOK;
            };
            page.OnEditCorrection(1);
            // The text edited in the wizard shows in the grid's column 2 at once, before OK.
            EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 2), "edited");
        },
        true);
    EXPECT_EQ(sets, 3);
    EXPECT_DOUBLE_EQ(high, 93.33334);
    // The wizard was handed the name typed into the grid, which was not stored in the options at
    // that point.
    EXPECT_EQ(name, "VT-7");
    ASSERT_EQ(options->GetLoggerInformation().GetCount(), 1);
    const CLoggerInformation* entry = options->GetLoggerInformation().GetAt(0);
    EXPECT_EQ(entry->GetLoggerText(), "edited");
    ASSERT_NE(entry->GetCorrection(), nullptr);
    // Three default probes gave three sets, and all three are stored.
    EXPECT_EQ(entry->GetCorrection()->GetCorrectionProbesCount(), 3);
}

// The offsets dialog hands back fresh readings (set points without their
// offset lines): the logger's stored correction corrects with them at once,
// in this session, not only after the options have been read again.
TEST_F(OptionsSheetTest, EditedLoggerOffsetsCorrectRightAway)
{
    using P = CGlobalOptionsLoggerDlg;
    options->GetLoggerInformation().RemoveAll();
    options->SetTemperatureUnit(0);
    Run(
        [&](CGlobalOptionsPropertySheet& sheet) {
            auto& page = Show<P>(sheet);
            kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_DEFAULT_PROBES), "2");
            page.OnAdd();
            page.GetGrid()->SetValueRange(CGXRange(1, 1), "VT-9");
            correctionAnswer = [&](CMeasurementCorrection& correction) {
                // Gives each set the same two points: a reading of 98 stands for 100, and one of
                // 197 for 200.
                for (int g = 0; g < correction.GetCorrectionProbesCount(); ++g) {
                    CMeasurementCorrectionProbes* group = correction.GetCorrectionProbes(g);
                    group->SetSetPointCount(2);
                    *group->GetSetPoint(0) = CMeasurementCorrectionSetPoint(100.0, 98.0, 98.0);
                    *group->GetSetPoint(1) = CMeasurementCorrectionSetPoint(200.0, 197.0, 197.0);
                }
                return IDOK;
            };
            page.OnEditCorrection(1);
        },
        true);
    ASSERT_EQ(options->GetLoggerInformation().GetCount(), 1);
    // Read from the options in memory. They are not saved and loaded in between, which is the case
    // this test is about.
    const CMeasurementCorrection* stored = options->GetLoggerInformation().GetAt(0)->GetCorrection();
    ASSERT_NE(stored, nullptr);
    EXPECT_DOUBLE_EQ(stored->CorrectValue(1, 98.0, false, true), 100.0);
    EXPECT_DOUBLE_EQ(stored->CorrectValue(2, 197.0, false, true), 200.0);
    // 147.5 is halfway between the readings 98 and 197, so the result is halfway between 100 and
    // 200, which is 150.
    EXPECT_NEAR(stored->CorrectValue(2, 147.5, false, true), 150.0, 1e-9);
}

TEST_F(OptionsSheetTest, LoggerExpiryDaysOnlyWithTheWarning)
{
    using P = CGlobalOptionsLoggerDlg;
    options->GetLoggerInformation().SetDaysBeforeExpiryWarning(30);
    struct Case
    {
        bool warning;
        const char* days;
        bool refused;
        int stored;
    };
    // With the warning on, 250 days is refused and the 30 stays, while 45 is stored. With it off,
    // 500 is neither checked nor written, so the 45 remains.
    for (Case c : {Case{true, "250", true, 30}, Case{true, "45", false, 45}, Case{false, "500", false, 45}}) {
        messages.clear();
        Run(
            [&](CGlobalOptionsPropertySheet& sheet) {
                auto& page = Show<P>(sheet);
                // Set to the opposite first, so that the click ends in the wanted state and also
                // runs the page's handler.
                page.GetDlgItemAs<QCheckBox>(P::IDC_SHOW_EXPIRY)->setChecked(!c.warning);
                page.GetDlgItemAs<QCheckBox>(P::IDC_SHOW_EXPIRY)->click();
                EXPECT_EQ(page.GetDlgItem(P::IDC_DAYS)->isEnabled(), c.warning);
                kalvix::ui::SetControlText(page.GetDlgItem(P::IDC_DAYS), c.days);
            },
            true);
        EXPECT_EQ(okRefused, c.refused) << c.days;
        EXPECT_EQ(options->GetLoggerInformation().GetDaysBeforeExpiryWarning(), c.stored) << c.days;
        // A refused OK writes nothing, so the flag says something only for an accepted one.
        if (!c.refused) {
            EXPECT_EQ(options->GetLoggerInformation().GetShowExpiryWarning(), c.warning ? 1 : 0);
        }
    }
}

TEST_F(OptionsSheetTest, LoggerSettingsDialogAndTheRememberedRejection)
{
    // Starts at a value other than the one expected, so that the change made through the dialog
    // can be seen.
    options->SetLastLoggersNoiseRejectionType(2);
    options->SetVek21NoiseRejection60Hz(0);
    loggerSettingsAnswer = [](SLoggerSettingsValues& values) {
        values.rejection60Hz = 1;
        // Tells the page that a rejection was clicked, so the remembered type is to follow along
        // with the setting.
        values.rejectionChanged = true;
        values.maxLoggerTemp = 60;
        return IDOK;
    };
    Run([&](CGlobalOptionsPropertySheet& sheet) { Show<CGlobalOptionsLoggerDlg>(sheet).OnLoggerSettings(); }, true);
    // The remembered type went from 2 to 1 with the dialog's choice.
    EXPECT_EQ(options->GetLastLoggersNoiseRejectionType(), 1);
    EXPECT_EQ(options->GetVek21NoiseRejection60Hz(), 1);
    EXPECT_DOUBLE_EQ(options->GetMaxLoggerTemp(), 60);

    // A cancelled dialog changes nothing.
    loggerSettingsAnswer = [](SLoggerSettingsValues& values) {
        // Changed in the values the dialog was handed, then cancelled; the 60 from the first run
        // has to stay.
        values.maxLoggerTemp = 99;
        return IDCANCEL;
    };
    Run([&](CGlobalOptionsPropertySheet& sheet) { Show<CGlobalOptionsLoggerDlg>(sheet).OnLoggerSettings(); }, true);
    EXPECT_DOUBLE_EQ(options->GetMaxLoggerTemp(), 60);
}

} // namespace options_sheet_test
