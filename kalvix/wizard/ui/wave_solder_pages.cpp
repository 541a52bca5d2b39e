/*
 * Builds the pages of the wave solder wizard and passes the user's choices between them through
 * the wizard object. The first page stores whether a run or a download is wanted, and the type
 * page stores the wave and pallet; GetNextChoice turns these into the number of the branch to
 * follow. The probe page shows one button per temperature probe and the recording time that
 * results, and on leaving forward hands the inclusion flags to the analysis parameters. The
 * position page reads the pallet flag to choose its picture, key probes and stored distance. Most
 * set-up happens when a page is entered forward, because it depends on earlier pages, the options
 * or the logger.
 */
#include "kalvix/wizard/ui/wave_solder_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wave_solder_rules.h"
#include "kalvix/wizard/ui/wave_solder_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The pallets' default probe distances in millimetres.
constexpr int kWaveDefaultDistancePallet1 = 195;
// The two default distances serve twice on the position page: in the key-probe text, and as the
// entry's start value when the stored distance is 0.
constexpr int kWaveDefaultDistanceOther = 240;
// Default probe counts from which only pallet 1 is offered.
constexpr int kWaveManyProbes = 7;
// The most probe buttons the probe page shows.
constexpr int kWaveMaxProbeButtons = 20;
// The recording-time display: room for "999:59:59" in its glyphs.
constexpr int kWaveDisplayWidth = 144;
constexpr int kWaveDisplayHeight = 28;

// The group is the radio's Qt parent, and radios with the same parent exclude each other; the id
// is registered with the page, so the page's dialog calls find the radio wherever it sits.
QRadioButton* AddWaveRadio(CDialog* page, QWidget* group, QLayout* layout, int id, const char* text)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text), group);
    page->AddControl(radio, id);
    layout->addWidget(radio);
    return radio;
}

// A hidden static whose rectangle marks where a picture goes.
QWidget* AddWavePictureArea(CDialog* page, QLayout* layout, int id, int height)
{
    auto* area = new QWidget(page);
    area->setMinimumHeight(height);
    page->AddControl(area, id);
    layout->addWidget(area);
    return area;
}

// The layout of each pallet picture: probe points across the pallet's
// leading edge and down its middle, with the key probes (1-based) ringed.
struct SWavePalletPicture
{
    UINT id;
    int columns;   // probe points across
    int rows;      // rows of probe points
    // Points are numbered from 1, row by row from the top left. In a picture of 3 by 2, the
    // numbers 4, 5 and 6 are the whole second row; in one of 4 by 3, 4 ends the first row and 11
    // and 12 end the third.
    int ringed[3];
};

// The drawing only asks whether a number is in the list, so the order of the three numbers makes
// no difference to it. A new picture id needs an entry here, or only the background is drawn.
constexpr SWavePalletPicture kWavePalletPictures[] = {
    {kWavePalletBitmap0, 3, 2, {6, 4, 5}},       {kWavePalletBitmap1, 3, 2, {5, 4, 6}},
    {kWavePalletBitmapMany, 4, 3, {11, 4, 12}},  {kWavePositionBitmap1, 3, 2, {5, 4, 6}},
    {kWavePositionBitmapOther, 3, 2, {6, 4, 5}}, {kWavePositionBitmapMany, 4, 3, {11, 4, 12}},
};

} // namespace

// Draws in the caller's coordinates. The background is filled before the checks, so an unknown id
// or an area under 8 pixels in either direction leaves a plain background instead of old pixels.
void DrawWavePalletPicture(QPainter& painter, const QRect& area, UINT pictureId)
{
    painter.fillRect(area, kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)));
    const SWavePalletPicture* picture = nullptr;
    for (const SWavePalletPicture& candidate : kWavePalletPictures)
        picture = candidate.id == pictureId ? &candidate : picture;
    if (!picture || area.width() < 8 || area.height() < 8)
        return;
    // The pallet is 3:2, centred in the area.
    int width = area.width() - 4;
    // Fits by width first and by height if that is too tall. An area of 400 by 120 gives a width
    // of 396 and a height of 264; that exceeds 116, so the pallet becomes 174 by 116, placed 113
    // from the left and 2 from the top.
    int height = width * 2 / 3;
    if (height > area.height() - 4) {
        height = area.height() - 4;
        width = height * 3 / 2;
    }
    const QRect pallet(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width,
                       height);
    // Saved and restored so that the caller's painter gets back its own pen, brush and render
    // hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(90, 60, 30), 2));
    painter.setBrush(QColor(200, 160, 110));
    painter.drawRect(pallet);
    // The board carried by the pallet.
    const QRect board = pallet.adjusted(width / 8, height / 8, -width / 8, -height / 8);
    painter.setPen(QPen(QColor(0, 80, 0), 1));
    painter.setBrush(QColor(40, 140, 60));
    painter.drawRect(board);
    // The radius is a quarter of a point's cell, so a ring of twice the radius still fits the
    // cell. A board of 132 by 88 with 3 by 2 points has cells of 44 by 44, which gives a radius of
    // 11 and a ring of 22. On very small boards the radius stays at 2.
    const int radius = std::max(2, std::min(board.width() / (picture->columns * 4), board.height() / (picture->rows * 4)));
    int number = 1;
    for (int row = 0; row < picture->rows; ++row) {
        for (int column = 0; column < picture->columns; ++column, ++number) {
            // Each point sits in the middle of its cell: with 3 columns, at 1/6, 3/6 and 5/6 of
            // the board's width. Multiplying before dividing matters, as the fraction alone would
            // be 0 in integers.
            const QPoint centre(board.left() + board.width() * (2 * column + 1) / (2 * picture->columns),
                                board.top() + board.height() * (2 * row + 1) / (2 * picture->rows));
            const bool ringed = std::find(std::begin(picture->ringed), std::end(picture->ringed), number) !=
                                std::end(picture->ringed);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(ringed ? QColor(220, 30, 30) : QColor(250, 250, 250));
            painter.drawEllipse(centre, radius, radius);
            if (ringed) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(QColor(220, 30, 30), 1));
                painter.drawEllipse(centre, radius * 2, radius * 2);
            }
        }
    }
    painter.restore();
}

