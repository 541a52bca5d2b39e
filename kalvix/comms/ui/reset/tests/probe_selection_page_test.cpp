// The run wizards' channel page over a logger object: the interval it offers
// and bounds by type, channels and mode, its spin steps and rounding, the
// checks of a typed interval, what leaving it writes into the reset
// parameters and the channel groups it records for a run of several loggers.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/tests/logger_page_fixture.h"
#include "kalvix/comms/ui/reset/probe_selection_pages.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/reset/tests/probe_type_picture_checks.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_sensor_types.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

namespace probe_selection_page_test {
namespace {

// Puts a logger with a chosen type, probe profile and interval under the run wizards' channel
// pages and checks what they offer, accept and store. Logger() prepares the parameters, preparing
// or activating the page reads them, and leaving it with OnActivatePage(FALSE, TRUE) writes the
// channels and the interval back. Typed text is checked by UpdateData(TRUE), whose messages land
// in shown. For a run of several loggers the page works on vectors that the test owns and that
// grow from logger to logger.
class ProbeSelectionPage : public CLoggerPageTest
{
protected:
    ProbeSelectionPage()
        : CLoggerPageTest({{2540, "too long"}, {2628, "type 2 too short"}, {2629, "type 7 too short"},
                           {2541, "too short"}, {2630, "below the least"}, {39876, "between %1 and %2"}})
    {
    }

    // A logger of the type with `probes` probes (measurement types given
    // for the first ones), the first `recording` of them recording, and
    // one interval list of `interval` ms.
    CLogger* Logger(int type, int probes, long long interval, int recording = -1, std::vector<int> kinds = {})
    {
        CLogger* logger = NewLogger(type);
        CProbeProfile profile;
        for (int i = 0; i < probes; ++i) {
            CProbe probe;
            // Bit 0 of the mask marks a probe as recording. With recording at 5 and 20 probes, the
            // probes at 0 to 4 record and the other 15 do not; a negative value lets them all
            // record.
            probe.SetIntervalMask(recording < 0 || i < recording ? 1 : 0);
            // A list shorter than the probe count leaves the remaining probes with their default
            // measurement type.
            if (i < static_cast<int>(kinds.size()))
                probe.SetMeasurementType(kinds[static_cast<size_t>(i)]);
            profile.AddProbe(probe);
        }
        logger->GetResetParameters()->SetProbeProfile(profile);
        CProbeSampleIntervals list;
        // One interval stands for the whole logger here. Leaving the page may turn it into one per
        // channel, as a later test shows for type 21.
        list.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds()));
        CSampleProfile samples;
        samples.AddProbeSampleIntervals(list);
        logger->GetResetParameters()->SetSampleProfile(samples);
        return logger;
    }
    std::unique_ptr<CProfileWizardProbeSelection> Page()
    {
        auto page = std::make_unique<CProfileWizardProbeSelection>(nullptr, -1, IDD_PROBE_SELECTION,
                                                                   manager->GetCommsLink());
        // Preparing the layout reads the logger and the options, so both must be set before this
        // helper is called. Tests that set the page's pointer members build the page themselves,
        // to do so ahead of this step.
        page->OnPrepareLayout(TRUE);
        return page;
    }
    static QLineEdit* Edit(CProfileWizardProbeSelection& page)
    {
        return page.GetDlgItemAs<QLineEdit>(IDC_PROBE_PAGE_INTERVAL);
    }
    static void Type(CProfileWizardProbeSelection& page, const char* text)
    {
        // setText() emits textChanged but not editingFinished, so this is typing with the cursor
        // still in the edit.
        Edit(page)->setText(QString::fromLatin1(text));
    }
    const CResetParameters& Parameters() const { return *manager->GetLogger()->GetResetParameters(); }
};

