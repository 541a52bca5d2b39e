// The logger measurement offset wizard: the corrections it starts from, the
// groups of probe types, the certificates it turns into corrections, its
// page paths and the checks of its readings and save pages.
#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/image_button.h"
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_probe_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_save_page.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/wait_for_events.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace logger_measurement_offset_wizard_test {

namespace {

using Wizard = CLoggerMeasurementOffsetWizard;

// One board of a made-up certificate. An empty list of set points gives a board whose probes count
// towards the total but get no correction groups.
struct SBoard {
    int probes;
    std::vector<double> setPoints;
};

// The number of results is given apart from the boards' probe counts, so a certificate can have
// fewer results than probes. The caller gets a bare pointer and either deletes the certificate or
// hands it to a run.
CCalCertInfo* Certificate(int serial, const std::vector<SBoard>& boards, int results)
{
    auto* certificate = new CCalCertInfo;
    certificate->m_nSerialNumber = serial;
    certificate->m_strReference = "TC";
    certificate->m_nReferenceNumber = 7;
    certificate->m_fDate = 45000.0f;
    for (const SBoard& b : boards) {
        CCalibrationRunBoardSettings board;
        board.m_nProbeCount = b.probes;
        board.m_nProbeType = 2;
        for (double point : b.setPoints)
            board.AddSetPoint(point);
        certificate->m_boards.push_back(board);
    }
    // Each channel gets five readings, each 0.5 plus the channel number below 100, 200 and so on:
    // channel 0 reads 99.5, 199.5 up to 499.5, and channel 2 starts at 97.5. The difference
    // between channels shows up a result that lands on the wrong probe.
    for (int channel = 0; channel < results; ++channel) {
        CCalCertRunResults readings;
        for (int k = 0; k < 5; ++k)
            readings.AddReading(100.0 * (k + 1) - 0.5 - channel);
        certificate->m_results.push_back(readings);
    }
    return certificate;
}

// The by-hand grouping: every probe in one group of type "K".
void GroupAllProbes(Wizard& wizard)
{
    // Probe numbers start at 1. The group is added to whatever the current grouping already holds,
    // so the grouping should be empty beforehand.
    CMeasurementCorrectionProbes all;
    for (int p = 1; p <= wizard.m_nProbeCount; ++p)
        all.AddProbe(static_cast<unsigned>(p));
    all.m_strProbeType = "K";
    wizard.GetCurrentGrouping()->AddCorrectionProbes(&all);
}

// Reduces a correction to its probe numbers, group by group, so that a whole grouping can be
// compared in one expectation. A null correction gives an empty list, which fails the comparison
// instead of crashing the test.
std::vector<std::vector<unsigned>> Groups(const CMeasurementCorrection* c)
{
    std::vector<std::vector<unsigned>> out;
    for (int i = 0; c != nullptr && i < c->GetCorrectionProbesCount(); ++i) {
        std::vector<unsigned> probes;
        for (int p = 0; p < c->GetCorrectionProbes(i)->GetProbeCount(); ++p)
            probes.push_back(c->GetCorrectionProbes(i)->GetProbe(p));
        out.push_back(probes);
    }
    return out;
}

// Gives each test its own temporary folder, options, units and recorded message boxes. The order
// of the members matters: services points at options and units and is declared after them, and the
// message handler comes last because it uses messages and answer, so it is removed before they are
// destroyed.
class OffsetWizard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object has to exist before a test makes its first widget.
        kalvix::ui::test::App();
        ASSERT_TRUE(folder.isValid());
        // The temporary folder becomes the default folder for files, which is why the tests look
        // for the saved corrections there through Path.
        options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
        options.SetDefaultNumberOfProbes(6);
        options.SetLastLoggerType(25);
        services.options = &options;
        services.unitsFormatter = &units;
    }
    // Page numbers start at 1, so 0 can stand for no page shown and never matches an expected
    // page.
    int Shown(const CWizard& wizard) const
    {
        return wizard.GetShownPage() != nullptr ? wizard.GetPageNumber(wizard.GetShownPage()) : 0;
    }
    static void Show(CWizard& wizard)
    {
        // Initialised before it is shown, then pending events are handled so that the page is in
        // place when the test looks at it.
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    // The cast is unchecked, so the number must fit the class asked for. The numbering depends on
    // how the wizard was started: the save page is number 9 for a new correction and number 5 when
    // a stored one is edited.
    template <class Page>
    static Page* PageAt(CWizard& wizard, int number)
    {
        return static_cast<Page*>(wizard.GetPage(number - 1));
    }
    static void Type(CWizardDlgBase* page, int id, const char* text)
    {
        page->GetDlgItemAs<QLineEdit>(id)->setText(QString::fromLatin1(text));
    }
    // The readings page of a wizard with every probe in one group, its table
    // filled.
    static CLoggerMeasurementOffsetWizardSelectOffsets* ShowReadings(Wizard& wizard)
    {
        // The page is reached directly and not with Next, so what it relies on is prepared here in
        // order: the group first, then the page's controls, then the rows filled from the group.
        GroupAllProbes(wizard);
        Show(wizard);
        auto* page = PageAt<CLoggerMeasurementOffsetWizardSelectOffsets>(wizard, 7);
        page->EnsureInitialised();
        page->FillTable();
        return page;
    }
    std::string Path(const char* name) const { return folder.path().toStdString() + "/" + name; }

    // Each message has a short text of its own, so a test can tell from the recorded text which
    // check spoke. All three extension strings are ".lcf", so the names shown, stored and listed
    // agree. The strings must be in place before a wizard loads them.
    CScopedStringTable texts{{{1339, ".lcf"}, {1200, ".lcf"}, {1159, ".lcf"}, {1338, "blank"}, {1182, "bad name"},
                              {1340, "exists"}, {312, "outside %1 at %2"}, {1468, "not a number"},
                              {1470, "same reference"}, {2809, "not consecutive"}, {2810, "type used"},
                              {888, "tick one"}, {41205, "name"}, {2427, "choose a run"},
                              {2401, "K"}, {2402, "J"}, {2404, "T"}, {2406, "N"}, {2405, "R"}, {2403, "S"},
                              {2407, "E"}, {2715, "B"}, {154, "%ld"}, {134, "Logger #%s"}}};
    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    std::vector<std::string> messages;
    // Read anew for each message box, so a test can change the reply between two steps without
    // installing another handler.
    int answer = IDYES;
    // Answers each message box at once and records its text; no test waits for a user.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return answer;
    }};
};

}  // namespace