// Passes the wizard to the base class and also keeps it as m_pWave with its own type, through
// which the pages reach the choices they share.
CWaveSolderPage::CWaveSolderPage(UINT templateId, UINT titleId, CWaveSolderWizardDlg* wizard)
    : CWizardDlgBase(templateId, wizard), m_pWave(wizard), m_nTitleId(titleId)
{
}

CString CWaveSolderPage::GetPageTitle()
{
    return LoadWizardString(m_nTitleId);
}

int CWaveSolderPage::OnHelp()
{
    return ShowWizardPageHelp(GetTemplateId());
}

// ---------------------------------------------------------------------------

CWaveSolderWizardRunOrDownloadDlg::CWaveSolderWizardRunOrDownloadDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_RUN_OR_DOWNLOAD, IDS_WAVE_RUN_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    AddWaveRadio(this, this, layout, IDC_WAVE_RUN, "Program the logger for a run");
    AddWaveRadio(this, this, layout, IDC_WAVE_DOWNLOAD, "Download a logger that has run");
}

// The page starts on the run choice whenever it is initialised; nothing stored is consulted.
BOOL CWaveSolderWizardRunOrDownloadDlg::OnInitDialog()
{
    CWaveSolderPage::OnInitDialog();
    CheckDlgButton(IDC_WAVE_RUN, 1);
    CheckDlgButton(IDC_WAVE_DOWNLOAD, 0);
    return TRUE;
}

// The branch number is the reverse of the flag that OnActivatePage stores: a run is branch 0 but
// sets m_bRunFlag to 1.
int CWaveSolderWizardRunOrDownloadDlg::GetNextChoice()
{
    return IsDlgButtonChecked(IDC_WAVE_RUN) ? 0 : 1;
}

// Stores the choice only when the page is left forward, so stepping back does not change it. The
// type page reads the flag in its GetNextChoice.
void CWaveSolderWizardRunOrDownloadDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate && forward)
        m_pWave->m_bRunFlag = IsDlgButtonChecked(IDC_WAVE_RUN) ? 1 : 0;
}

// ---------------------------------------------------------------------------

CWaveSolderWizardSelectTypeDlg::CWaveSolderWizardSelectTypeDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_SELECT_TYPE, IDS_WAVE_TYPE_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    // The wave pair and the pallet pair get a parent widget each, so that each pair is exclusive
    // on its own.
    auto* waves = new QWidget(this);
    auto* waveLayout = new QHBoxLayout(waves);
    AddWaveRadio(this, waves, waveLayout, IDC_WAVE_TYPE3, "Wave type 3");
    AddWaveRadio(this, waves, waveLayout, IDC_WAVE_TYPE5, "Wave type 5");
    auto* pallets = new QWidget(this);
    auto* palletLayout = new QHBoxLayout(pallets);
    AddWaveRadio(this, pallets, palletLayout, IDC_WAVE_PALLET1, "Pallet type 1");
    AddWaveRadio(this, pallets, palletLayout, IDC_WAVE_PALLET_OTHER, "Other pallet");
    layout->addWidget(waves);
    layout->addWidget(pallets);
    AddWavePictureArea(this, layout, IDC_WAVE_PICTURE_AREA, 120);
    // A click on either pair can change what is enabled and which picture shows, so all four
    // radios lead to UpdateControls.
    for (int id : {IDC_WAVE_TYPE3, IDC_WAVE_TYPE5, IDC_WAVE_PALLET1, IDC_WAVE_PALLET_OTHER})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { UpdateControls(); });
}

