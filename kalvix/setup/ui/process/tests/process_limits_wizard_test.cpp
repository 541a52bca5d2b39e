// Process limits: the read-only grid of one set, the setup page's rules and
// checks, and the save page's file with its overwrite question.
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/setup/ui/process/process_limits_grid.h"
#include "kalvix/setup/ui/process/process_limits_wizard.h"
#include "kalvix/storage/vek_store.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace process_limits_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Turns on seven flags and leaves every limit value at its default, so a test that uses this set
// can still expect default numbers, such as a ramp from 25 to 150 degrees Celsius.
CRecipePredictionProcessLimits AllOn()
{
    CRecipePredictionProcessLimits l;
    l.m_checkSlope = l.m_useTargetRisingSlope = l.m_checkRamp = l.m_checkSoak = l.m_checkSpike = 1;
    l.m_checkTimeAboveThreshold = l.m_useConveyorSpeedRange = 1;
    return l;
}

// Drives the real wizard and its pages without a user. Message boxes and the prediction error
// display both write to m_messages, so a test checks what the user would have been told by
// comparing that one list.
class ProcessLimitsTest : public ::testing::Test
{
protected:
    ProcessLimitsTest()
    {
        // The Qt application has to exist before a test creates a widget.
        kalvix::ui::test::App();
        m_formatter.SetLengthUnit(kLengthCentimeters); // line speeds in cm/min
        CUnitsExchange::SetFormatter(&m_formatter);
        // The save page writes into this folder unless a test calls SetFolder, which is why the
        // tests look for their files under Path().
        m_options.SetToleranceDir(Folder());
        m_app.options = &m_options;
        m_app.unitsFormatter = &m_formatter;
        // The "error:" prefix tells these messages apart from message box texts in the shared
        // list. The handler replaced here is kept, because the display is global and the
        // destructor must put it back.
        m_previousDisplay = SetPredictionErrorDisplay([this](const CString& text) {
            m_messages.push_back(std::string("error:") + text.GetString());
        });
    }
    ~ProcessLimitsTest() override
    {
        // The display's lambda holds this fixture, so it must be replaced before the fixture goes.
        // The body runs before the members are destroyed, so m_messages still exists here.
        SetPredictionErrorDisplay(m_previousDisplay);
        CUnitsExchange::SetFormatter(nullptr);
    }