// With no correction given and a probe count of 0, the count comes from the options, here 6. The
// correction starts with one group per probe, each with a single point at 100 whose reading is 0,
// while the grouping by type is still empty.
TEST_F(OffsetWizard, ANewCorrectionHasTheDefaultProbesOfTypeK)
{
    Wizard wizard(nullptr, nullptr, CString(), 0);
    EXPECT_EQ(wizard.m_nProbeCount, 6);
    EXPECT_FALSE(wizard.m_bEditing);
    const CMeasurementCorrection* c = wizard.GetCurrentCorrection();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_nLoggerCorrection, 1);
    EXPECT_EQ(Groups(c), (std::vector<std::vector<unsigned>>{{1}, {2}, {3}, {4}, {5}, {6}}));
    for (int i = 0; i < 6; ++i) {
        const CMeasurementCorrectionProbes* g = c->GetCorrectionProbes(i);
        EXPECT_EQ(std::string(g->m_strProbeType.GetString()), "K");
        ASSERT_EQ(g->GetSetPointCount(), 1);
        EXPECT_EQ(g->GetSetPoint(0)->m_dReference, 100.0);
        EXPECT_EQ(g->GetSetPoint(0)->m_dFirstReading, 0.0);
    }
    EXPECT_EQ(wizard.GetGroupCount(0), 0);
    EXPECT_EQ(wizard.GetGroupCount(1), 0);
    const std::string folderText = wizard.m_strFolder.GetString();
    // The folder is kept with its closing slash.
    EXPECT_EQ(folderText.back(), '/');
}

// The five groups given carry no probe numbers; they count as probes 1 to 5 by position. K and K
// make one run and N the next. " n" loses its blank but keeps its case, so it differs from N and
// starts a third run, and the empty type joins the run before it.
TEST_F(OffsetWizard, AnEditedCorrectionIsGroupedByRunsOfProbeTypeLetters)
{
    auto* given = new CMeasurementCorrection;
    for (const char* type : {"K", "K", "N", " n", ""}) {
        CMeasurementCorrectionProbes g;
        g.m_strProbeType = type;
        given->AddCorrectionProbes(&g);
    }
    Wizard wizard(nullptr, given, CString(Path("old.lcf").c_str()), 0);
    EXPECT_TRUE(wizard.m_bEditing);
    EXPECT_EQ(wizard.m_nProbeCount, 5);
    EXPECT_EQ(wizard.m_nGroupCount, 3);
    EXPECT_EQ(Groups(wizard.GetCurrentGrouping()), (std::vector<std::vector<unsigned>>{{1, 2}, {3}, {4, 5}}));
    EXPECT_EQ(std::string(wizard.GetCurrentGrouping()->GetCorrectionProbes(2)->m_strProbeType.GetString()), "n");
    ASSERT_NE(wizard.m_pUnedited, nullptr);
    // The wizard works on the very object it was given, and m_pUnedited holds the same contents
    // for comparison. The save page compares the two to tell whether the user edited anything.
    EXPECT_TRUE(wizard.m_pUnedited->IsEqual(*given, true));
    EXPECT_EQ(wizard.GetCurrentCorrection(), given);
}