BOOL CWaveSolderWizardSelectTypeDlg::OnInitDialog()
{
    CWaveSolderPage::OnInitDialog();
    CGlobalOptions* options = m_pWave->GetOptions();
    // Without options the page starts on wave type 3 and pallet type 1. A stored wave type other
    // than 3 selects type 5, and a stored pallet type other than 1 selects the other pallet.
    const bool wave3 = !options || options->GetWaveSolderWizardDefaultWaveType() == 3;
    const bool pallet1 = !options || options->GetWaveSolderWizardDefaultPalletType() == 1;
    CheckDlgButton(wave3 ? IDC_WAVE_TYPE3 : IDC_WAVE_TYPE5, 1);
    CheckDlgButton(pallet1 ? IDC_WAVE_PALLET1 : IDC_WAVE_PALLET_OTHER, 1);
    if (QWidget* area = GetDlgItem(IDC_WAVE_PICTURE_AREA)) {
        // The area keeps its place in the layout; only its rectangle is used.
        m_rcPicture = area->geometry();
        area->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    UpdateControls();
    return TRUE;
}

void CWaveSolderWizardSelectTypeDlg::paintEvent(QPaintEvent* event)
{
    CWaveSolderPage::paintEvent(event);
    // The geometry is read again at each paint, because the layout may have moved or resized the
    // area since the last one.
    if (QWidget* area = GetDlgItem(IDC_WAVE_PICTURE_AREA))
        m_rcPicture = area->geometry();
    const UINT picture = GetPalletBitmapId();
    if (picture == 0)
        return;
    QPainter painter(this);
    DrawWavePalletPicture(painter, m_rcPicture, picture);
}

// Takes the default probe count on each forward entry and only then updates the controls, since
// both the pallet choice and the picture depend on the count.
void CWaveSolderWizardSelectTypeDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate && forward) {
        if (CGlobalOptions* options = m_pWave->GetOptions())
            m_nDefaultProbes = options->GetDefaultNumberOfProbes();
        UpdateControls();
    }
}

// Brings the radios into line with the probe count and wave type, then asks for a repaint because
// the picture follows them.
void CWaveSolderWizardSelectTypeDlg::UpdateControls()
{
    const bool many = m_nDefaultProbes >= kWaveManyProbes;
    // From 7 probes on only pallet 1 is offered, so a choice of the other pallet, perhaps restored
    // from the options, is moved to pallet 1 before its radio is disabled.
    if (many && IsDlgButtonChecked(IDC_WAVE_PALLET_OTHER)) {
        CheckDlgButton(IDC_WAVE_PALLET_OTHER, 0);
        CheckDlgButton(IDC_WAVE_PALLET1, 1);
    }
    const bool wave3 = IsDlgButtonChecked(IDC_WAVE_TYPE3) != 0;
    // With wave type 5 both pallet radios are disabled but keep their check, so the earlier pallet
    // is still chosen when the user returns to type 3.
    EnableDlgItem(IDC_WAVE_PALLET1, wave3);
    EnableDlgItem(IDC_WAVE_PALLET_OTHER, wave3 && !many);
    update();
}

// Gives 0, meaning no picture, while the probe count is 0 or wave type 5 is chosen. With type 3, 6
// probes give the picture of the checked pallet, and 7 give the many-probe picture whichever
// pallet is checked.
UINT CWaveSolderWizardSelectTypeDlg::GetPalletBitmapId() const
{
    if (m_nDefaultProbes == 0 || !IsDlgButtonChecked(IDC_WAVE_TYPE3))
        return 0;
    if (m_nDefaultProbes >= kWaveManyProbes)
        return kWavePalletBitmapMany;
    return IsDlgButtonChecked(IDC_WAVE_PALLET1) ? kWavePalletBitmap1 : kWavePalletBitmap0;
}

// Works in the saving direction only; OnInitDialog sets the radios from the options.
void CWaveSolderWizardSelectTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const bool wave3 = IsDlgButtonChecked(IDC_WAVE_TYPE3) != 0;
    const bool pallet1 = IsDlgButtonChecked(IDC_WAVE_PALLET1) != 0;
    // The wizard takes 1 for type 3 and 0 for type 5, whereas the options below store the type
    // numbers 3 and 5 themselves.
    m_pWave->SetWaveType(wave3 ? 1 : 0);
    // The pallet flag changes only for wave type 3; with type 5 the wizard keeps the value it had.
    if (wave3)
        m_pWave->m_bPalletFlag = pallet1 ? 1 : 0;
    if (CGlobalOptions* options = m_pWave->GetOptions()) {
        options->SetWaveSolderWizardDefaultWaveType(wave3 ? 3 : 5);
        options->SetWaveSolderWizardDefaultPalletType(pallet1 ? 1 : 0);
    }
    m_bLastPage = 0;
}

// The download test comes first, so neither the wave type nor the product family affects that
// branch. For a run, wave type 3 and a family that skips probe selection share branch 1; what
// remains takes branch 0.
int CWaveSolderWizardSelectTypeDlg::GetNextChoice()
{
    if (m_pWave->m_bRunFlag == 0)
        return 2;
    if (IsDlgButtonChecked(IDC_WAVE_TYPE3) || m_pWave->GetFamily().skipsProbeSelection)
        return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CWaveSolderWizardSelectProbesDlg::CWaveSolderWizardSelectProbesDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_SELECT_PROBES, IDS_WAVE_PROBES_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    // The order of the ids is the order on the page. All become labels except the recording time,
    // which is a digital display of fixed size.
    for (int id : {IDC_WAVE_PROBE_PLACEHOLDER, IDC_WAVE_PROBE_SUMMARY, IDC_WAVE_RECORDING_TIME,
                   IDC_WAVE_RECORDING_UNIT, IDC_WAVE_INTERVAL_TEXT}) {
        if (id == IDC_WAVE_RECORDING_TIME) {
            m_pDisplay = new CDigitalLedStatic(this);
            m_pDisplay->setFixedSize(kWaveDisplayWidth, kWaveDisplayHeight);
            AddControl(m_pDisplay, id);
            layout->addWidget(m_pDisplay);
            continue;
        }
        auto* label = new QLabel(this);
        AddControl(label, id);
        layout->addWidget(label);
    }
    // The %s is a placeholder: OnInitDialog keeps this text as a template and ShowRecordingTime
    // fills it.
    SetDlgItemText(IDC_WAVE_INTERVAL_TEXT, CString("One sample every %s"));
    // The probe buttons take the placeholder's place when it is hidden.
    QWidget* placeholder = GetDlgItem(IDC_WAVE_PROBE_PLACEHOLDER);
    placeholder->setMinimumHeight(29);
    QSizePolicy policy = placeholder->sizePolicy();
    // Without this the layout would close the gap when the placeholder is hidden, and the labels
    // below would slide under the probe buttons.
    policy.setRetainSizeWhenHidden(true);
    placeholder->setSizePolicy(policy);
}