TEST_F(ProbeSelectionPage, TheIntervalFollowsTheTypesStepsAndLeastIntervals)
{
    // stored is what the logger holds, offered what the page makes of it, and stepped the interval
    // after one spin step.
    struct Case {
        const char* name;
        int type;
        int probes;
        int recording;
        long long stored;
        long long offered;
        int delta;  // 0: no step
        long long stepped;
    };
    // The size of a step depends on its direction at a boundary: from 1000 ms it goes down by 100
    // to 900 but up by 1000 to 2000. Stored intervals outside the limits are moved first, 500 up
    // to 1000 with 20 channels and 4000000 down to one hour.
    const Case cases[] = {
        {"type 16 steps down below 100 ms by 50", 16, 8, -1, 100, 100, -1, 50},
        {"type 16 steps up from 100 ms by 100", 16, 8, -1, 100, 100, +1, 200},
        {"type 16 steps down from a second by 100", 16, 8, -1, 1000, 1000, -1, 900},
        {"type 16 steps up from a second by a second", 16, 8, -1, 1000, 1000, +1, 2000},
        {"type 21 with 20 channels cannot go below a second", 21, 20, -1, 500, 1000, -1, 1000},
        {"type 21 with 5 channels reaches 200 ms", 21, 20, 5, 100, 200, -1, 200},
        {"type 8 above an hour", 8, 4, -1, 4000000, 3600000, 0, 3600000},
    };
    // By radio: without module settings by the battery pack, with them by
    // the module's slots or, for type 10, its own least for the channels
    // (a humidity probe's button sends two).
    struct RadioCase {
        const char* name;
        int type;
        std::vector<int> kinds;
        int batteryType;
        bool module;
        long long least;
    };
    const RadioCase radioCases[] = {
        {"type 21 without module", 21, {}, 0, false, 2000},
        {"type 23 without module", 23, {}, 0, false, 2000},
        {"type 21 on battery pack 15", 21, {}, 15, false, 3000},
        {"type 21 by its module's three slots", 21, {}, 0, true, 5000},
        {"type 16 without module", 16, {}, 0, false, 1000},
        {"type 10 without module", 10, {}, 0, false, 2000},
        {"type 10 counts a humidity button twice", 10, {3}, 0, true, 4000},
    };
    for (const RadioCase& r : radioCases) {
        SCOPED_TRACE(r.name);
        // The stored 100 ms is below every least interval in the table, so what the page offers is
        // the limit itself.
        CLogger* logger = Logger(r.type, 4, 100, -1, r.kinds);
        logger->GetVolatileState()->SetBatteryType(r.batteryType);
        // Changes a copy of the profile that Logger() stored, so the radio mode is added and the
        // 100 ms stays.
        CSampleProfile samples = *logger->GetResetParameters()->GetSampleProfile();
        samples.SetSamplingMode(2);
        logger->GetResetParameters()->SetSampleProfile(samples);
        CRax21 settings;
        settings.m_nInterleaveCount = 4;
        settings.m_nByteSetting = 3;
        // The page gets the address of this pointer, so null means a logger without module
        // settings. It has to be handed over before the layout is prepared.
        CRax21* module = r.module ? &settings : nullptr;
        CProfileWizardProbeSelection page(nullptr, -1, IDD_PROBE_SELECTION, manager->GetCommsLink());
        page.m_ppRadioModule = &module;
        page.OnPrepareLayout(TRUE);
        EXPECT_EQ(page.GetInterval(), r.least);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger(c.type, c.probes, c.stored, c.recording);
        auto page = Page();
        EXPECT_EQ(page->GetInterval(), c.offered);
        // A delta of 0 takes no step, and stepped then repeats the offered interval.
        if (c.delta != 0)
            page->StepInterval(c.delta);
        EXPECT_EQ(page->GetInterval(), c.stepped);
    }
}

TEST_F(ProbeSelectionPage, AType7LoggersRecordingTimeSharesItsMemoryOverThePagesProbes)
{
    // The logger reports more probes than its profile gives the page: the
    // memory is shared over the four probe positions shown.
    CLogger* logger = Logger(7, 4, 2000);
    // The logger now reports 8 probes while its profile holds 4, so the two possible sources of
    // the count can be told apart.
    logger->GetCapabilities()->GetAttributes()->SetProbeCount(8);
    auto page = Page();
    // Works out the expected display through the same two functions as the product, with the probe
    // count as its one variable.
    const auto shownFor = [](int probes) {
        CMilliseconds duration;
        GetMaximumRecordingDuration(duration, nullptr, 7, probes, 0, 0, 4, CMilliseconds(2000), 1);
        CDigitalLedStatic led;
        ShowRecordingDuration(nullptr, &led, nullptr, duration.GetMilliseconds(), 4, 2000);
        return std::string(led.GetText().GetString());
    };
    // If four and eight probes gave the same text, the comparison below would pass with either
    // count.
    ASSERT_NE(shownFor(4), shownFor(8));
    EXPECT_EQ(std::string(page->GetDlgItemAs<CDigitalLedStatic>(IDC_PROBE_PAGE_DURATION)->GetText().GetString()),
              shownFor(4));
}

