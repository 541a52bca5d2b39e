/*
 * Runs the radio set-up wizard: its page order, the frequency list and the choice its pages share,
 * and its first three pages. The first page fills the wizard's list from the first receiver, so it
 * must be initialised before the search page copies that list into its scan. Leaving one of these
 * two pages forward stores the channel and frequency index in the wizard, where a row picked after
 * a search replaces what the first page stored. The search page opens the receiver link and then
 * measures on timer ticks; stopping or cancelling hands the scan a callback that retunes the
 * receivers.
 */
#include "kalvix/comms/ui/rf_setup_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/frequency_scan.h"
#include "kalvix/comms/telemetry/radio_frequency_choice.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/ui/comms_dialog_parts.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/frequency_grid.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/rf_configure_receivers_page.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace rf_setup_wizard {
namespace {

constexpr UINT kCaptionPrefixString = 916;
constexpr UINT kSelectTitleString = 918;
constexpr UINT kSearchTitleString = 920;
constexpr UINT kNoRowChosenString = 932;
constexpr int kWizardDefaultPicture = 3304;
// The numbers follow the order of the AddPage calls in CreatePages, so a page added or moved there
// needs the same change here.
constexpr int kPageSelect = 1, kPageSearch = 2, kPageBest = 3, kPageConfigure = 4;
// The configure page uses 1359, 5198 and 5199 as well, for controls of its own. Each page
// registers and looks up its controls on itself, so the two sets do not meet.
constexpr int kSearchTextId = 5026, kStopId = 5025, kStartId = 5027, kChoiceTextId = 5036, kChoiceSecondId = 5037,
              kWarningIconId = 1359, kErrorTextId = 5198, kSecondErrorTextId = 5199, kGridPlaceholderId = 5032;
constexpr int kExplanationId = 5016, kExplanationSecondId = 5017, kExplanationThirdId = 5018, kMoveOnId = 5031;

// The label belongs to the page and is registered under the id, which is how ShowState reaches it
// later. It is returned so that the caller can style it.
QLabel* PageLabel(CDialog* page, int id, const char* text, QLayout* layout)
{
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setWordWrap(true);
    page->AddControl(label, id);
    layout->addWidget(label);
    return label;
}

} // namespace
} // namespace rf_setup_wizard

// ---- the wizard -----------------------------------------------------------

CRFSetupWizard::CRFSetupWizard(QWidget* parent, CCommsManager* manager, std::vector<CRadioReceiver>* receivers,
                               const CUnitsFormatter* units)
    : CWizard(IDD_RF_SETUP_WIZARD, parent, 20, -1), m_pManager(manager), m_pReceivers(receivers), m_pUnits(units)
{
    SetTitlePrefix(LoadCommsUiText(rf_setup_wizard::kCaptionPrefixString));
}

CRFSetupWizard::~CRFSetupWizard() = default;

int CRFSetupWizard::CreatePages()
{
    AddPage(new CRFSelectFrequency(this, m_pUnits), IDD_RF_SELECT_FREQUENCY);
    AddPage(new CRFSearchFrequency(this), IDD_RF_SEARCH_FREQUENCY);
    AddPage(new CRFSelectBestFrequency(this, m_pManager, m_pUnits), IDD_RF_SELECT_BEST_FREQUENCY);
    AddPage(new CRFConfigureReceivers(this, m_pManager, m_pUnits), IDD_RF_CONFIGURE_RECEIVERS);
    return 1;
}

int CRFSetupWizard::DefineSequence()
{
    using namespace rf_setup_wizard;
    SetShowSequenceNumber(0);
    SetDefaultPicture(kWizardDefaultPicture);
    // The first page's GetNextChoice picks between the two targets: 0, the search, leads to page
    // 2, and 1, a frequency entered, goes straight to page 4. The order of the last two arguments
    // must match those return values.
    SetNextPages2(kPageSelect, kPageSearch, kPageConfigure);
    SetNextPage(kPageSearch, kPageBest);
    SetNextPage(kPageBest, kPageConfigure);
    SetNextPage(kPageConfigure, -1);
    return 1;
}

// CanCancel may act as well as answer: the search page ends a running scan and retunes the
// receivers in it. With neither a current nor a shown page the request is ignored.
void CRFSetupWizard::OnCancel()
{
    CWizardDlgBase* page = GetCurrentPage();
    if (page == nullptr)
        page = GetShownPage();
    if (page != nullptr && page->CanCancel())
        CWizard::OnCancel();
}