// Defined here, where CProbeProfile is a complete type, so that the profile the page holds can be
// deleted.
CWaveSolderWizardSelectProbesDlg::~CWaveSolderWizardSelectProbesDlg() = default;

BOOL CWaveSolderWizardSelectProbesDlg::OnInitDialog()
{
    CWaveSolderPage::OnInitDialog();
    m_pDisplay->SetBackgroundColour(RGB(0, 0, 0));
    // The first colour equals the background, so segments drawn in it do not show.
    m_pDisplay->SetSegmentColours(RGB(0, 0, 0), kDigitalLedLitColour);
    // Kept before ShowRecordingTime overwrites the label; a later showing would otherwise find the
    // finished sentence instead of the %s.
    m_strIntervalTemplate = GetDlgItemText(IDC_WAVE_INTERVAL_TEXT);
    return TRUE;
}

void CWaveSolderWizardSelectProbesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (CGlobalOptions* options = m_pWave->GetOptions())
        m_nLastLoggerType = options->GetLastLoggerType();
    if (activate && forward) {
        // The order matters: BuildButtons sets the profile and the probe counts from which
        // ShowRecordingTime works.
        BuildButtons();
        ShowRecordingTime();
    } else if (!activate && forward && m_pBank) {
        // A pressed, latched or disabled button leaves its probe out.
        CWaveSolderAnalysisParameters* parameters = m_pWave->m_pAnalysisParameters.get();
        // The flags are appended one by one, so the old list is reset first. With three buttons of
        // which the second is pressed, the parameters receive 1, 0, 1 in button order.
        parameters->ResetProbeInclusion(0, 0);
        for (int i = 0; i < m_pBank->GetButtonCount(); ++i)
            parameters->AddProbeInclusion(m_pBank->GetButton(i)->GetState() == CEnhancedButton::StateNormal ? 1 : 0);
    }
}