    // The closing slash lets Path() simply append a file name.
    CString Folder() const { return CString((m_dir.path() + "/").toUtf8().constData()); }
    CString Path(const char* name) const { return Folder() + name; }
    // Replaces the wizard with a new one and hands it the limits; null limits with an empty path
    // start a new set. The earlier wizard is deleted here, so page pointers taken before the call
    // must not be used after it.
    CProcessLimitsWizard& Start(std::unique_ptr<CRecipePredictionProcessLimits> limits = nullptr,
                                const CString& path = CString())
    {
        m_wizard = std::make_unique<CProcessLimitsWizard>(nullptr, &m_formatter, std::move(limits), path);
        m_wizard->EnsureInitialised();
        m_wizard->show();
        // Handles the events that showing the wizard has queued, so that a test starts from a
        // settled window.
        QApplication::processEvents();
        return *m_wizard;
    }
    // Page 0 is the setup page and page 1 the save page; the cast gives null if that order
    // changes.
    CProcessLimitsWizardSetupDlg* Setup() const
    {
        return qobject_cast<CProcessLimitsWizardSetupDlg*>(m_wizard->GetPage(0));
    }
    CProcessLimitsWizardSaveDlg* Save() const
    {
        return qobject_cast<CProcessLimitsWizardSaveDlg*>(m_wizard->GetPage(1));
    }
    // setText does not emit editingFinished, so code that runs when the user leaves a field has to
    // be called by the test itself.
    static void Type(CDialog* page, int id, const QString& text) { page->GetDlgItemAs<QLineEdit>(id)->setText(text); }
    static QString Shown(CDialog* page, int id) { return page->GetDlgItemAs<QLineEdit>(id)->text(); }
    static void Tick(CProcessLimitsWizardSetupDlg* page, int id, bool on)
    {
        // setChecked does not emit clicked, so the click handler is called by hand, after the box
        // has its new state.
        page->GetDlgItemAs<QCheckBox>(id)->setChecked(on);
        page->OnCheckClicked(id);
    }
    QString Speed(double display) const
    {
        // Converts a display speed to the stored unit and formats it back, so the expected text
        // follows the formatter's own rounding and decimals.
        return QString::fromStdString(m_formatter.FormatSpeed(m_formatter.ConvertLineSpeedFromDisplay(display, false, 0)));
    }
    static QByteArray Bytes(const CString& path)
    {
        QFile file(QString::fromUtf8(path.GetString()));
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Deletes the folder and its files when destroyed. Declared first, it outlives the other
    // members.
    QTemporaryDir m_dir;
    CUnitsFormatter m_formatter;
    CGlobalOptions m_options{kFamilyReflow};
    CFakeAppServices m_app;
    // Texts such as "m1544" repeat their own id, so a test can tell from m_messages exactly which
    // message was shown. The others are the file pattern and extension and the grid's labels.
    CScopedStringTable m_texts{{{1543, ".plm"}, {1541, "*.plm"}, {1544, "m1544"}, {1546, "m1546"}, {1182, "m1182"},
                                {1550, "m1550"}, {24061, "Peak"}, {1254, "Liquidus"}, {33465, "TAL"},
                                {527, "Speed"}, {1577, "Rising"}, {1578, "Falling"}, {1579, "Second"},
                                {1580, "Ramp %s-%s %s"}, {1581, "Soak %s-%s %s"}, {1589, "Above %s %s"},
                                {1588, "Level %s %s"}, {1587, "100,150"}}};
    std::vector<std::string> m_messages;
    // Answers for the coming message boxes, used from the front, one per box.
    std::deque<int> m_answers;
    // Records the text before it answers, so a box is noticed even when no answer was queued for
    // it. It uses m_messages and m_answers and therefore stands after them.
    CScopedMessageBoxHandler m_boxes{[this](const SMessageBoxRequest& request) {
        m_messages.push_back(request.text);
        if (m_answers.empty())
            return IDOK;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }};
    PredictionErrorDisplay m_previousDisplay;
    // Last member and so the first destroyed, while the formatter, options and texts it was built
    // with still exist.
    std::unique_ptr<CProcessLimitsWizard> m_wizard;
};

}  // namespace

TEST_F(ProcessLimitsTest, TheGridListsTheLimitsInForce)
{
    struct SLimitsGridCase
    {
        const char* name;
        CRecipePredictionProcessLimits limits;
        // An empty string stands for a row that must exist and be no separator, but whose text is
        // not compared.
        std::vector<std::string> labels; // "-" a separator
    };
    CRecipePredictionProcessLimits secondOnly;
    // The second slope alone adds no row: it is listed only when the slope check is on as well.
    secondOnly.m_useTargetRisingSlope = 1;
    CRecipePredictionProcessLimits slopes;
    slopes.m_checkSlope = 1;
    const std::string rampLabel = "Ramp " + m_formatter.FormatDegreesC(25) + "-" + m_formatter.FormatDegreesC(150) +
                                  " " + m_formatter.GetTemperatureUnitText();
    // With everything off five rows remain. The slopes put two rows and a separator in front,
    // which makes eight; all flags together give 13, with separators at rows 7 and 12.
    const std::vector<SLimitsGridCase> cases = {
        {"all off", CRecipePredictionProcessLimits(), {"Peak", "Liquidus", "TAL", "-", "Speed"}},
        {"second slope alone", secondOnly, {"Peak", "Liquidus", "TAL", "-", "Speed"}},
        {"slopes", slopes, {"Rising", "Falling", "-", "Peak", "Liquidus", "TAL", "-", "Speed"}},
        {"all on", AllOn(),
         {"Rising", "Falling", "Second", rampLabel, "", "", "-", "Peak", "Liquidus", "TAL", "", "-", "Speed"}},
    };
    for (const SLimitsGridCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessLimitsGrid grid(&m_formatter);
        grid.Initialize();
        grid.ShowLimits(&c.limits);
        // An assertion that ends the test, since the loop below would otherwise ask for rows that
        // are not there.
        ASSERT_EQ(grid.GetRowCount(), static_cast<int>(c.labels.size()));
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            // Limit rows count from 1, so label 0 belongs to row 1; column 0 holds the label and
            // column 1 the value.
            const auto row = static_cast<ROWCOL>(i + 1);
            EXPECT_EQ(grid.IsSeparatorRow(row), c.labels[i] == "-") << i;
            if (!c.labels[i].empty() && c.labels[i] != "-") {
                EXPECT_EQ(std::string(grid.GetValueRowCol(row, 0).GetString()), c.labels[i]) << i;
            }
        }
        // Nothing to show leaves the rows as they are.
        grid.ShowLimits(nullptr);
        EXPECT_EQ(grid.GetRowCount(), static_cast<int>(c.labels.size()));
    }

    CRecipePredictionProcessLimits range;
    range.m_useConveyorSpeedRange = 1;
    CProcessLimitsGrid grid(&m_formatter);
    grid.Initialize();
    grid.ShowLimits(&range);
    const std::string unit = m_formatter.GetSpeedUnitText();
    // Row 5 is the speed, after three limits and a separator. Read as metres per second the two
    // values are 45 and 75 cm/min (0.0125 x 6000 = 75), the pair the setup page shows too.
    EXPECT_EQ(std::string(grid.GetValueRowCol(5, 1).GetString()),
              m_formatter.FormatSpeed(0.00750005) + " - " + m_formatter.FormatSpeed(0.0125) + " " + unit);
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 1).GetString()),
              m_formatter.FormatDegreesC(225) + " - " + m_formatter.FormatDegreesC(245) + " " +
                  m_formatter.GetTemperatureUnitText());
}