// An index outside the list gives 0.0 instead of an error. The sign is tested before the cast,
// because -1 as a size_t would be a huge number.
double CRFSetupWizard::GetFrequency(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_frequencies.size() ? m_frequencies[static_cast<size_t>(index)]
                                                                            : 0.0;
}

unsigned char CRFSetupWizard::GetChannel(int index) const
{
    if (m_pReceivers == nullptr || m_pReceivers->empty() || m_frequencies.empty())
        return 0;
    // Rounds the band down to a multiple of ten and adds the index: band 34 with index 2 gives 34
    // - 4 + 2 = 32. The index is not checked against the list here, so callers must pass one that
    // is in range.
    const int band = m_pReceivers->front().GetBand();
    return static_cast<unsigned char>(band - band % 10 + index);
}

// The tolerance absorbs rounding noise only: 450.125 finds a stored 450.125, while 450.126 gives
// -1. If a frequency is in the list twice, the first index is returned.
int CRFSetupWizard::FindFrequency(double megahertz) const
{
    for (size_t i = 0; i < m_frequencies.size(); ++i)
        if (std::fabs(m_frequencies[i] - megahertz) < 1e-9)
            return static_cast<int>(i);
    return -1;
}

// Gives empty text without a formatter. The number of decimals is 3 unless the first page found
// that the receivers' frequencies need 4.
CString CRFSetupWizard::FormatFrequency(double megahertz) const
{
    return m_pUnits != nullptr ? CString(m_pUnits->FormatFrequency(megahertz, true, m_nDecimals).c_str()) : CString();
}

double CRFSetupWizard::GetSelectedFrequency() const
{
    // FindFrequency answers -1 for no match and the search page stores its result as it is, so -1
    // falls back to the first entry here. An empty list still throws, since index 0 is then out of
    // range too.
    const int index = m_nSelectedFrequency == -1 ? 0 : m_nSelectedFrequency;
    if (index < 0 || static_cast<size_t>(index) >= m_frequencies.size())
        throw std::invalid_argument("no frequency chosen");
    return m_frequencies[static_cast<size_t>(index)];
}

// Prepares the logger object, port and transport anew on every call, before the logger is fetched
// and its receiver opened. Both the start of a search and the retuning after it come through here.
// The pointer is the manager's own logger, so callers must not delete it.
CLogger* OpenWizardReceiverLink(CCommsManager* manager)
{
    if (manager == nullptr)
        return nullptr;
    manager->CreateLogger();
    manager->ConfigurePort();
    manager->ChooseTransport(1, 0);
    CLogger* logger = manager->GetLogger();
    if (logger == nullptr)
        return nullptr;
    return logger->OpenReceiver() ? logger : nullptr;
}

// ---- page 1: a frequency of the group, or the search ----------------------------

CRFSelectFrequency::CRFSelectFrequency(CRFSetupWizard* wizard, const CUnitsFormatter* units)
    : CWizardDlgBase(IDD_RF_SELECT_FREQUENCY, wizard), m_pRfWizard(wizard), m_pUnits(units)
{
}

CString CRFSelectFrequency::GetPageTitle()
{
    return LoadCommsUiText(rf_setup_wizard::kSelectTitleString);
}