// Makes the probe buttons afresh from the connected logger's reset parameters. It also leaves
// m_pProfile, m_nProbeCount and m_nTemperatureProbeCount behind for ShowRecordingTime.
void CWaveSolderWizardSelectProbesDlg::BuildButtons()
{
    m_pProfile = std::make_unique<CProbeProfile>();
    CProbeProfile& profile = *m_pProfile;
    // Without comms or a logger the profile stays as constructed. The page holds a profile object
    // of its own, which ShowRecordingTime uses later.
    if (CLogger* logger = m_pWave->GetComms() ? m_pWave->GetComms()->GetLoggerObject() : nullptr)
        profile = *logger->GetResetParameters()->GetProbeProfile();
    m_nProbeCount = profile.GetProbeCount();
    m_nTemperatureProbeCount = 0;
    for (int i = 0; i < m_nProbeCount; ++i)
        m_nTemperatureProbeCount += profile.GetProbe(i)->GetMeasurementType() == 0 ? 1 : 0;
    // An empty profile is shown as 6 temperature probes, so the page still has buttons when no
    // logger has supplied any.
    if (m_nProbeCount == 0)
        m_nProbeCount = m_nTemperatureProbeCount = 6;
    m_nTemperatureProbeCount = std::min(m_nTemperatureProbeCount, kWaveMaxProbeButtons);

    // The page is built anew on each forward entry, so the bank of the previous visit goes first;
    // on the first visit the pointer is null and delete does nothing.
    delete m_pBank;
    m_pBank = new CProbeButtonBank(this);
    AddControl(m_pBank, IDC_WAVE_PROBE_BANK);
    // At least 1, because the button size below divides by it; a logger without temperature probes
    // would otherwise divide by zero.
    const int perRow = std::max(m_nTemperatureProbeCount, 1);
    m_pBank->SetRowCount(1);
    m_pBank->SetButtonsPerRow(perRow);

    QWidget* placeholder = GetDlgItem(IDC_WAVE_PROBE_PLACEHOLDER);
    const QRect place = placeholder ? placeholder->geometry() : QRect();
    // Shares the width to the right of the placeholder, less 2 pixels for each button, with 25 as
    // the upper limit. With 410 pixels, 20 buttons get 410 / 20 - 2 = 18 pixels, while 6 would get
    // 66 and are held to 25.
    m_nButtonSize = std::min(25, (width() - place.left()) / perRow - 2);

    // From 17 probes on the captions are bare numbers, as the buttons get narrow.
    const bool numbersOnly = profile.GetProbeCount() >= 17;
    const CString prefix = LoadWizardString(IDS_WAVE_PROBE_PREFIX);
    CProbeColors* colours = m_pWave->GetOptions() ? m_pWave->GetOptions()->GetProbeColors() : nullptr;
    const int probes = profile.GetProbeCount() > 0 ? profile.GetProbeCount() : m_nProbeCount;
    // Ends at the last probe or when there are as many buttons as counted temperature probes,
    // whichever comes first; the count was capped above.
    for (int i = 0; i < probes && m_pBank->GetButtonCount() < m_nTemperatureProbeCount; ++i) {
        if (profile.GetProbeCount() > 0 && profile.GetProbe(i)->GetMeasurementType() == 3)
            continue;
        CString caption;
        // The caption is the probe's own number and not the button's place: if probe 2 is passed
        // over, the buttons read 1 and 3.
        caption.Format("%d", i + 1);
        if (!numbersOnly)
            caption = prefix + caption;
        auto* button = new CProbeButton;
        button->SetPushOnPushOff(1);
        button->resize(m_nButtonSize, m_nButtonSize);
        button->SaveClientRect();
        button->SetCaption(caption);
        if (colours)
            button->SetTextColour(colours->GetProbeColour(i, -1));
        // The number stored with the button is one above its control id: the first button has the
        // id kWaveProbeButtonId and carries kWaveProbeButtonId + 1.
        button->SetUserData(new int(kWaveProbeButtonId + 1 + i));
        if (profile.GetProbeCount() > 0)
            button->SetMarkerType(profile.GetProbe(i)->GetMeasurementType());
        m_pBank->AddButton(button);
        AddControl(button, kWaveProbeButtonId + i);
    }
    if (placeholder)
        placeholder->hide();
    m_pBank->ArrangeButtons();
    // Uses the rectangle read before the placeholder was hidden. Six buttons of 25 pixels take 6 *
    // 29 = 174 pixels across. The height is asked for after ArrangeButtons has placed the buttons.
    m_pBank->setGeometry(place.left(), place.top(), perRow * (m_nButtonSize + 4), m_pBank->GetHeight());
    // Qt keeps a child created after its parent became visible hidden until it is shown.
    m_pBank->show();
}

// Works out the longest recording for the present logger, probe count and sample interval, and
// writes it with its explanations. Without a logger or temperature probes it returns early and the
// texts stay as they are.
void CWaveSolderWizardSelectProbesDlg::ShowRecordingTime()
{
    CLogger* logger = m_pWave->GetComms() ? m_pWave->GetComms()->GetLoggerObject() : nullptr;
    if (!logger || m_nTemperatureProbeCount == 0)
        return;
    // The interval depends on the logger type and the number of probes, so OnActivatePage
    // refreshes the type before this runs.
    const CMilliseconds interval(
        static_cast<__int64>(m_pWave->GetSampleInterval(m_nLastLoggerType, m_nTemperatureProbeCount)));
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, m_pProfile.get(), *logger->GetCapabilities()->GetAttributes(),
                                      m_nTemperatureProbeCount, interval, 1);
    m_nRecordingTime = duration.GetMilliseconds();
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    // From an hour on the display shows hours, minutes and seconds (never a
    // clock's AM or PM), below it the time in the user's format.
    const bool hours = m_nRecordingTime >= 3600000;
    // A recording of 5400000 ms (an hour and a half) takes the duration format, one of 3599000 ms
    // the user's time format.
    m_pDisplay->SetText(CString((hours ? units.FormatDurationEx(0, m_nRecordingTime, 0, true, true)
                                       : units.FormatTime(m_nRecordingTime))
                                    .c_str()));
    CString unitLine;
    // The unit line tests the same flag as the display, so the unit named is that of the format
    // shown.
    unitLine.Format(LoadWizardString(IDS_WAVE_RECORDING_UNIT).GetString(),
                    (hours ? units.GetSpeedTimeUnitText(3, true) : TimeUnitLabel(units)).c_str());
    SetDlgItemText(IDC_WAVE_RECORDING_UNIT, unitLine);
    // The interval as minutes and seconds with the decimals the logger type
    // samples in; the short unit caption goes with fewer than two.
    const int digits = LoggerIntervalFractionDigits(m_nLastLoggerType);
    CString summary;
    // The arguments are a number followed by two texts; the placeholders of the string must keep
    // that order and those types.
    summary.Format(LoadWizardString(IDS_WAVE_PROBE_SUMMARY).GetString(), m_nTemperatureProbeCount,
                   units.FormatDurationEx(1, interval, digits).c_str(),
                   units.GetSpeedTimeUnitText(2, digits < 2).c_str());
    SetDlgItemText(IDC_WAVE_PROBE_SUMMARY, summary);
    // Filled from the saved template and not from the label, so the text can be renewed on each
    // visit.
    SetDlgItemText(IDC_WAVE_INTERVAL_TEXT,
                   FillWizardFormat(m_strIntervalTemplate, {CString(units.FormatTime(interval.GetMilliseconds()).c_str())}));
}

// ---------------------------------------------------------------------------