TEST_F(ProbeSelectionPage, ATypedIntervalStandsUntilTheEditIsLeft)
{
    Logger(16, 8, 2000);
    auto page = Page();
    Type(*page, "0.075");
    // 0.075 s is taken as 75 ms while it is being typed, and the text is left alone so that the
    // user can go on.
    EXPECT_EQ(page->GetInterval(), 75);
    EXPECT_EQ(Edit(*page)->text().toStdString(), "0.075");
    // Emitted by hand, as the edit has no focus to lose. Leaving it rounds 75 up to 100, since
    // this type goes in steps of 50 ms there.
    emit Edit(*page)->editingFinished();
    EXPECT_EQ(page->GetInterval(), 100);
    // Outside the type's limits the typing is not taken.
    Type(*page, "700");
    // 700 s is above the 600 s limit of type 16, so the interval stays at the 100 ms from before.
    EXPECT_EQ(page->GetInterval(), 100);
}

TEST_F(ProbeSelectionPage, TheDefaultIntervalOptionFixesTheInterval)
{
    // Both options are set before the page exists. The logger stores 500 ms, so the 3000 can come
    // from nowhere but the default.
    options.SetUseDefaultSampleInterval(1);
    options.SetDefaultSampleInterval(3000);
    Logger(16, 8, 500);
    auto page = Page();
    EXPECT_EQ(page->GetInterval(), 3000);
    EXPECT_FALSE(Edit(*page)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(IDC_PROBE_PAGE_SPIN)->isEnabled());
    // A channel click brings the default back.
    Edit(*page)->setText(QStringLiteral("1"));
    emit page->GetProbeButtons()->ButtonClicked(page->GetProbeButtons()->GetButton(1), QPoint());
    EXPECT_EQ(page->GetInterval(), 3000);
}