BOOL CRFSelectFrequency::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* enter = new QRadioButton(QStringLiteral("&Enter the frequency"), this);
    AddControl(enter, kEnterRadio);
    layout->addWidget(enter);
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(this);
    AddControl(edit, kEdit);
    row->addWidget(edit);
    row->addWidget(MakeStepSpin(this, kSpin, [this](int direction) { Step(direction); }));
    row->addStretch();
    layout->addLayout(row);
    auto* search = new QRadioButton(QStringLiteral("&Search for the best frequency"), this);
    AddControl(search, kSearchRadio);
    layout->addWidget(search);
    layout->addStretch();
    connect(enter, &QRadioButton::toggled, this, [this] { OnChoiceChanged(); });
    connect(search, &QRadioButton::toggled, this, [this] { OnChoiceChanged(); });
    connect(edit, &QLineEdit::editingFinished, this, [this] { OnEditLeft(); });
    // Checked after the connections are made, so that the toggled signal runs OnChoiceChanged and
    // enables the edit and the spin from the start.
    enter->setChecked(true);
    // Without a formatter no frequency can be shown or parsed, so the list stays empty. Step and
    // OnEditLeft then return at once, and the search page has no channels to rate.
    if (m_pUnits == nullptr)
        return TRUE;

    std::vector<CRadioReceiver>* receivers = m_pRfWizard->GetReceivers();
    if (receivers != nullptr && !receivers->empty()) {
        const CRadioFrequencyChoice choice(&receivers->front());
        // AddFrequency appends without looking for duplicates, so this may run only once for a
        // wizard. A second pass would double the list and give the repeated entries channel
        // numbers beyond those of the first copy.
        for (const double frequency : choice.GetFrequencies())
            m_pRfWizard->AddFrequency(frequency);
        if (choice.GetDecimals() == 4)
            m_pRfWizard->SetFrequencyDecimals(4);
        m_nIndex = choice.GetIndex();
    }
    // An index that does not fit the list becomes 0. With an empty list 0 is no valid entry
    // either, which is why ShowIndex tests the count before it formats anything.
    if (m_nIndex < 0 || m_nIndex >= m_pRfWizard->GetFrequencyCount())
        m_nIndex = 0;
    ShowIndex();
    enter->setFocus();
    return TRUE;
}

void CRFSelectFrequency::ShowIndex()
{
    if (m_pRfWizard->GetFrequencyCount() > 0)
        SetDlgItemText(kEdit, m_pRfWizard->FormatFrequency(m_pRfWizard->GetFrequency(m_nIndex)));
}

// Switching radios calls this twice, once for the button going off and once for the one going on.
// It reads the button's state instead of the signal's argument, so both connections can share it.
void CRFSelectFrequency::OnChoiceChanged()
{
    const bool enter = IsDlgButtonChecked(kEnterRadio) != 0;
    EnableDlgItem(kSpin, enter);
    EnableDlgItem(kEdit, enter);
}

// The index stops at both ends and does not wrap: with 10 frequencies a step on from index 9 stays
// at 9. A direction of 0 only shows the current frequency again, replacing what was typed.
void CRFSelectFrequency::Step(int direction)
{
    const int count = m_pRfWizard->GetFrequencyCount();
    if (count == 0)
        return;
    if (direction < 0)
        m_nIndex = std::max(m_nIndex - 1, 0);
    else if (direction > 0)
        m_nIndex = std::min(m_nIndex + 1, count - 1);
    ShowIndex();
}

// Text that is not a number, or not a frequency of the list, selects the first entry and not the
// one shown before. The edit is then rewritten, so it ends up showing a frequency from the list.
void CRFSelectFrequency::OnEditLeft()
{
    if (m_pUnits == nullptr || m_pRfWizard->GetFrequencyCount() == 0)
        return;
    double value = 0;
    const std::string text = GetDlgItemText(kEdit).GetString();
    const int found = m_pUnits->ParseDouble(text, value) ? m_pRfWizard->FindFrequency(value) : -1;
    m_nIndex = found >= 0 ? found : 0;
    ShowIndex();
}

int CRFSelectFrequency::GetNextChoice()
{
    return IsDlgButtonChecked(kEnterRadio) ? 1 : 0;
}

int CRFSelectFrequency::OnLeavePage(BOOL forward)
{
    // Stored only on the way forward, and also when the search is chosen. In that case the values
    // stand until a row is picked on the search page.
    if (forward) {
        m_pRfWizard->m_nSelectedFrequency = m_nIndex;
        m_pRfWizard->m_nSelectedChannel = m_pRfWizard->GetChannel(m_nIndex);
    }
    return CWizardDlgBase::OnLeavePage(forward);
}

int CRFSelectFrequency::OnHelp()
{
    return ShowWizardPageHelp(IDD_RF_SELECT_FREQUENCY);
}

// ---- page 2: what the search does -------------------------------------------------

CRFSearchFrequency::CRFSearchFrequency(CRFSetupWizard* wizard) : CWizardDlgBase(IDD_RF_SEARCH_FREQUENCY, wizard) {}

CString CRFSearchFrequency::GetPageTitle()
{
    return LoadCommsUiText(rf_setup_wizard::kSearchTitleString);
}