namespace {

// The template texts of the hidden statics that feed the bullet list, in
// list order; 4741 stands in for the two key-probe lines built from strings.
struct SWaveBulletSource
{
    int id;
    const char* text;
};

// The constructor makes a label for each entry. The label 4741 holds a place in the layout, but
// CreateBulletList does not read its text.
constexpr SWaveBulletSource kWaveBulletSources[] = {
    {IDC_WAVE_BULLET_FIRST, "Place the probes on the pallet:"},
    {IDC_WAVE_BULLET_SECOND, "Fix each probe tip to the pallet's underside."},
    {4741, ""},
    {4742, "Lead the cables clear of the wave."},
    {4743, "Measure the distance between the probes."},
    {4744, "Type the distance below and press Next."},
};

// The positioning picture: bitmap 3059 of the language pack where it has
// one; without it a plain drawing of a pallet over the solder wave, a probe
// cable leading to the tips on the pallet's underside.
class CWavePositionPicture : public CStaticBitmap
{
public:
    using CStaticBitmap::CStaticBitmap;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // A width above 0 means that a bitmap was loaded, and the base class draws it; the rest is
        // the substitute drawing.
        if (GetBitmapWidth() > 0) {
            CStaticBitmap::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QRect area = rect().adjusted(2, 2, -3, -3);
        if (area.width() < 8 || area.height() < 8)
            return;
        const int w = area.width();
        const int h = area.height();
        // The wave: a hump across the lower third.
        QPainterPath wave;
        wave.moveTo(area.left(), area.bottom());
        wave.lineTo(area.left(), area.top() + h * 5 / 6);
        // Two mirrored curves meet at the crest. Their control points lie level with their ends,
        // so the hump joins smoothly. At a height of 60 the wave's foot is 50 down and its crest
        // 36 down.
        wave.cubicTo(area.left() + w / 3, area.top() + h * 5 / 6, area.left() + w / 3, area.top() + h * 3 / 5,
                     area.left() + w / 2, area.top() + h * 3 / 5);
        wave.cubicTo(area.left() + w * 2 / 3, area.top() + h * 3 / 5, area.left() + w * 2 / 3,
                     area.top() + h * 5 / 6, area.right(), area.top() + h * 5 / 6);
        wave.lineTo(area.right(), area.bottom());
        wave.closeSubpath();
        painter.fillPath(wave, QColor(192, 192, 192));
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        painter.drawPath(wave);
        // The pallet just above the crest, and the probe tips under it.
        const QRect pallet(area.left() + w / 8, area.top() + h * 2 / 5, w * 3 / 4, std::max(h / 8, 3));
        painter.fillRect(pallet, QColor(160, 112, 64));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(pallet);
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        // Two pixels below the pallet: in the same example 32, between the underside and the crest
        // at 36.
        const int tipY = pallet.bottom() + 2;
        for (int i = 1; i <= 3; ++i) {
            // The three probes stand at a quarter, a half and three quarters of the pallet's
            // width; only the first gets the cable drawn to the upper left below.
            const int x = pallet.left() + pallet.width() * i / 4;
            painter.drawLine(x, pallet.top() - h / 5, x, tipY);
        }
        painter.drawLine(pallet.left() + pallet.width() / 4, pallet.top() - h / 5, area.left() + w / 16,
                         area.top() + 1);
    }
};

} // namespace

CWaveSolderWizardPositionProbesDlg::CWaveSolderWizardPositionProbesDlg(CWaveSolderWizardDlg* wizard)
    : CWaveSolderPage(IDD_WAVE_POSITION_PROBES, IDS_WAVE_POSITION_TITLE, wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto* picture = new CWavePositionPicture(this);
    picture->setMinimumHeight(60);
    AddControl(picture, IDC_WAVE_POSITION_PICTURE);
    layout->addWidget(picture);
    // These controls exist under their ids but are hidden and not put into the layout, so they
    // take no room.
    for (int id = IDC_WAVE_BULLET_STATIC_FIRST; id <= IDC_WAVE_BULLET_STATIC_LAST; ++id) {
        auto* bullet = new CBulletPointStaticControl(this);
        AddControl(bullet, id);
        bullet->hide();
    }
    for (const SWaveBulletSource& source : kWaveBulletSources) {
        auto* label = new QLabel(QString::fromLatin1(source.text), this);
        AddControl(label, source.id);
        layout->addWidget(label);
    }
    for (int id : {IDC_WAVE_KEY_PROBE_TEXT, IDC_WAVE_THIRD_PROBE_TEXT}) {
        auto* text = new QLabel(this);
        text->setWordWrap(true);
        AddControl(text, id);
        layout->addWidget(text);
    }
    // This text is a template that ShowKeyProbeTexts fills on the first forward entry.
    SetDlgItemText(IDC_WAVE_THIRD_PROBE_TEXT, CString("Probe %d goes where %s"));
    // An empty widget whose top edge tells CreateBulletList where the list must end, so it has to
    // follow the texts in the layout.
    auto* bottom = new QWidget(this);
    AddControl(bottom, IDC_WAVE_BULLET_LAST);
    layout->addWidget(bottom);
    AddWavePictureArea(this, layout, IDC_WAVE_PALLET_AREA, 120);
    auto* distance = new QHBoxLayout;
    auto* edit = new QLineEdit(this);
    AddControl(edit, IDC_WAVE_PROBE_DISTANCE);
    distance->addWidget(edit);
    auto* unit = new QLabel(this);
    AddControl(unit, IDC_WAVE_LENGTH_UNIT);
    distance->addWidget(unit);
    layout->addLayout(distance);
}