// The first case has a board of 4 probes without set points and one of 3 with five: 4 + 3 = 7
// probes are counted, but just 3 groups are built. The second has 8 probes and 6 results, and
// still gives 8 groups.
TEST_F(OffsetWizard, CertificatesGiveOneCorrectionEach)
{
    struct Case {
        const char* name;
        std::vector<SBoard> boards;
        int results;
        std::vector<std::vector<unsigned>> groups;
        int probeCount;
    };
    const std::vector<double> five{100, 200, 300, 400, 500};
    const std::vector<Case> cases = {
        {"a board without set points", {{4, {}}, {3, five}}, 3, {{1}, {2}, {3}}, 7},
        {"fewer results than probes", {{8, five}}, 6, {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wizard wizard(nullptr, nullptr, CString(), 4);
        wizard.m_nSource = Wizard::kSourceLogger;
        std::vector<CCalCertInfo*> list{Certificate(1234, c.boards, c.results)};
        wizard.BuildFromCertificates(&list);
        EXPECT_EQ(wizard.m_nProbeCount, c.probeCount);
        const CMeasurementCorrection* built = wizard.GetCurrentCorrection();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Groups(built), c.groups);
        const CMeasurementCorrectionProbes* first = built->GetCorrectionProbes(0);
        // The serial number is padded to six digits and the reference number to four behind its
        // prefix, so 1234 gives "001234", and "TC" with 7 gives "TC0007".
        EXPECT_EQ(std::string(first->m_strLoggerName.GetString()), "001234");
        EXPECT_EQ(std::string(first->m_strLoggerText.GetString()), "TC0007");
        EXPECT_EQ(first->m_nStatus, 1);
        for (int g = 0; g < built->GetCorrectionProbesCount(); ++g) {
            const CMeasurementCorrectionProbes* group = built->GetCorrectionProbes(g);
            ASSERT_EQ(group->GetSetPointCount(), 5);
            for (int k = 0; k < 5; ++k) {
                // A group with no result of its own takes the reference as its reading, which
                // means no offset. In the second case group 5 reads 94.5 at 100, while groups 6
                // and 7 read exactly 100.
                const double expected = g < c.results ? 100.0 * (k + 1) - 0.5 - g : five[k];
                EXPECT_DOUBLE_EQ(group->GetSetPoint(k)->m_dFirstReading, expected) << g << "," << k;
                EXPECT_EQ(group->GetSetPoint(k)->m_dReference, five[k]);
            }
        }
        EXPECT_EQ(wizard.GetGroupCount(0), 1);
        EXPECT_TRUE(wizard.m_bSingleType);
        // The certificates still belong to the test after the build, so it deletes them itself.
        for (CCalCertInfo* certificate : list)
            delete certificate;
    }

    // Two certificates: two corrections, one type each.
    Wizard wizard(nullptr, nullptr, CString(), 4);
    std::vector<CCalCertInfo*> two{Certificate(1, {{4, five}}, 4), Certificate(2, {{3, five}}, 3)};
    wizard.BuildFromCertificates(&two);
    EXPECT_EQ(wizard.GetCorrectionCount(), 2);
    EXPECT_EQ(wizard.m_nProbeCount, 4);
    EXPECT_TRUE(wizard.m_bSingleType);
    // Changing the index is all it takes to make GetCurrentCorrection return the second
    // certificate's correction. Its groups have status 2 where the first certificate's had 1: the
    // position in the list, counted from 1.
    wizard.m_nCurrentCertificate = 1;
    EXPECT_EQ(Groups(wizard.GetCurrentCorrection()), (std::vector<std::vector<unsigned>>{{1}, {2}, {3}}));
    EXPECT_EQ(wizard.GetCurrentCorrection()->GetCorrectionProbes(0)->m_nStatus, 2);
    for (CCalCertInfo* certificate : two)
        delete certificate;
}

// By hand: 4 probes reading 98 at 100 degrees, one type; pages 1, 4, 5, 7,
// 9 and the file written on Finish.
TEST_F(OffsetWizard, ByHandTheReadingsAreTypedAndSaved)
{
    Wizard wizard(nullptr, nullptr, CString(), 0);
    Show(wizard);
    ASSERT_EQ(Shown(wizard), 1);
    auto* source = PageAt<CLoggerMeasurementOffsetWizardCreateOrDownload>(wizard, 1);
    source->CheckDlgButton(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_BY_HAND, 1);
    // One above the limit: the page must stay and show a single message. The same field is then
    // corrected to 4, which shows that a refusal leaves the page usable.
    Type(source, CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_PROBE_COUNT, "101");
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 1) << "at most 100 probes";
    ASSERT_EQ(messages.size(), 1u);
    messages.clear();
    Type(source, CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_PROBE_COUNT, "4");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 4);
    EXPECT_EQ(Groups(wizard.GetCurrentGrouping()), (std::vector<std::vector<unsigned>>{{1, 2, 3, 4}}));
    auto* info = PageAt<CLoggerMeasurementOffsetWizardLoggerInfo>(wizard, 4);
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 4) << "the logger name is needed";
    EXPECT_EQ(messages, std::vector<std::string>{"name"});
    Type(info, CLoggerMeasurementOffsetWizardLoggerInfo::IDC_LOGGER_NAME, "12345");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 5);
    // The logger page is filled in once but applies to all groups, so the last of the four is
    // looked at. With no expiry entered the date stays 0.
    EXPECT_EQ(wizard.GetCurrentCorrection()->GetCorrectionProbes(3)->m_expiryDate.m_dt, 0.0);
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 7);
    auto* offsets = PageAt<CLoggerMeasurementOffsetWizardSelectOffsets>(wizard, 7);
    CGXGrid* table = offsets->GetTable();
    ASSERT_EQ(table->GetRowCount(), 1u);
    // One column for the reference and one for each of the 4 probes. The reference keeps its
    // starting value of 100, and columns 2 to 5 are the readings of probes 1 to 4.
    ASSERT_EQ(table->GetColCount(), 5u);
    for (ROWCOL col = 2; col <= 5; ++col)
        table->SetValueRange(CGXRange(1, col), CString("98"));
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 9);
    auto* save = PageAt<CLoggerMeasurementWizardSave>(wizard, 9);
    // By hand there is a single correction, so the save page is the last one and offers Finish at
    // once.
    EXPECT_FALSE(save->HideFinish());
    Type(save, CLoggerMeasurementWizardSave::IDC_NAME, "logger12345");
    wizard.OnFinish();
    EXPECT_EQ(wizard.GetEndCode(), IDOK);
    // The file is loaded into a fresh correction, so the checks below see what was written and not
    // what the wizard still has in memory.
    CMeasurementCorrection back;
    ASSERT_EQ(LoadMeasurementCorrection(&back, CString(Path("logger12345.lcf").c_str()), 0), 1);
    EXPECT_EQ(back.m_nLoggerCorrection, 1);
    ASSERT_EQ(back.GetCorrectionProbesCount(), 4);
    EXPECT_EQ(std::string(back.GetCorrectionProbes(0)->m_strLoggerName.GetString()), "12345");
    EXPECT_EQ(back.GetCorrectionProbes(3)->GetSetPoint(0)->m_dFirstReading, 98.0);
    // A probe that reads 98 at a reference of 100 needs 2 added, so a measured 98 must come back
    // as 100.
    double corrected = 98.0;
    back.CorrectValues(2, &corrected, 1, false, true);
    EXPECT_NEAR(corrected, 100.0, 1e-9);
}