TEST_F(ProcessLimitsTest, ANewSetChecksOnlyThePeakLiquidusAndSpeedWithEveryBoxClear)
{
    Start();
    auto* page = Setup();
    page->OnActivatePage(TRUE, TRUE);
    // Values of groups that are off are neither checked nor stored.
    for (int id : {CProcessLimitsWizardSetupDlg::IDC_RISING, CProcessLimitsWizardSetupDlg::IDC_RAMP_START,
                   CProcessLimitsWizardSetupDlg::IDC_SOAK_SHORTEST, CProcessLimitsWizardSetupDlg::IDC_HIGH_SLOPE,
                   CProcessLimitsWizardSetupDlg::IDC_PEAK_TARGET, CProcessLimitsWizardSetupDlg::IDC_TAL_TARGET,
                   CProcessLimitsWizardSetupDlg::IDC_LEVEL_SHORTEST, CProcessLimitsWizardSetupDlg::IDC_SPEED_LOWEST})
        Type(page, id, QStringLiteral("x"));
    // All eight fields now hold "x", yet the exchange succeeds because the boxes of their groups
    // are clear.
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(m_messages.empty());
    const CRecipePredictionProcessLimits defaults;
    // The working copy keeps its defaults, so the unread text has not turned into zeros either.
    EXPECT_DOUBLE_EQ(page->GetWorkingCopy().m_maximumRisingSlope, defaults.m_maximumRisingSlope);
    EXPECT_DOUBLE_EQ(page->GetWorkingCopy().m_rampStartTemperature.GetCelsius(), 25.0);

    // The fields without a box are always checked.
    for (int id : {CProcessLimitsWizardSetupDlg::IDC_PEAK_LOWEST, CProcessLimitsWizardSetupDlg::IDC_LIQUIDUS,
                   CProcessLimitsWizardSetupDlg::IDC_TAL_LONGEST, CProcessLimitsWizardSetupDlg::IDC_SPEED_FIXED}) {
        SCOPED_TRACE(id);
        // A new wizard for each field, so that the one just typed is the only bad one and accounts
        // for the single message.
        Start();
        Setup()->OnActivatePage(TRUE, TRUE);
        Type(Setup(), id, QStringLiteral("x"));
        m_messages.clear();
        EXPECT_FALSE(Setup()->UpdateData(TRUE));
        EXPECT_EQ(m_messages.size(), 1u);
    }
}