TEST_F(ProbeSelectionPage, TypedIntervalsOutsideTheTypesBoundsKeepTheUserOnThePage)
{
    struct Case {
        int type;
        const char* typed;
        bool accepted;
        // A null message means that no box is expected. That covers accepted input, but also
        // "none", which is refused without one.
        const char* message;
    };
    const Case cases[] = {
        {8, "3700", false, "too long"},    {2, "1.5", false, "type 2 too short"}, {7, "0.4", false, "type 7 too short"},
        {8, "0.05", false, "too short"},   {8, "none", false, nullptr},           {8, "2", true, nullptr},
        // The other types' ranges, named: a Zel18 from 0.05 s to 600 s.
        {16, "0", false, "between 0.05 and 600"}, {16, "09:00:00", false, "too long"},
        {16, "0:01:30", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Logger(c.type, 4, 2000);
        auto page = Page();
        // Typing may already have had its effects, so the list is emptied to count the messages of
        // the check alone.
        shown.clear();
        Type(*page, c.typed);
        // UpdateData(TRUE) reads the controls and runs the checks. Times may be given as hours,
        // minutes and seconds: 0:01:30 is 90 s and passes, while 09:00:00 is 32400 s and is too
        // long.
        EXPECT_EQ(page->UpdateData(TRUE) != 0, c.accepted);
        EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(ProbeSelectionPage, LeavingStoresTheChannelsAndTheInterval)
{
    // Per-channel intervals: a left-out probe records at 0.
    Logger(21, 4, 2000);
    auto page = Page();
    // A latched button means that its channel is left out.
    page->GetProbeButtons()->GetButton(2)->SetState(CEnhancedButton::StateLatched);
    page->OnActivatePage(FALSE, TRUE);
    const CSampleProfile& samples = *Parameters().GetSampleProfile();
    ASSERT_EQ(samples.GetCount(), 1);
    const CProbeSampleIntervals& list = *samples.GetProbeSampleIntervals(0);
    // Logger() stored a single interval, so the four found here were made by the page when it was
    // left.
    ASSERT_EQ(list.GetIntervalCount(), 4);
    const long long expected[] = {2000, 2000, 0, 2000};
    for (int i = 0; i < 4; ++i) {
        // The left-out channel keeps its place in the list with 0 instead of being removed, so an
        // index means the same probe in both profiles.
        EXPECT_EQ(list.GetInterval(i)->GetInterval().GetMilliseconds(), expected[i]) << i;
        EXPECT_EQ(Parameters().GetProbeProfile()->GetProbe(i)->IsIntervalMaskBitSet(0) != 0, i != 2) << i;
    }

    // One interval for the logger and a flag per probe; a humidity probe's
    // two channels follow its one button.
    Logger(8, 4, 2000, -1, {3, 3, 0, 0});
    // Logger() has set new parameters, so samples and list from the first half must not be used
    // from here on.
    auto second = Page();
    // Four channels give three buttons, as the first two belong to one humidity probe. Button 1 is
    // therefore probe 2, and button 2 is probe 3.
    ASSERT_EQ(second->GetProbeButtons()->GetButtonCount(), 3);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(second->GetProbeButtons()->GetButton(b)->GetMarkerType(), b == 0 ? 3 : 0) << b;
    // One latched button takes out both channels of the humidity probe, the probes at 0 and 1.
    second->GetProbeButtons()->GetButton(0)->SetState(CEnhancedButton::StateLatched);
    // Type 8 steps by 100 ms here, so 2000 becomes the 2100 checked below.
    second->StepInterval(+1);
    second->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(Parameters().GetSampleProfile()->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds(),
              2100);
    const bool recording[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Parameters().GetProbeProfile()->GetProbe(i)->IsIntervalMaskBitSet(0) != 0, recording[i]) << i;
}

// Type 22 and the TV loggers show the picture of each probe's type above
// its button, the TV loggers' large set and type 22's small one, clear of
// the buttons also between two rows; other types show none. The pictures
// take no button: leaving the page, each probe records as its own button
// says.
TEST_F(ProbeSelectionPage, TheProbeTypePicturesOfType22AndTheTVLoggersLeaveTheChannelsToTheirButtons)
{
    struct Case {
        int type;
        int probes;
        int pictureHeight;   // 0: no pictures
    };
    const Case cases[] = {{23, 4, 16}, {26, 14, 16}, {22, 4, 12}, {21, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // K, J, a voltage input, K again.
        CLogger* logger = Logger(c.type, c.probes, 2000, -1, {0, 0, 5, 0});
        // K and J differ in the probe type and not in the measurement type, so it is set
        // separately, and before the page draws its pictures.
        logger->GetResetParameters()->GetProbeProfile()->GetProbe(1)->SetProbeType(9);
        auto page = Page();
        CProbeButtonBank* bank = page->GetProbeButtons();
        ASSERT_NE(bank, nullptr);
        ASSERT_EQ(bank->GetButtonCount(), c.probes);
        // The pictures are found by object name and count from 1. findChild() returns null when
        // there is none, which is what type 21 expects.
        const QLabel* firstCell = page->findChild<QLabel*>(QStringLiteral("ProbeTypePicture1"));
        if (c.pictureHeight == 0) {
            EXPECT_EQ(firstCell, nullptr);
        } else {
            const std::vector<QImage> pictures =
                probe_type_picture_checks::PicturesAboveButtons(*bank, c.probes, [&page](int k) {
                    return page->findChild<QLabel*>(QStringLiteral("ProbeTypePicture%1").arg(k + 1));
                });
            // The first three probes cover the three kinds, and the rest are thermocouples like
            // the first. The height tells the large set, 16, from the small one, 12.
            for (int k : {0, 1, 2})
                EXPECT_EQ(pictures[static_cast<size_t>(k)].height(), c.pictureHeight) << k;
            EXPECT_NE(pictures[0], pictures[1]) << "K and J look alike";
            EXPECT_NE(pictures[0], pictures[2]) << "a thermocouple and a voltage input look alike";
        }
        // The third probe left out: it alone records no more.
        bank->GetButton(2)->SetState(CEnhancedButton::StateLatched);
        // The pictures sit above the buttons, so a wrong assignment of buttons to probes would
        // show in what is stored here: the probe at index 2 alone must be off.
        page->OnActivatePage(FALSE, TRUE);
        for (int i = 0; i < c.probes; ++i)
            EXPECT_EQ(Parameters().GetProbeProfile()->GetProbe(i)->IsIntervalMaskBitSet(0) != 0, i != 2) << i;
    }
}

TEST_F(ProbeSelectionPage, ARunOfSeveralLoggersSharesTheFirstLoggersInterval)
{
    // The page gets pointers to these five variables and adds to the vectors, so they are declared
    // before it and last through both loggers.
    int multiple = 1;
    int continueNumbers = 1;
    std::vector<CString> names{CString("first")};
    std::vector<int> counts;
    std::vector<SLoggerSensorTypes> groups;
    Logger(16, 5, 2000, -1, {0, 0, 0, 3, 3});
    CProfileWizardProbeSelection page(nullptr, -1, IDD_PROBE_SELECTION, manager->GetCommsLink());
    page.m_pMultipleLoggers = &multiple;
    page.m_pLoggerNames = &names;
    page.m_pLoggerProbeCounts = &counts;
    page.m_pContinueProbeNumbers = &continueNumbers;
    page.m_pSensorTypes = &groups;
    page.OnPrepareLayout(TRUE);
    EXPECT_TRUE(page.GetDlgItem(IDC_PROBE_PAGE_LOGGERS_TEXT)->isHidden());
    ASSERT_EQ(groups.size(), 1u);
    // Neighbouring channels of one measurement type form a group: the kinds 0, 0, 0, 3, 3 give
    // groups of 3 and 2.
    EXPECT_EQ(groups[0].m_channelCounts, (std::vector<int>{3, 2}));
    // Counts channels and not buttons, so the humidity probe adds two to the total of 5.
    EXPECT_EQ(counts, (std::vector<int>{5}));
    // Type 16 steps down from 2000 to 1000, and leaving the page makes this the interval of the
    // run.
    page.StepInterval(-1);
    page.OnActivatePage(FALSE, TRUE);

    // The second logger is offered the first one's interval and numbers its
    // probes on.
    names.push_back(CString("second"));
    CResetParameters* parameters = manager->GetLogger()->GetResetParameters();
    CProbeProfile four;
    for (int i = 0; i < 4; ++i)
        four.AddProbe(CProbe());
    parameters->SetProbeProfile(four);
    CProbeSampleIntervals list;
    // The second logger stores 5000 ms itself, so the 1000 offered below can only come from the
    // first one.
    list.AddInterval(CSampleInterval(CMilliseconds(5000), 0, CMilliseconds()));
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(list);
    parameters->SetSampleProfile(samples);
    // The same page is prepared again, as in a run. Two names in the list now make this the second
    // logger, so its figures are added and the first one's stay.
    page.OnPrepareLayout(TRUE);
    EXPECT_EQ(page.GetInterval(), 1000);
    EXPECT_FALSE(page.GetDlgItem(IDC_PROBE_PAGE_LOGGERS_TEXT)->isHidden());
    EXPECT_EQ(counts, (std::vector<int>{5, 4}));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].m_channelCounts, (std::vector<int>{4}));
    // The first logger used the numbers 1 to 5, so the next probe is number 6. Just the caption's
    // last character is compared.
    EXPECT_EQ(page.GetProbeButtons()->GetButton(0)->GetCaption().Right(1), CString("6"));
}

TEST_F(ProbeSelectionPage, WithoutALoggerThePageLetsTheUserOn)
{
    // With a null link there is no logger to read. Preparing, checking and leaving must all get
    // through without one and without a message.
    CProfileWizardProbeSelection page(nullptr, -1, IDD_PROBE_SELECTION, nullptr);
    page.OnPrepareLayout(TRUE);
    EXPECT_TRUE(page.UpdateData(TRUE));
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ProbeSelectionPage, TheLoggersThatRecordEveryChannelOnlyChooseTheInterval)
{
    struct Case {
        const char* name;
        int type;
        long long stored;
        int delta;
        long long stepped;
        bool durationShown;
    };
    // With this option off, types 11 and 18 hide the recording time while type 19 still shows it.
    options.SetShowAmbMemCalc(0);
    // The step depends on the type as well: from 1000 ms type 11 goes up by 100 and type 18 by
    // 1000. Type 18 at 500 is already at its least, so a step down changes nothing.
    const Case cases[] = {
        {"type 11 steps by tenths", 11, 1000, +1, 1100, false},
        {"type 18 steps up from a second by a second", 18, 1000, +1, 2000, false},
        {"type 18 keeps its least", 18, 500, -1, 500, false},
        {"type 19 shows its recording time", 19, 2000, -1, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger(c.type, 8, c.stored);
        CProfileWizardProbeSelectionAmbrel page(nullptr, -1, manager->GetCommsLink());
        // These pages are filled by being activated, whereas the channel page above is filled by
        // preparing its layout.
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetInterval(), c.stored);
        page.StepInterval(c.delta);
        EXPECT_EQ(page.GetInterval(), c.stepped);
        EXPECT_EQ(!page.GetDlgItem(IDC_PROBE_PAGE_DURATION)->isHidden(), c.durationShown);
        // The interface-board box belongs to type 19 alone.
        EXPECT_EQ(!page.GetDlgItem(IDC_AMBREL_PAGE_BOARDS)->isHidden(), c.type == 19);
    }

    // An Orbix2 records its 64 channels at the interval.
    Logger(19, 8, 2000);
    CProfileWizardProbeSelectionAmbrel orbix2(nullptr, -1, manager->GetCommsLink());
    orbix2.OnActivatePage(TRUE, TRUE);
    // The interface-board choice shows its board picture beside it.
    const auto* boardPicture = orbix2.GetDlgItemAs<QLabel>(IDC_AMBREL_PAGE_BOARDS_PICTURE);
    ASSERT_NE(boardPicture, nullptr);
    EXPECT_FALSE(boardPicture->isHidden());
    // Qt::ReturnByValue selects the overload that returns a pixmap and not a pointer. A null
    // pixmap would mean a label without its picture.
    EXPECT_FALSE(boardPicture->pixmap(Qt::ReturnByValue).isNull());
    orbix2.GetDlgItemAs<QCheckBox>(IDC_AMBREL_PAGE_BOARDS)->click();
    ASSERT_TRUE(orbix2.UpdateData(TRUE));
    orbix2.OnActivatePage(FALSE, TRUE);
    const CProbeProfile& probes = *Parameters().GetProbeProfile();
    // The logger came with 8 probes, so leaving the page has rebuilt the profile with 64, all
    // recording and each with an interval of its own.
    ASSERT_EQ(probes.GetProbeCount(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(probes.GetProbe(i)->IsIntervalMaskBitSet(0)) << i;
    const CProbeSampleIntervals& list = *Parameters().GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_EQ(list.GetIntervalCount(), 64);
    EXPECT_EQ(list.GetInterval(63)->GetInterval().GetMilliseconds(), 2000);
    // The ticked box is remembered in the options and not in the reset parameters.
    EXPECT_EQ(options.GetOrbix2UseDib(), 1);
}

// What an Orbix2 adds to the probes a run of several loggers needs: its
// eight channels, sixteen through the interface boards, as the user ticks
// the boards box.
TEST_F(ProbeSelectionPage, AnOrbix2InARunOfSeveralLoggersCountsTheChannelsItRecords)
{
    int multiple = 1;
    std::vector<CString> names{CString("first")};
    std::vector<int> counts;
    std::vector<SLoggerSensorTypes> groups;
    // Fixes the starting state of the boards box, so the first count below is the one without
    // boards.
    options.SetOrbix2UseDib(0);
    // The profile holds 64 probes, but the count expected is 8. It follows the boards box and not
    // the profile.
    Logger(19, 64, 2000);
    CProfileWizardProbeSelectionAmbrel page(nullptr, -1, manager->GetCommsLink());
    page.m_pMultipleLoggers = &multiple;
    page.m_pLoggerNames = &names;
    page.m_pLoggerProbeCounts = &counts;
    page.m_pSensorTypes = &groups;
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(counts, (std::vector<int>{8}));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].m_channelCounts, (std::vector<int>{8}));

    page.GetDlgItemAs<QCheckBox>(IDC_AMBREL_PAGE_BOARDS)->click();
    // The click alone updates the figures, without leaving the page. It replaces the entry of the
    // current logger, so the vector keeps its single element.
    EXPECT_EQ(counts, (std::vector<int>{16}));
    EXPECT_EQ(groups[0].m_channelCounts, (std::vector<int>{16}));
    page.GetDlgItemAs<QCheckBox>(IDC_AMBREL_PAGE_BOARDS)->click();
    EXPECT_EQ(counts, (std::vector<int>{8}));

    // The boards remembered from an earlier run count from the start.
    options.SetOrbix2UseDib(1);
    // A second name makes the next activation add an entry, so the first logger's 8 stays in front
    // of the new 16.
    names.push_back(CString("second"));
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(counts, (std::vector<int>{8, 16}));
}

TEST_F(ProbeSelectionPage, AnAmbrelIntervalOutsideItsRangeIsRefused)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    // The least interval of type 18 is 0.5 s, so 0.4 fails it and 3001 fails the upper limit. 1
    // lies between them and brings no message.
    const Case cases[] = {{"0.4", "below the least"}, {"3001", "too long"}, {"1", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Logger(18, 4, 2000);
        CProfileWizardProbeSelectionAmbrel page(nullptr, -1, manager->GetCommsLink());
        page.OnActivatePage(TRUE, TRUE);
        // Whatever activating the page may have shown is dropped, so the list holds the messages
        // of this check.
        shown.clear();
        page.GetDlgItemAs<QLineEdit>(IDC_PROBE_PAGE_INTERVAL)->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(page.UpdateData(TRUE) != 0, c.message == nullptr);
        EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

} // namespace
} // namespace probe_selection_page_test