// The probe type is picked on a wheel of the eight pictures of the types:
// each left click shows the next, a right click the previous one. Without a
// bitmap of the language pack each picture is drawn in its thermocouple's
// colour. The one shown is the type of every probe.
TEST_F(OffsetWizard, TheProbeTypeIsPickedOnTheWheelOfItsPictures)
{
    Wizard wizard(nullptr, nullptr, CString(), 0);
    Show(wizard);
    auto* source = PageAt<CLoggerMeasurementOffsetWizardCreateOrDownload>(wizard, 1);
    source->CheckDlgButton(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_BY_HAND, 1);
    Type(source, CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_PROBE_COUNT, "3");
    wizard.OnNext();
    Type(PageAt<CLoggerMeasurementOffsetWizardLoggerInfo>(wizard, 4), CLoggerMeasurementOffsetWizardLoggerInfo::IDC_LOGGER_NAME,
         "12345");
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 5);
    auto* types = PageAt<CLoggerMeasurementOffsetWizardSingleOrMultipleTypes>(wizard, 5);
    auto* bank = types->GetDlgItemAs<CImageButtonBank>(1660);
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->GetButtonCount(), 1);
    CImageButton* wheel = bank->GetButton(0);
    // The bank has one button that holds all eight pictures and turns through them, rather than
    // eight buttons side by side.
    ASSERT_EQ(wheel->GetImageCount(), 8);
    EXPECT_EQ(wheel->GetIndex(), 0);
    // Sends the press and the release straight to the button, so the test does not depend on the
    // real pointer. On release the button is no longer among those held down, as Qt reports it.
    auto click = [wheel](Qt::MouseButton button) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPoint(3, 3), wheel->mapToGlobal(QPoint(3, 3)), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(wheel, &event);
        }
    };
    // Each pass checks picture i and then turns the wheel by one, so the eighth click leads from
    // index 7 back to 0.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wheel->GetIndex(), i);
        EXPECT_EQ(wheel->toolTip().toStdString(), std::string(GetOffsetProbeTypeName(i).GetString()));
        const QImage picture = wheel->grab().toImage();
        // The colour table is offset by 2 from the wheel: picture 0 is compared with colour 2 and
        // picture 7 with colour 9.
        const COLORREF colour = CThermocoupleTypeColors::GetDefaultTypeColour(i + 2);
        EXPECT_EQ(picture.pixelColor(4, 4), QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        click(Qt::LeftButton);
    }
    EXPECT_EQ(wheel->GetIndex(), 0);   // round to the first again
    click(Qt::RightButton);
    EXPECT_EQ(wheel->GetIndex(), 7);   // back to the last
    // From index 7 four left clicks go to 0, 1, 2 and 3.
    for (int i = 0; i < 4; ++i)
        click(Qt::LeftButton);
    EXPECT_EQ(wheel->GetIndex(), 3);   // N
    // The wheel turns only while one type is chosen for all probes.
    types->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::IDC_MULTIPLE)->click();
    EXPECT_FALSE(wheel->isEnabled());
    types->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardSingleOrMultipleTypes::IDC_SINGLE)->click();
    EXPECT_TRUE(wheel->isEnabled());
    wizard.OnNext();
    // With a single type for all probes the page for picking groups, number 6, is passed over, and
    // the one group made takes the type shown on the wheel.
    ASSERT_EQ(Shown(wizard), 7);
    const CMeasurementCorrection* grouping = wizard.GetCurrentGrouping();
    ASSERT_EQ(Groups(grouping), (std::vector<std::vector<unsigned>>{{1, 2, 3}}));
    EXPECT_EQ(std::string(grouping->GetCorrectionProbes(0)->m_strProbeType.GetString()), "N");
}