TEST_F(ProcessLimitsTest, RangesAndSlopesAreCheckedInTheirOrder)
{
    using Page = CProcessLimitsWizardSetupDlg;
    struct SLimitsEntryCase
    {
        const char* name;
        // Boxes to tick and then texts to type; whatever a case does not mention keeps its
        // default.
        std::vector<int> ticks;
        std::vector<std::pair<int, std::string>> typed;
        bool accepted;
    };
    const std::string zero = "0";
    // The bounds themselves are accepted: a slope of 0 on either side and a second slope equal to
    // the rising one. A target peak of 300 lies outside the default 225 to 245 but counts only
    // when its box is ticked.
    const std::vector<SLimitsEntryCase> cases = {
        {"rising slope 0", {Page::IDC_CHECK_SLOPES}, {{Page::IDC_RISING, zero}}, true},
        {"falling slope above 0", {Page::IDC_CHECK_SLOPES}, {{Page::IDC_FALLING, "0.01"}}, false},
        {"falling slope 0", {Page::IDC_CHECK_SLOPES}, {{Page::IDC_FALLING, zero}}, true},
        {"second slope above rising",
         {Page::IDC_CHECK_SLOPES, Page::IDC_CHECK_SECOND_SLOPE},
         {{Page::IDC_RISING, "0.1"}, {Page::IDC_SECOND_RISING, "0.2"}},
         false},
        {"second slope at rising",
         {Page::IDC_CHECK_SLOPES, Page::IDC_CHECK_SECOND_SLOPE},
         {{Page::IDC_RISING, "0.1"}, {Page::IDC_SECOND_RISING, "0.1"}},
         true},
        {"lowest peak above highest", {}, {{Page::IDC_PEAK_LOWEST, "250"}, {Page::IDC_PEAK_HIGHEST, "240"}}, false},
        {"target peak outside, box clear", {}, {{Page::IDC_PEAK_TARGET, "300"}}, true},
        {"target peak outside, box ticked", {Page::IDC_CHECK_TARGET_PEAK}, {{Page::IDC_PEAK_TARGET, "300"}}, false},
        {"soak time not a number",
         {Page::IDC_CHECK_SOAK},
         {{Page::IDC_SOAK_SHORTEST, "x"}},
         false},
    };
    for (const SLimitsEntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        auto* page = Setup();
        page->OnActivatePage(TRUE, TRUE);
        // Boxes come first because ticking one can fill fields, as ticking the ramp sets its end
        // from the soak start; typed text would be lost the other way round.
        for (int id : c.ticks)
            Tick(page, id, true);
        for (const auto& typed : c.typed)
            Type(page, typed.first, QString::fromStdString(typed.second));
        m_messages.clear();
        EXPECT_EQ(page->UpdateData(TRUE) != 0, c.accepted);
        // A refusal tells the user once, and an accepted page says nothing.
        EXPECT_EQ(m_messages.size(), c.accepted ? 0u : 1u);
    }
}

TEST_F(ProcessLimitsTest, TheSpeedRangeAndTheSharedRampSoakTemperature)
{
    using Page = CProcessLimitsWizardSetupDlg;
    Start();
    auto* page = Setup();
    page->OnActivatePage(TRUE, TRUE);
    // isHidden reports whether the control itself was hidden, whatever the state of its parents,
    // so it also works for a page that is not on show.
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_SPEED_FIXED)->isHidden());
    EXPECT_TRUE(page->GetDlgItem(Page::IDC_SPEED_LOWEST)->isHidden());
    // A new set shows its fixed speed as a whole number.
    EXPECT_EQ(Shown(page, Page::IDC_SPEED_FIXED), Speed(60));
    Type(page, Page::IDC_SPEED_FIXED, QStringLiteral("60"));
    // Ticking the box swaps the fixed speed for a lowest and a highest field. The unit label
    // serves both forms and stays.
    Tick(page, Page::IDC_CHECK_SPEED_RANGE, true);
    EXPECT_EQ(Shown(page, Page::IDC_SPEED_LOWEST), Speed(45));
    EXPECT_EQ(Shown(page, Page::IDC_SPEED_HIGHEST), Speed(75));
    EXPECT_TRUE(page->GetDlgItem(Page::IDC_SPEED_FIXED)->isHidden());
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_SPEED_UNIT)->isHidden());

    // The ramp end follows the soak start and the other way round.
    Tick(page, Page::IDC_CHECK_SOAK, true);
    // The soak start is changed before the ramp is on, so the 160 in the ramp end can only have
    // come from ticking the ramp.
    Type(page, Page::IDC_SOAK_START, QStringLiteral("160"));
    Tick(page, Page::IDC_CHECK_RAMP, true);
    EXPECT_EQ(Shown(page, Page::IDC_RAMP_END), QStringLiteral("160"));
    Type(page, Page::IDC_RAMP_END, QStringLiteral("170"));
    // With both groups on, leaving the ramp end passes its 170 on to the soak start, so the two
    // stay one temperature.
    page->OnRampEndLeft();
    EXPECT_EQ(Shown(page, Page::IDC_SOAK_START), QStringLiteral("170"));

    m_messages.clear();
    ASSERT_TRUE(page->UpdateData(TRUE)) << (m_messages.empty() ? "" : m_messages[0]);
    // Leaves the page, as moving on in the wizard would, before the wizard's own limits are read.
    page->OnActivatePage(FALSE, TRUE);
    const CRecipePredictionProcessLimits* limits = m_wizard->GetLimits();
    EXPECT_EQ(limits->m_useConveyorSpeedRange, 1);
    // Compared with a tolerance, as the speed has been through text and a unit conversion.
    EXPECT_NEAR(limits->m_minimumConveyorSpeed, m_formatter.ConvertLineSpeedFromDisplay(45, false, 0), 1e-9);
    EXPECT_DOUBLE_EQ(limits->m_rampEndTemperature.GetCelsius(), 170.0);
    EXPECT_DOUBLE_EQ(limits->m_soakStartTemperature.GetCelsius(), 170.0);
    EXPECT_EQ(limits->m_checkRamp, 1);
}