BOOL CWaveSolderWizardPositionProbesDlg::OnInitDialog()
{
    CWaveSolderPage::OnInitDialog();
    if (QWidget* area = GetDlgItem(IDC_WAVE_PALLET_AREA))
        area->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetDlgItemText(IDC_WAVE_LENGTH_UNIT, CString(CUnitsExchange::Formatter().GetLengthUnitText().c_str()));
    if (auto* picture = GetDlgItemAs<CStaticBitmap>(IDC_WAVE_POSITION_PICTURE))
        picture->SetBitmap(IDB_WAVE_POSITION_PROBES);
    for (int id = IDC_WAVE_BULLET_STATIC_FIRST; id <= IDC_WAVE_BULLET_STATIC_LAST; ++id)
        if (QWidget* bullet = GetDlgItem(id))
            bullet->hide();
    // The statics only carry texts for the bullet list; hidden, they keep
    // their places in the layout, so the list can span them.
    for (const SWaveBulletSource& source : kWaveBulletSources) {
        if (QWidget* label = GetDlgItem(source.id)) {
            QSizePolicy policy = label->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            label->setSizePolicy(policy);
            label->hide();
        }
    }
    return TRUE;
}

// Builds the visible list of seven lines over the places of the hidden statics. The sentence is
// the finished one about the first two key probes. Each call makes a new list, so OnActivatePage
// calls it once only.
void CWaveSolderWizardPositionProbesDlg::CreateBulletList(const CString& sentence)
{
    const auto number = [](int value) {
        CString text;
        text.Format("%d", value);
        return text;
    };
    CString keyLine = LoadWizardString(IDS_WAVE_PLACE_KEY_PROBES);
    // These strings use %1 as a marker replaced by text, not as a printf format, so the number or
    // sentence goes in with Replace.
    keyLine.Replace("%1", sentence.GetString());
    CString thirdLine = LoadWizardString(IDS_WAVE_PLACE_THIRD_PROBE);
    thirdLine.Replace("%1", number(m_nKeyProbes[2]).GetString());
    const CString texts[] = {GetDlgItemText(IDC_WAVE_BULLET_FIRST), GetDlgItemText(IDC_WAVE_BULLET_SECOND), keyLine,
                             thirdLine,                            GetDlgItemText(4742),                    GetDlgItemText(4743),
                             GetDlgItemText(4744)};

    m_pBullets = new CBulletPointList(this);
    AddControl(m_pBullets, kWaveBulletListId);
    const QWidget* first = GetDlgItem(IDC_WAVE_BULLET_FIRST);
    const QWidget* last = GetDlgItem(IDC_WAVE_BULLET_LAST);
    // Relies on the hidden statics still holding their places in the layout; otherwise the span
    // from the first of them to the bottom marker would collapse.
    const int left = first ? first->geometry().left() : 0;
    const int top = first ? first->geometry().top() - 2 : 0;
    const int bottom = last ? last->geometry().top() : height();
    // Leaves 10 pixels free on the right: a page 500 wide with the list at 10 gives 480. The lower
    // limit of 1 avoids an empty or negative rectangle before the page has its size.
    m_pBullets->setGeometry(left, top, std::max(width() - 10 - left, 1), std::max(bottom - top, 1));
    for (size_t i = 0; i < std::size(texts); ++i) {
        auto* item = new SBulletPointItem;
        // The heading line carries no bullet.
        item->kind = i == 0 ? 2 : 0;
        item->text = texts[i];
        m_pBullets->AddItem(item);
    }
    // The spacing values and all items are set before Layout is called, which places the lines.
    m_pBullets->m_bSpread = 1;
    m_pBullets->m_nRowGap = 8;
    m_pBullets->m_nBulletWindowSize = 22;
    m_pBullets->Layout();
    m_pBullets->show();
}

// Fills the two texts under the list. m_nKeyProbes and m_strKeySentence must be set first, as both
// texts are made from them.
void CWaveSolderWizardPositionProbesDlg::ShowKeyProbeTexts(bool pallet1)
{
    CString third;
    third.Format("%d", m_nKeyProbes[2]);
    // String 1397 names the third key probe and the sentence, then serves
    // as the format of the pallet's name and its default distance.
    CString place = LoadWizardString(IDS_WAVE_KEY_PROBE_PLACE);
    // The numbered markers go first, so that only the placeholders for the pallet's name and the
    // distance are left for FillWizardFormat.
    place.Replace("%1", third.GetString());
    place.Replace("%2", m_strKeySentence.GetString());
    const CUnitsFormatter& units = CUnitsExchange::Formatter();
    // The default of 195 or 240 mm is written in the user's length unit; a distance the user has
    // stored does not appear here.
    const std::string distance =
        units.FormatLength(pallet1 ? kWaveDefaultDistancePallet1 : kWaveDefaultDistanceOther) + " " +
        units.GetLengthUnitText();
    SetDlgItemText(IDC_WAVE_KEY_PROBE_TEXT,
                   FillWizardFormat(place, {LoadWizardString(pallet1 ? IDS_WAVE_PALLET1_TEXT : IDS_WAVE_PALLET_OTHER_TEXT),
                                            CString(distance.c_str())}));
    // Reads the label as the template and then overwrites it, so the placeholders are there for
    // one call only.
    SetDlgItemText(IDC_WAVE_THIRD_PROBE_TEXT,
                   FillWizardFormat(GetDlgItemText(IDC_WAVE_THIRD_PROBE_TEXT), {third, m_strKeySentence}));
}