// Two certificates of a type-19 run: each one's readings page and save page
// in turn, Finish only on the second.
TEST_F(OffsetWizard, EveryCertificateIsSavedInTurn)
{
    const std::vector<double> five{100, 200, 300, 400, 500};
    // Declared before the wizard, which is given its address, so that the run outlives it. The
    // certificates are handed to the run and the test does not delete them.
    CVekfile run{0};
    run.SetLoggerType(19);
    run.AddCalCertInfo(Certificate(1, {{4, five}}, 4));
    run.AddCalCertInfo(Certificate(2, {{3, five}}, 3));
    Wizard wizard(nullptr, nullptr, CString(), 0);
    wizard.SetCurrentRun(&run);
    Show(wizard);
    auto* source = PageAt<CLoggerMeasurementOffsetWizardCreateOrDownload>(wizard, 1);
    // With a current run set, the page has it selected from the start. Choosing to build from a
    // run is then enough, and Next goes straight to the readings of the first certificate on page
    // 8.
    EXPECT_TRUE(source->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_CURRENT_RUN)
                    ->isChecked());
    source->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_FROM_RUN)->setChecked(true);
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 8);
    auto* save = PageAt<CLoggerMeasurementWizardSave>(wizard, 9);
    // Both passes use the same two page objects. Next on the save page writes the first file,
    // advances to the second certificate and returns to page 8; the second pass ends with Finish.
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Shown(wizard), 8);
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 9);
        EXPECT_EQ(save->HideFinish(), std::string(name) == "first" ? 1 : 0);
        // Blank on the second pass as well, because the page clears its file text once the
        // certificate index is above 0. Otherwise the name "first" would be offered again.
        EXPECT_TRUE(save->GetDlgItemAs<QLineEdit>(CLoggerMeasurementWizardSave::IDC_NAME)->text().isEmpty());
        Type(save, CLoggerMeasurementWizardSave::IDC_NAME, name);
        if (std::string(name) == "first")
            wizard.OnNext();
        else
            wizard.OnFinish();
    }
    EXPECT_EQ(wizard.GetEndCode(), IDOK);
    for (const char* file : {"first.lcf", "second.lcf"}) {
        CMeasurementCorrection back;
        ASSERT_EQ(LoadMeasurementCorrection(&back, CString(Path(file).c_str()), 0), 1) << file;
        // 99.5 is the first channel's reading at 100 in both certificates.
        EXPECT_DOUBLE_EQ(back.GetCorrectionProbes(0)->GetSetPoint(0)->m_dFirstReading, 99.5);
    }
    // The two names differ and the folder is new, so the question about overwriting must not have
    // come up.
    EXPECT_TRUE(messages.empty());
}

// Probes 1 to 3 are already a group of type J, which leaves 4 to 8 for the page. Three attempts
// are refused, each by a different check, and then a valid one completes the grouping.
TEST_F(OffsetWizard, ProbeGroupsMustBeConsecutiveAndOfTheirOwnType)
{
    Wizard wizard(nullptr, nullptr, CString(), 8);
    Show(wizard);
    wizard.m_nProbeCount = 8;
    CMeasurementCorrection* grouping = wizard.GetCurrentGrouping();
    grouping->RemoveAll();
    CMeasurementCorrectionProbes first;
    for (unsigned p : {1u, 2u, 3u})
        first.AddProbe(p);
    first.m_strProbeType = "J";
    grouping->AddCorrectionProbes(&first);
    auto* page = PageAt<CLoggerMeasurementOffsetWizardSelectProbeType>(wizard, 6);
    page->EnsureInitialised();
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(page->GetFreeProbes(), (std::vector<unsigned>{4, 5, 6, 7, 8}));
    CGXGrid* probes = page->GetProbeGrid();
    // Columns stand for places in the list of free probes, not for probe numbers: column 1 is
    // probe 4 and column 5 is probe 8. All boxes are cleared first, so nothing stays ticked from
    // the case before.
    auto tick = [probes](std::vector<ROWCOL> columns) {
        for (ROWCOL col = 1; col <= static_cast<ROWCOL>(probes->GetColCount()); ++col)
            probes->SetValueRange(CGXRange(1, col), CString("0"));
        for (ROWCOL col : columns)
            probes->SetValueRange(CGXRange(1, col), CString("1"));
    };
    struct Case {
        std::vector<ROWCOL> ticked;
        const char* type;
        const char* message;
    };
    const Case cases[] = {
        {{}, "N", "tick one"},
        {{1, 3}, "N", "not consecutive"},      // probes 4 and 6 without 5
        {{1, 2, 3, 4, 5}, "J", "type used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        tick(c.ticked);
        ChooseProbeType(page, c.type);
        EXPECT_EQ(page->IsPageComplete(TRUE), 0);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
    messages.clear();
    tick({1, 2, 3, 4, 5});
    ChooseProbeType(page, "N");
    // Completing the page is what adds the group. The grouping below has exactly two groups, so
    // the three refused attempts left nothing behind, and with 3 + 5 = 8 probes none is free any
    // more.
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Groups(grouping), (std::vector<std::vector<unsigned>>{{1, 2, 3}, {4, 5, 6, 7, 8}}));
    EXPECT_TRUE(wizard.m_bAllProbesAssigned);
}

// The readings table: a reading far from its reference is questioned once
// per row; two rows of one reference are refused.
TEST_F(OffsetWizard, ImplausibleReadingsAreQuestioned)
{
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> rows;   // reference, then one reading per probe
        int answer;
        int questions;
        const char* refusal;   // null: stored
    };
    // The limit of 30 degrees is itself allowed: 130 and 70 at 100 pass without a question and 131
    // does not. Two such readings in one row still raise one question. The last two cases are
    // refused outright, whatever the answer would have been.
    const std::vector<Case> cases = {
        {"131 at 100, twice in the row", {{"100", "131", "131"}}, IDYES, 1, nullptr},
        {"130 at 100 is within", {{"100", "130", "70"}}, IDYES, 0, nullptr},
        {"No keeps the page", {{"100", "131", "100"}}, IDNO, 1, ""},
        {"a cell without a number", {{"100", "x", "100"}}, IDYES, 0, "not a number"},
        {"two rows at 100", {{"100", "99", "99"}, {"100", "98", "98"}}, IDYES, 0, "same reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wizard wizard(nullptr, nullptr, CString(), 2);
        auto* page = ShowReadings(wizard);
        CGXGrid* table = page->GetTable();
        table->SetRowCount(static_cast<ROWCOL>(c.rows.size()));
        // Row 0 and column 0 of the grid are headings, so both indexes move up by one. Column 1
        // then holds the reference and column 2 the first probe.
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t col = 0; col < c.rows[r].size(); ++col)
                table->SetValueRange(CGXRange(static_cast<ROWCOL>(r + 1), static_cast<ROWCOL>(col + 1)),
                                     CString(c.rows[r][col]));
        messages.clear();
        answer = c.answer;
        // Taken after the table is filled in but before it is stored, as the state a failed save
        // must leave in place.
        const CMeasurementCorrection before(*wizard.GetCurrentCorrection());
        const BOOL stored = page->UpdateData(TRUE);
        int questions = 0;
        // Counts the messages that begin with "outside", the text of the plausibility question, so
        // other messages do not raise the count.
        for (const std::string& m : messages)
            questions += m.rfind("outside", 0) == 0 ? 1 : 0;
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(stored != FALSE, c.refusal == nullptr);
        if (c.refusal != nullptr && *c.refusal != '\0') {
            EXPECT_EQ(messages.back(), c.refusal);
        }
        if (c.refusal == nullptr) {
            // The second probe is checked: its reading is the third entry of the row and goes to
            // group 1. In the case of 130 and 70 that is 70, which shows that each column reaches
            // its own probe.
            EXPECT_EQ(wizard.GetCurrentCorrection()->GetCorrectionProbes(1)->GetSetPoint(0)->m_dFirstReading,
                      std::stod(c.rows[0][2]));
        } else if (std::string(c.refusal) != "same reference") {
            EXPECT_TRUE(wizard.GetCurrentCorrection()->IsEqual(before, true)) << "a failed save changes nothing";
        }
    }
}