TEST_F(ProcessLimitsTest, SavingWritesAFileThatReloadsEqual)
{
    auto limits = std::make_unique<CRecipePredictionProcessLimits>(AllOn());
    limits->m_liquidusTemperature = CDegreesC(221.0, kUnitCelsius);
    Start(std::move(limits));
    auto* save = Save();
    save->OnActivatePage(TRUE, TRUE);
    // A blank title and a title with a further dot are each refused with their own message, before
    // anything is saved.
    for (const char* bad : {"  ", "a.b.plm"}) {
        Type(save, CProcessLimitsWizardSaveDlg::IDC_TITLE, QString::fromLatin1(bad));
        m_messages.clear();
        EXPECT_EQ(save->IsPageComplete(TRUE), 0);
        EXPECT_EQ(m_messages, std::vector<std::string>{bad[0] == ' ' ? "m1546" : "m1182"});
    }
    Type(save, CProcessLimitsWizardSaveDlg::IDC_TITLE, QStringLiteral("window"));
    m_messages.clear();
    // This call does the saving: once it returns 1 the file exists and the limits carry its path.
    // "window" has been given the extension .plm.
    ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_wizard->GetLimits()->GetFilePath(), Path("window.plm"));

    // Loaded into a fresh object, so the values checked must have come from the file.
    CRecipePredictionProcessLimits loaded;
    ASSERT_TRUE(LoadProcessLimitsFile(&loaded, Path("window.plm")));
    EXPECT_EQ(loaded.GetFilePath(), Path("window.plm"));
    EXPECT_DOUBLE_EQ(loaded.m_liquidusTemperature.GetCelsius(), 221.0);
    EXPECT_EQ(loaded.m_checkSoak, 1);
    EXPECT_EQ(loaded.m_useConveyorSpeedRange, 1);

    // Saving over another existing file asks; No leaves it as it was.
    const QByteArray before = Bytes(Path("window.plm"));
    // These limits come without a path, so the existing window.plm counts as another file and the
    // question is due.
    Start(std::make_unique<CRecipePredictionProcessLimits>());
    Save()->OnActivatePage(TRUE, TRUE);
    // The extension typed by the user is not added twice; the name leads to the same file as
    // "window" did.
    Type(Save(), CProcessLimitsWizardSaveDlg::IDC_TITLE, QStringLiteral("window.plm"));
    // Without a queued answer the handler would return IDOK.
    m_answers = {IDNO};
    EXPECT_EQ(Save()->IsPageComplete(TRUE), 0);
    EXPECT_EQ(m_messages, std::vector<std::string>{"m1544"});
    EXPECT_EQ(Bytes(Path("window.plm")), before);
}