BOOL CRFSearchFrequency::OnInitDialog()
{
    using namespace rf_setup_wizard;
    CWizardDlgBase::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    PageLabel(this, kExplanationId, "\xE2\x80\xA2 Switch on every receiver of the network.", layout);
    PageLabel(this, kExplanationSecondId,
              "\xE2\x80\xA2 The wizard tunes the receivers to each channel in turn and measures what they hear.",
              layout);
    PageLabel(this, kExplanationThirdId,
              "\xE2\x80\xA2 Choose a channel with five bars: the quietest ones.", layout);
    // This button is the way on from here, because HideNext returns 1 for this page.
    auto* next = new QPushButton(QStringLiteral("&Start the Search >"), this);
    AddControl(next, kMoveOnId);
    layout->addWidget(next, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(next, &QPushButton::clicked, this, [this] { PostNext(); });
    return TRUE;
}

int CRFSearchFrequency::OnHelp()
{
    return ShowWizardPageHelp(IDD_RF_SEARCH_FREQUENCY);
}

// ---- page 3: the search ------------------------------------------------------------

CRFSelectBestFrequency::CRFSelectBestFrequency(CRFSetupWizard* wizard, CCommsManager* manager,
                                               const CUnitsFormatter* units)
    : CWizardDlgBase(IDD_RF_SELECT_BEST_FREQUENCY, wizard), m_pRfWizard(wizard), m_pManager(manager), m_pUnits(units)
{
}

CRFSelectBestFrequency::~CRFSelectBestFrequency()
{
    // Stops the ticks before the members go, as OnTimer works on m_scan and the grid.
    KillTimer(kScanTimer);
}

CString CRFSelectBestFrequency::GetPageTitle()
{
    return LoadCommsUiText(rf_setup_wizard::kSearchTitleString);
}

BOOL CRFSelectBestFrequency::OnInitDialog()
{
    using namespace rf_setup_wizard;
    CWizardDlgBase::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    PageLabel(this, kSearchTextId, "Searching: the receivers are tuned to each channel in turn.", layout);
    PageLabel(this, kChoiceTextId, "Choose the frequency to use and press Next.", layout);
    PageLabel(this, kChoiceSecondId, "More bars: a quieter channel.", layout);
    auto* icon = PageLabel(this, kWarningIconId, "!", layout);
    icon->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold"));
    for (const int id : {kErrorTextId, kSecondErrorTextId})
        PageLabel(this, id, id == kErrorTextId ? "The USB receiver could not be reached."
                                               : "The receivers did not answer.",
                  layout)
            ->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    m_pGrid = new CFrequencyGrid(m_pUnits, this);
    AddControl(m_pGrid, kGridPlaceholderId);
    layout->addWidget(m_pGrid, 1);
    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton(QStringLiteral("S&tart"), this);
    AddControl(start, kStartId);
    auto* stop = new QPushButton(QStringLiteral("St&op"), this);
    AddControl(stop, kStopId);
    buttons->addWidget(start);
    buttons->addWidget(stop);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(stop, &QPushButton::clicked, this, [this] { OnStop(); });
    m_pGrid->InitFrequencyGrid();

    // Ratings are built in list order, so index i, rating i and grid row i + 1 mean the same
    // frequency, and OnLeavePage relies on that. The scan gets 0 as its start channel for now;
    // OnEnterPage builds it again with the receivers' own value.
    std::vector<SFrequencyRating> ratings;
    for (int i = 0; i < m_pRfWizard->GetFrequencyCount(); ++i) {
        SFrequencyRating rating;
        rating.channel = m_pRfWizard->GetChannel(i);
        rating.frequency = m_pRfWizard->GetFrequency(i);
        ratings.push_back(rating);
    }
    m_scan = std::make_unique<CFrequencyScan>(ratings, 0);
    return TRUE;
}

// Stop is visible only while searching and Start in the other two states, so exactly one of them
// is offered. The icon and the first error text need both kReceiverError and the flag.
void CRFSelectBestFrequency::ShowState(int state, bool errorFlag)
{
    using namespace rf_setup_wizard;
    m_nState = state;
    const bool searching = state == kSearching;
    const bool idle = state == kIdle;
    ShowDlgItem(this, kSearchTextId, (searching) ? TRUE : FALSE, TRUE);
    ShowDlgItem(this, kStopId, (searching) ? TRUE : FALSE, TRUE);
    ShowDlgItem(this, kChoiceTextId, (idle) ? TRUE : FALSE, TRUE);
    ShowDlgItem(this, kChoiceSecondId, (idle) ? TRUE : FALSE, TRUE);
    ShowDlgItem(this, kStartId, (!searching) ? TRUE : FALSE, TRUE);
    ShowDlgItem(this, kWarningIconId, (state == kReceiverError && errorFlag) ? TRUE : FALSE, TRUE);
    ShowDlgItem(this, kErrorTextId, (state == kReceiverError && errorFlag) ? TRUE : FALSE, TRUE);
    ShowDlgItem(this, kSecondErrorTextId, (false) ? TRUE : FALSE, TRUE);
}

// Next, Cancel and Back are switched together: off when a search starts and on again when it ends.
// Every path that ends a search has to call this with true, or the wizard stays locked.
void CRFSelectBestFrequency::EnableWizardButtons(bool enable)
{
    if (CWizard* wizard = GetWizard()) {
        wizard->EnableNext(enable);
        wizard->EnableCancel(enable);
        wizard->EnableBack(enable);
    }
}

void CRFSelectBestFrequency::Refresh()
{
    if (m_pGrid != nullptr && m_scan)
        m_pGrid->RefreshRatings(m_scan->GetRatings(), m_scan->GetPosition());
}

bool CRFSelectBestFrequency::IsScanning() const
{
    return m_scan && m_scan->IsScanning();
}

int CRFSelectBestFrequency::OnEnterPage(BOOL forward)
{
    // OnInitDialog must have run by the time the next lines are reached, since they use m_pGrid
    // and m_scan without a test.
    EnsureInitialised();
    if (m_bFirstShow) {
        m_bFirstShow = false;
        m_pGrid->SetDecimals(m_pRfWizard->GetFrequencyDecimals());
        m_pGrid->LayoutFrequencyGrid(m_pRfWizard->GetFrequencyCount());
        ShowState(kSearching, false);
        std::vector<CRadioReceiver>* receivers = m_pRfWizard->GetReceivers();
        if (m_pManager != nullptr && receivers != nullptr && !receivers->empty()) {
            m_nStartChannel = receivers->front().GetBand();
            // The old scan's ratings are read before the new scan replaces it. The band is passed
            // whole, not rounded to the start of its group as in GetChannel: 34 stays 34.
            m_scan = std::make_unique<CFrequencyScan>(m_scan->GetRatings(), m_nStartChannel);
        }
        Refresh();
    }
    // Arriving by Next starts the search without a press on Start, but only the first time. Later
    // visits show the page as it was left.
    if (forward && m_bFirstEntry) {
        m_bFirstEntry = false;
        OnStart();
    }
    return CWizardDlgBase::OnEnterPage(forward);
}

void CRFSelectBestFrequency::OnStart()
{
    using namespace rf_setup_wizard;
    if (IsScanning())
        return;
    EnableWizardButtons(false);
    ShowState(kSearching, false);
    if (m_pGrid != nullptr && m_scan)
        m_pGrid->RefreshRatings(m_scan->GetRatings(), -1);
    // Override cursors stack, so each set needs its own restore. Restoring before the result is
    // tested keeps the failure path from leaving the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CLogger* logger = OpenWizardReceiverLink(m_pManager);
    QGuiApplication::restoreOverrideCursor();
    // The scan has not been started at this point, so IsScanning stays false. Start is visible
    // again and can be pressed for another try.
    if (logger == nullptr) {
        ShowState(kReceiverError, true);
        KillTimer(kScanTimer);
        EnableWizardButtons(true);
        return;
    }
    // The scan starts only once the link is open, because MeasureChannel takes the manager's
    // logger as it finds it and opens nothing. Measuring is left to the ticks, 2000 ms apart.
    m_scan->Start();
    SetTimer(kScanTimer, kScanPeriodMs);
}

bool CRFSelectBestFrequency::MeasureChannel(int channel, int* meanSignal)
{
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    return MeasureReceiverChannel(logger, m_pRfWizard->GetReceivers(), channel, meanSignal);
}

void CRFSelectBestFrequency::RestoreChannel(int channel)
{
    // The link is opened afresh: the measurement may have been cut off.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (CLogger* logger = OpenWizardReceiverLink(m_pManager))
        RestoreReceiverChannel(logger, m_pRfWizard->GetReceivers(), channel);
    QGuiApplication::restoreOverrideCursor();
}

void CRFSelectBestFrequency::OnTimer(UINT_PTR id)
{
    // A tick that arrives while a measurement is still running is dropped, so one step is not
    // begun inside another.
    if (id != kScanTimer || !m_scan || m_scan->IsBusy())
        return;
    // Step can itself end the search, so the state is taken before it and compared afterwards.
    const bool wasScanning = m_scan->IsScanning();
    m_scan->Step([this](int channel, int* mean) { return MeasureChannel(channel, mean); },
                 [this](int channel) { RestoreChannel(channel); });
    if (wasScanning && !m_scan->IsScanning()) {
        // A stop pressed during the measurement, carried out now.
        KillTimer(kScanTimer);
        ShowState(kIdle, false);
        EnableWizardButtons(true);
        // OnStop disabled this button before it handed the stop over. Without this line it would
        // still be disabled when the next search shows it.
        EnableDlgItem(rf_setup_wizard::kStopId, TRUE);
        Refresh();
        return;
    }
    Refresh();
}

void CRFSelectBestFrequency::OnStop()
{
    using namespace rf_setup_wizard;
    if (!m_scan)
        return;
    EnableDlgItem(kStopId, FALSE);
    // Here the press came in during a measurement, and Step is still on the call stack. The scan
    // is given the request, and OnTimer sees to the timer, the buttons and the state once Step
    // returns.
    if (m_scan->IsBusy()) {
        m_scan->Stop([this](int channel) { RestoreChannel(channel); });
        return;
    }
    // The order matters: the timer goes first so that no tick begins another channel, then the
    // logger is aborted and given 50 ms, and only then does the scan's callback open the link
    // again to retune.
    KillTimer(kScanTimer);
    if (CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr) {
        logger->Abort();
        QThread::msleep(50);
    }
    m_scan->Stop([this](int channel) { RestoreChannel(channel); });
    ShowState(kIdle, false);
    EnableWizardButtons(true);
    EnableDlgItem(kStopId, TRUE);
    Refresh();
}

int CRFSelectBestFrequency::CanCancel()
{
    // Giving the search up puts the receivers back where they were, as
    // Stop does, rather than leaving them on the last channel measured.
    if (IsScanning()) {
        KillTimer(kScanTimer);
        if (CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr) {
            logger->Abort();
            QThread::msleep(50);
        }
        m_scan->Cancel([this](int channel) { RestoreChannel(channel); });
        EnableWizardButtons(true);
    }
    // The answer is 1 with or without a search, so this page does not veto a cancel. Since asking
    // also ends the search, call this only when the wizard is really to be closed.
    return 1;
}

int CRFSelectBestFrequency::OnLeavePage(BOOL forward)
{
    if (forward && m_pGrid != nullptr && m_scan) {
        const int row = m_pGrid->GetSelectedRow();
        // Rows count from 1 and ratings from 0, so row 3 takes ratings[2]. A row of 0 or less, or
        // one past the ratings, leaves the wizard's earlier choice untouched.
        if (row > 0 && static_cast<size_t>(row) <= m_scan->GetRatings().size()) {
            const SFrequencyRating& chosen = m_scan->GetRatings()[static_cast<size_t>(row - 1)];
            m_pRfWizard->m_nSelectedChannel = static_cast<unsigned char>(chosen.channel);
            m_pRfWizard->m_nSelectedFrequency = m_pRfWizard->FindFrequency(chosen.frequency);
        }
    }
    return CWizardDlgBase::OnLeavePage(forward);
}

void CRFSelectBestFrequency::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // The row is required only when data is being saved, not when the page is filled. The message
    // has to come before Fail, which in MFC leaves the function by an exception.
    if (!pDX->m_bSaveAndValidate || m_pGrid == nullptr)
        return;
    if (m_pGrid->GetSelectedRow() <= 0) {
        AfxMessageBox(LoadCommsUiText(rf_setup_wizard::kNoRowChosenString), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

int CRFSelectBestFrequency::OnHelp()
{
    return ShowWizardPageHelp(IDD_RF_SELECT_BEST_FREQUENCY);
}