TEST_F(OffsetWizard, FahrenheitReadingsAreStoredInCelsius)
{
    // The unit is set before the wizard is made, so the table works in Fahrenheit from the start.
    units.SetTemperatureUnit(1);
    Wizard wizard(nullptr, nullptr, CString(), 1);
    auto* page = ShowReadings(wizard);
    CGXGrid* table = page->GetTable();
    // 212 F is 100 C. The reading of 271 F is about 132.8 C, which is 32.8 Celsius degrees away
    // and more than a Celsius table lets pass without a question, so the limit follows the unit
    // shown.
    table->SetValueRange(CGXRange(1, 1), CString("212"));
    table->SetValueRange(CGXRange(1, 2), CString("271"));   // 59 F away: within 60 F
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(messages.empty());
    const CMeasurementCorrectionSetPoint* point = wizard.GetCurrentCorrection()->GetCorrectionProbes(0)->GetSetPoint(0);
    EXPECT_NEAR(point->m_dReference, 100.0, 1e-9);
    EXPECT_NEAR(point->m_dFirstReading, (271.0 - 32.0) * 5.0 / 9.0, 1e-9);
}

// A reference or a reading still being typed when the page is left (the
// cell not left) goes into the correction with the others.
TEST_F(OffsetWizard, LeavingTheReadingsStoresTheCellStillBeingTyped)
{
    struct Case
    {
        ROWCOL column;   // 1: the reference, 2: the first probe's reading
        const char* typed;
        double reference, reading;
    };
    // In each case one cell is overwritten and the other must keep its value: typing 101 as the
    // reference leaves the reading at 98, and typing 99.5 as the reading leaves the reference at
    // 100.
    for (const Case& c : {Case{1, "101", 101.0, 98.0}, Case{2, "99.5", 100.0, 99.5}}) {
        SCOPED_TRACE(c.typed);
        Wizard wizard(nullptr, nullptr, CString(), 1);
        auto* page = ShowReadings(wizard);
        CGXGrid* table = page->GetTable();
        table->SetValueRange(CGXRange(1, 1), CString("100"));
        table->SetValueRange(CGXRange(1, 2), CString("98"));
        // Done after both cells have their stored values, so that the text still in the editor
        // differs from the cell's value, and reading the page has to take over the typed one.
        grid_typing::TypeIntoCell(*table, 1, c.column, c.typed);
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_TRUE(messages.empty());
        const CMeasurementCorrectionSetPoint* point = wizard.GetCurrentCorrection()->GetCorrectionProbes(0)->GetSetPoint(0);
        EXPECT_DOUBLE_EQ(point->m_dReference, c.reference);
        EXPECT_DOUBLE_EQ(point->m_dFirstReading, c.reading);
    }
}