void CWaveSolderWizardPositionProbesDlg::paintEvent(QPaintEvent* event)
{
    CWaveSolderPage::paintEvent(event);
    if (QWidget* area = GetDlgItem(IDC_WAVE_PALLET_AREA))
        m_rcPicture = area->geometry();
    // The picture id is set on the first forward entry; until then only the page itself is
    // painted.
    if (m_nPicture == 0)
        return;
    QPainter painter(this);
    DrawWavePalletPicture(painter, m_rcPicture, m_nPicture);
}

// Does the set-up on the first forward entry, when the pallet chosen earlier is known. Later
// entries only move the focus to the distance, since the list is already built and the label
// template used up.
void CWaveSolderWizardPositionProbesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    CGlobalOptions* options = m_pWave->GetOptions();
    const int probes = options ? options->GetDefaultNumberOfProbes() : 6;
    const bool pallet1 = m_pWave->m_bPalletFlag == 1;
    if (!m_bShown) {
        m_bShown = true;
        // More than 6 probes is the same limit as kWaveManyProbes: 6 probes show the picture of
        // the chosen pallet, 7 the many-probe one.
        m_nPicture = probes > 6 ? kWavePositionBitmapMany : pallet1 ? kWavePositionBitmap1 : kWavePositionBitmapOther;
        update();
        int first = 0;
        int second = 0;
        int third = 0;
        // The count is held to 12, the number of points in the many-probe picture. The results are
        // indices from 0, so each gets 1 added to become the number shown to the user.
        WaveSolderKeyProbes(m_pWave->m_bPalletFlag, std::min(probes, 12), first, second, third);
        m_nKeyProbes[0] = first + 1;
        m_nKeyProbes[1] = second + 1;
        m_nKeyProbes[2] = third + 1;
        CString sentence = LoadWizardString(probes < kWaveManyProbes ? IDS_WAVE_KEY_PROBES_FEW : IDS_WAVE_KEY_PROBES_MANY);
        CString second1;
        CString first1;
        second1.Format("%d", m_nKeyProbes[1]);
        first1.Format("%d", m_nKeyProbes[0]);
        // The markers are crossed: %1 takes the second key probe and %2 the first. If the indices
        // were 5 and 3, the numbers would be 6 and 4, and the sentence would name 4 at %1 and 6 at
        // %2.
        sentence.Replace("%1", second1.GetString());
        sentence.Replace("%2", first1.GetString());
        m_strKeySentence = sentence;
        CreateBulletList(sentence);
        ShowKeyProbeTexts(pallet1);

        int stored = 0;
        if (CGlobalDebugOptions* debug = m_pWave->GetDebugOptions())
            stored = pallet1 ? debug->GetWaveSolderProbeDistanceRQ7300() : debug->GetWaveSolderProbeDistance();
        // A stored 0 counts as no distance yet, and also applies when there are no debug options;
        // the pallet's default is then offered.
        if (stored == 0)
            stored = pallet1 ? kWaveDefaultDistancePallet1 : kWaveDefaultDistanceOther;
        m_dDistance = stored;
        // Writes the distance into the entry, so m_dDistance must be set before.
        UpdateData(FALSE);
    }
    if (QWidget* edit = GetDlgItem(IDC_WAVE_PROBE_DISTANCE))
        edit->setFocus();
}

// The distance passes through the exchange in both directions, with its limits given in
// millimetres; only the saving direction goes on to store it.
void CWaveSolderWizardPositionProbesDlg::DoDataExchange(CDataExchange* pDX)
{
    CUnitsExchange::DDX_Length(pDX, IDC_WAVE_PROBE_DISTANCE, m_dDistance);
    CUnitsExchange::DDV_Length(pDX, m_dDistance, CMillimeters(kWaveMinProbeDistance, kLengthMillimeters),
                               CMillimeters(kWaveMaxProbeDistance, kLengthMillimeters));
    if (!pDX->m_bSaveAndValidate)
        return;
    // Rounds to whole millimetres, as a distance typed in another unit may have a fraction: 195.4
    // is stored as 195 and 195.6 as 196.
    const int mm = static_cast<int>(m_dDistance + 0.5);
    if (CGlobalDebugOptions* debug = m_pWave->GetDebugOptions()) {
        // Each pallet has its own stored distance. The test must match the one in OnActivatePage,
        // or a distance would come back for the wrong pallet.
        if (m_pWave->m_bPalletFlag == 1)
            debug->SetWaveSolderProbeDistanceRQ7300(mm);
        else
            debug->SetWaveSolderProbeDistance(mm);
    }
}