TEST_F(ProcessLimitsTest, TheEditedFileIsWrittenOverWithoutAQuestion)
{
    auto original = std::make_unique<CRecipePredictionProcessLimits>();
    ASSERT_TRUE(SaveProcessLimitsFile(original.get(), Path("line.plm")));
    auto limits = std::make_unique<CRecipePredictionProcessLimits>();
    ASSERT_TRUE(LoadProcessLimitsFile(limits.get(), Path("line.plm")));
    limits->m_checkSpike = 1;
    // Passing the path is what makes this an edit of an existing file; the title then shows the
    // name without its extension.
    Start(std::move(limits), Path("line.plm"));
    EXPECT_EQ(m_wizard->GetFileName(), CString("line"));
    EXPECT_EQ(m_wizard->IsEditingExisting(), 1);
    Save()->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(Shown(Save(), CProcessLimitsWizardSaveDlg::IDC_TITLE), QStringLiteral("line"));
    ASSERT_EQ(Save()->IsPageComplete(TRUE), 1);
    // The handler records each box, so an empty list proves that no question was asked.
    EXPECT_TRUE(m_messages.empty());
    CRecipePredictionProcessLimits loaded;
    ASSERT_TRUE(LoadProcessLimitsFile(&loaded, Path("line.plm")));
    EXPECT_EQ(loaded.m_checkSpike, 1);
}

TEST_F(ProcessLimitsTest, AFailedSaveKeepsTheSavePage)
{
    Start();
    auto* save = Save();
    // A folder that cannot be written to.
    save->SetFolder(Path("missing/deeper/"));
    save->OnActivatePage(TRUE, TRUE);
    Type(save, CProcessLimitsWizardSaveDlg::IDC_TITLE, QStringLiteral("window"));
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    // rfind with position 0 matches only at the start: the failure came through the prediction
    // error display and not through a message box.
    EXPECT_EQ(m_messages[0].rfind("error:", 0), 0u);
    // The path is set only by a save that worked, so the limits do not claim a file that was never
    // written.
    EXPECT_TRUE(m_wizard->GetLimits()->GetFilePath().IsEmpty());
}

TEST_F(ProcessLimitsTest, AFileOfAnotherKindIsRefused)
{
    // A file that is no document at all, and a document that keeps its
    // limits under another name: each is refused with one message naming
    // the file, and the caller's limits stay as they were.
    const auto writeJunk = [](const CString& path) {
        QFile other(QString::fromUtf8(path.GetString()));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("not a compound file");
    };
    // A valid store with valid limits, filed under "Prediction", so the refusal must come from
    // looking up the name and not from reading the file.
    const auto writeElsewhere = [](const CString& path) {
        CRecipePredictionProcessLimits stored = AllOn();
        CVekStore store(path);
        ASSERT_TRUE(store.Create());
        ASSERT_TRUE(store.WriteObject(&stored, nullptr, "Prediction"));
        ASSERT_TRUE(store.Close());
    };
    const struct
    {
        const char* name;
        std::function<void(const CString&)> write;
    } cases[] = {{"junk.plm", writeJunk}, {"elsewhere.plm", writeElsewhere}};
    // The refusal's text as the language pack words it, the file in its %1.
    struct STextsKept
    {
        CStringTable::Texts texts = CStringTable::Instance().Snapshot();
        // Puts the texts back when the test ends, also when an assertion leaves it early. The
        // snapshot has to be taken before Set below.
        ~STextsKept() { CStringTable::Instance().Replace(texts); }
    } kept;
    // The fixture's "m1550" has no %1, so it could not show whether the file name is filled in.
    CStringTable::Instance().Set(1550, "The file %1 holds no process limits.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        c.write(Path(c.name));
        CRecipePredictionProcessLimits limits;
        // Opposite values on purpose: limits that were reset would lose the ramp flag, and limits
        // taken from elsewhere.plm, where all are on, would gain the soak flag.
        limits.m_checkRamp = 1;
        limits.m_checkSoak = 0;
        EXPECT_FALSE(LoadProcessLimitsFile(&limits, Path(c.name)));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_NE(m_messages[0].find(c.name), std::string::npos) << m_messages[0];
        EXPECT_EQ(m_messages[0].find("%1"), std::string::npos) << m_messages[0];
        EXPECT_EQ(limits.m_checkRamp, 1);
        EXPECT_EQ(limits.m_checkSoak, 0);
        EXPECT_TRUE(limits.GetFilePath().IsEmpty());
    }
}

}  // namespace process_limits_wizard_test