TEST_F(OffsetWizard, TheSavePageChecksTheNameAndAsksBeforeOverwriting)
{
    // An edited correction saved under its own name, then under another
    // existing one.
    const std::string own = Path("own.lcf");
    const std::string other = Path("other.lcf");
    CMeasurementCorrection stored;
    stored.m_nLoggerCorrection = 1;
    CMeasurementCorrectionProbes group;
    group.AddProbe(1);
    group.AddSetPoint(CMeasurementCorrectionSetPoint(100, 99, 99));
    stored.AddCorrectionProbes(&group);
    stored.CalculateCoefficients();
    stored.SetFilePath(CString(own.c_str()));
    // Both files are really written, because the question depends on the target being there on
    // disk.
    ASSERT_EQ(SaveLoggerCorrectionFactors(&stored, CString(own.c_str())), 1);
    ASSERT_EQ(SaveLoggerCorrectionFactors(&stored, CString(other.c_str())), 1);
    // A copy on the heap for the wizard to work on; the test does not delete it.
    auto* edited = new CMeasurementCorrection(stored);
    Wizard wizard(nullptr, edited, CString(own.c_str()), 0);
    Show(wizard);
    auto* save = PageAt<CLoggerMeasurementWizardSave>(wizard, 5);
    save->EnsureInitialised();
    struct Case {
        const char* name;
        int answer;
        int complete;
        std::vector<std::string> messages;
    };
    // The cases run on one page in this order. "a.b.lcf" loses its extension and the remaining
    // "a.b" is refused. "own.lcf" exists but is the file being edited, so no question is asked.
    // "other" exists and is not, so the reply decides.
    const Case cases[] = {
        {"   ", IDYES, 0, {"blank"}},
        {"a.b.lcf", IDYES, 0, {"bad name"}},
        {"own.lcf", IDYES, 1, {}},
        {"other", IDNO, 0, {"exists"}},
        {"other", IDYES, 1, {"exists"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answer = c.answer;
        Type(save, CLoggerMeasurementWizardSave::IDC_NAME, c.name);
        EXPECT_EQ(save->IsPageComplete(TRUE), c.complete);
        EXPECT_EQ(messages, c.messages);
    }
    // Saving as "other" changed the path in the correction, but the page leaves the path out when
    // it looks for edits.
    EXPECT_EQ(edited->m_nAttribute, 0) << "saved unchanged, under its own name or another";
    // The reading goes from 99 to 98, so the correction now differs from the unedited one and
    // saving must mark it. Loading the file again shows that the mark was set before the write.
    edited->GetCorrectionProbes(0)->GetSetPoint(0)->m_dFirstReading = 98;
    answer = IDYES;
    // The correction points at other.lcf by now, but the wizard still remembers own.lcf as the
    // file it was opened with, so this counts as its own.
    Type(save, CLoggerMeasurementWizardSave::IDC_NAME, "own");
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_EQ(edited->m_nAttribute, 1);
    CMeasurementCorrection back;
    ASSERT_EQ(LoadMeasurementCorrection(&back, CString(own.c_str()), 0), 1);
    EXPECT_EQ(back.m_nAttribute, 1);
}

// Print on the save page: offered only while a stored correction is edited;
// a click hands a copy of the current correction to the print options as a
// one-off correction report and asks the main window to print it. A folder
// too long for the page is shown shortened, whole in its tooltip.
TEST_F(OffsetWizard, TheSavePagePrintsAnEditedCorrectionAndFitsItsFolder)
{
    CCmdTarget frame;
    int printed = 0;
    int printedKind = -1;
    // The job's report type is noted while the command runs, since it is meant for that one print.
    frame.OnCommand(ID_PRINT_FROM_TOOLBAR, [&] {
        ++printed;
        printedKind = options.GetPrintOptions().JobReportType;
    });
    CCommandRouter::Instance().SetTarget(CCommandRouter::Frame, &frame);
    {
        // A new correction first, in a block of its own so that this wizard is gone before the
        // second one starts.
        Wizard fresh(nullptr, nullptr, CString(), 2);
        Show(fresh);
        auto* save = PageAt<CLoggerMeasurementWizardSave>(fresh, 9);
        save->EnsureInitialised();
        EXPECT_TRUE(save->GetDlgItem(CLoggerMeasurementWizardSave::IDC_PRINT)->isHidden()) << "a new correction";
        fresh.reject();
    }
    auto* edited = new CMeasurementCorrection;
    edited->m_nLoggerCorrection = 1;
    CMeasurementCorrectionProbes group;
    group.AddProbe(1);
    group.AddSetPoint(CMeasurementCorrectionSetPoint(100, 97, 97));
    edited->AddCorrectionProbes(&group);
    std::string deep = folder.path().toStdString();
    // Thirty levels make a path no label can show whole. The folders are not created, since this
    // test displays the path and writes nothing to it.
    for (int i = 0; i < 30; ++i)
        deep += "/a folder with a long name " + std::to_string(i);
    Wizard wizard(nullptr, edited, CString((deep + "/own.lcf").c_str()), 0);
    Show(wizard);
    auto* save = PageAt<CLoggerMeasurementWizardSave>(wizard, 5);
    save->EnsureInitialised();
    QWidget* shownFolder = save->GetDlgItem(CLoggerMeasurementWizardSave::IDC_FOLDER);
    // Must come before the page is activated, because the path is shortened to the width the label
    // has at that moment.
    shownFolder->resize(300, 40);
    save->OnActivatePage(TRUE, TRUE);
    const QString whole = shownFolder->toolTip();
    EXPECT_TRUE(whole.startsWith(QString::fromStdString(deep))) << whole.toStdString();
    const QString shown = qobject_cast<QLabel*>(shownFolder)->text();
    EXPECT_LT(shown.size(), whole.size()) << "a folder too long for the page is shortened";
    auto* print = save->GetDlgItemAs<QPushButton>(CLoggerMeasurementWizardSave::IDC_PRINT);
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isHidden());
    print->click();
    // The click only queues the print command with a zero timer, so events have to be handled
    // before the count can change.
    kalvix::ui::test::ProcessEventsUntil([&] { return printed > 0; });
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(printedKind, 16);
    EXPECT_EQ(options.GetPrintOptions().ReportType, 0) << "the user's report type stays";
    const CMeasurementCorrection* report = options.GetPrintOptions().GetMeasurementCorrection();
    ASSERT_NE(report, nullptr);
    EXPECT_NE(report, wizard.GetCurrentCorrection()) << "a copy";
    EXPECT_EQ(report->GetCorrectionProbes(0)->GetSetPoint(0)->m_dFirstReading, 97.0);
    // The router is shared by the whole program while the frame is local to this test, so it must
    // be released before the frame is destroyed.
    CCommandRouter::Instance().SetTarget(CCommandRouter::Frame, nullptr);
    wizard.reject();
}

}  // namespace logger_measurement_offset_wizard_test

namespace logger_measurement_offset_wizard_test {

// The browse check refuses a run file that does not open, telling why,
// rather than accepting it and then ignoring it.
TEST_F(OffsetWizard, ARunFileThatDoesNotOpenIsRefusedWithTheReason)
{
    Wizard wizard(nullptr, nullptr, CString(), 4);
    Show(wizard);
    auto* source = PageAt<CLoggerMeasurementOffsetWizardCreateOrDownload>(wizard, 1);
    const std::string broken = Path("broken.vek");
    {
        // The stream has a block of its own, so the file is flushed and closed before the wizard
        // tries to open it.
        std::ofstream out(broken, std::ios::binary);
        out << "not a run file";
    }
    // A file with the wrong contents and one that does not exist must behave alike: one message, a
    // false result and no certificates kept from the attempt.
    for (const std::string& path : {broken, Path("missing.vek")}) {
        SCOPED_TRACE(path);
        messages.clear();
        EXPECT_FALSE(source->TakeOtherRun(CString(path.c_str()), false));
        EXPECT_EQ(messages.size(), 1u) << "the open error is shown";
        EXPECT_TRUE(source->m_otherCertificates.empty());
    }
    // Next with a run file chosen but none taken.
    source->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_FROM_RUN)->setChecked(true);
    // This button chooses another run than the current one. Both attempts above failed, so there
    // is no run to build from and Next must stay on page 1.
    source->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_OTHER_RUN)->setChecked(true);
    messages.clear();
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"choose a run"});
}

}  // namespace logger_measurement_offset_wizard_test

namespace logger_measurement_offset_wizard_test {

// Editing a correction of three probe-type groups: the page of groups offers
// them one at a time, ticking each one edited and selecting the next, and
// once all are ticked it goes on to saving.
TEST_F(OffsetWizard, TheGroupsAreOfferedOneAtATimeUntilAllAreEdited)
{
    auto* given = new CMeasurementCorrection;
    // Four probes in three runs of type: K for probes 1 and 2, then N, then J. The grid therefore
    // has three rows, with the type in column 2.
    for (const char* type : {"K", "K", "N", "J"}) {
        CMeasurementCorrectionProbes g;
        g.m_strProbeType = type;
        g.m_strLoggerName = "1234";
        g.AddSetPoint(CMeasurementCorrectionSetPoint(100, 99, 99));
        given->AddCorrectionProbes(&g);
    }
    Wizard wizard(nullptr, given, CString(Path("old.lcf").c_str()), 0);
    ASSERT_EQ(wizard.m_nGroupCount, 3);
    Show(wizard);
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 2);
    auto* groups = PageAt<CLoggerMeasurementOffsetWizardEditOrSkip>(wizard, 2);
    CGXGrid* grid = groups->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 3u);
    EXPECT_EQ(std::string(grid->GetValueRowCol(3, 2).GetString()), "J");
    EXPECT_TRUE(grid->IsColHidden(0)) << "no row numbers";
    EXPECT_FALSE(grid->IsCellEnabled(0, 2)) << "the headings are not cells to click";
    auto radio = [groups](int id) { return groups->GetDlgItemAs<QRadioButton>(id)->isChecked(); };
    // Rows count from 1 and groups from 0, so row 1 must choose group 0. Each pass goes from the
    // list to the readings on page 3 and back, where the row is ticked and the next pass finds the
    // following row selected.
    for (DWORD edited = 1; edited <= 3; ++edited) {
        SCOPED_TRACE(edited);
        ASSERT_EQ(Shown(wizard), 2);
        EXPECT_EQ(groups->GetSelectedRow(), edited);
        EXPECT_TRUE(radio(CLoggerMeasurementOffsetWizardEditOrSkip::IDC_EDIT_GROUP));
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 3) << "the readings of the selected group";
        EXPECT_EQ(wizard.m_nChosenGroup, static_cast<int>(edited) - 1);
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 2);
        EXPECT_TRUE(grid->IsChecked(edited, 1)) << "the group just edited is ticked";
    }
    // After the third group there is no row left to edit, so the page itself changes the choice to
    // going on, and Next leads to the save page.
    EXPECT_TRUE(radio(CLoggerMeasurementOffsetWizardEditOrSkip::IDC_GO_ON));
    EXPECT_FALSE(radio(CLoggerMeasurementOffsetWizardEditOrSkip::IDC_EDIT_GROUP));
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 5) << "on to saving";
    wizard.reject();
}

}  // namespace logger_measurement_offset_wizard_test
