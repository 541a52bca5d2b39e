/*
 * Builds the wizard page on which probes are switched on or off before the board is modelled.
 * Entering the page forward makes a fresh row of buttons, numbered from the profile run or from
 * the default probe count in the options. The latches live only in the buttons until
 * IsPageComplete writes them into the product's probe map, where bit 0 of the interval mask holds
 * on or off. The same call then either finishes at once or builds the node model and maps the
 * probes to it. Leaving backwards undoes the product changes.
 */
#include "kalvix/prediction/ui/pcb_setup_wizard_probes_page.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/pcb_setup_wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr UINT IDC_PROBES_PLACEHOLDER = 5117;
constexpr UINT IDC_PROBES_HINT = 5123;
constexpr UINT IDC_PROBES_PLACE = 1792;
constexpr UINT IDS_PROBES_TITLE = 2762;
constexpr UINT IDS_PROBES_CAPTION_PREFIX = 433;
constexpr UINT IDS_PROBES_MODEL_FAILED = 1304;
constexpr UINT IDS_PROBES_EXISTING_HINT = 1385;
constexpr UINT IDS_PROBES_TEMPLATE_HINT = 2779;
constexpr UINT IDS_PROBES_PLACE_TEXT = 2780;
// The button count is held to this range whatever the profile or options say: 0 gives 2 buttons,
// 24 gives 20.
constexpr int kProbesFewest = 2;
constexpr int kProbesMost = 20;
// Captions carry the prefix up to 16 buttons; from 17 on they are the bare number.
constexpr int kProbesPrefixBelow = 17;
constexpr int kProbeButtonLargest = 25;
constexpr int kProbeButtonFirstId = 10000;
constexpr double kProbesResetSideMm = 100.0;

} // namespace

CPcbSetupWizardSelectProbesDlg::CPcbSetupWizardSelectProbesDlg(CPcbSetupWizardDlg* wizard)
    : CWizardDlgBase(IDD_PCB_SELECT_PROBES, wizard), m_pPcbWizard(wizard)
{
    m_nHelpId = IDD_PCB_SELECT_PROBES;
    resize(620, 420);
    auto* layout = new QVBoxLayout(this);
    m_pHint = new QLabel(LoadWizardText(IDS_PROBES_TEMPLATE_HINT), this);
    m_pHint->setWordWrap(true);
    // Kept because the label's text is replaced when an existing profile is used, and must come
    // back if the user returns without one.
    m_templateHint = m_pHint->text();
    m_pPlaceholder = new QWidget(this);
    m_pPlaceholder->setMinimumHeight(kProbeButtonLargest + 8);
    m_pPlaceProbes = new QCheckBox(LoadWizardText(IDS_PROBES_PLACE_TEXT), this);
    AddControl(m_pHint, static_cast<int>(IDC_PROBES_HINT));
    AddControl(m_pPlaceholder, static_cast<int>(IDC_PROBES_PLACEHOLDER));
    AddControl(m_pPlaceProbes, static_cast<int>(IDC_PROBES_PLACE));
    layout->addWidget(m_pHint);
    layout->addWidget(m_pPlaceholder);
    layout->addWidget(m_pPlaceProbes);
    layout->addStretch(1);
}

CPcbSetupWizardSelectProbesDlg::~CPcbSetupWizardSelectProbesDlg() = default;

CString CPcbSetupWizardSelectProbesDlg::GetPageTitle()
{
    return LoadWizardString(IDS_PROBES_TITLE);
}

// Choice 0 covers both cases in which IsPageComplete skips the node model, so the two conditions
// must stay the same. Otherwise an existing profile gives 2 and a new one 1.
int CPcbSetupWizardSelectProbesDlg::GetNextChoice()
{
    if (m_pPcbWizard->IsUsingIdf() || m_pPlaceProbes->isChecked())
        return 0;
    return m_pPcbWizard->IsUsingExistingProfile() ? 2 : 1;
}

void CPcbSetupWizardSelectProbesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate && forward) {
        const CVekfile* profile = m_pPcbWizard->IsUsingExistingProfile() ? m_pPcbWizard->GetProfileRun() : nullptr;
        m_pHint->setText(m_pPcbWizard->IsUsingExistingProfile() ? LoadWizardText(IDS_PROBES_EXISTING_HINT)
                                                                : m_templateHint);
        // Rebuilding discards earlier latches, so every forward entry starts from new buttons. The
        // profile may be null here even in existing-profile mode; the default count is then used.
        BuildProbeButtons(profile);
    } else if (!activate && !forward) {
        // Going back: every probe on again, no picture, the first size.
        if (CProduct* product = m_pPcbWizard->GetProduct()) {
            // Bit 0 is the one IsPageComplete clears for a latched button.
            for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
                product->GetProbeMapEntry(i)->SetIntervalMaskBit(0, 1);
            product->SetImage(nullptr);
            product->SetLength(CMillimeters(kProbesResetSideMm, kLengthMillimeters));
            product->SetWidth(CMillimeters(kProbesResetSideMm, kLengthMillimeters));
        }
    }
}

void CPcbSetupWizardSelectProbesDlg::BuildProbeButtons(const CVekfile* profile)
{
    CGlobalOptions* options = m_pPcbWizard->GetOptions();
    if (options == nullptr)
        return;
    const CProbeColors* colours = options->GetProbeColors();
    int count = profile != nullptr ? profile->GetProbeCount() : options->GetDefaultNumberOfProbes();
    // The lower limit also keeps the division by count below from dividing by zero.
    count = std::clamp(count, kProbesFewest, kProbesMost);
    delete m_pBank;
    m_pBank = new CButtonBank(this);
    AddControl(m_pBank, static_cast<int>(IDC_PROBES_PLACEHOLDER));
    m_pBank->SetButtonsPerRow(count);
    m_pBank->SetRowCount(1);
    m_pBank->SetSingleLatch(0);
    const int room = width() - m_pPlaceholder->x();
    // Buttons shrink to fit one row, less 2 pixels each: with 400 pixels of room, 20 buttons get
    // 400 / 20 - 2 = 18, while 10 would get 38 and are cut to 25.
    const int side = std::min(kProbeButtonLargest, room / count - 2);
    const CString prefix = count < kProbesPrefixBelow ? LoadWizardString(IDS_PROBES_CAPTION_PREFIX) : CString();
    for (int i = 0; i < count; ++i) {
        auto* button = new CProbeButton(this);
        button->setGeometry(0, 0, side, side);
        button->SaveClientRect();
        button->SetUserData(new int(kProbeButtonFirstId + i));
        // The position gives the number unless the profile has a result there. A result numbered 5
        // in second place shows 5 and takes colour index 4.
        int number = i + 1;
        if (profile != nullptr && profile->GetProbeResult(i) != nullptr) {
            number = profile->GetProbeResult(i)->GetProbeNumber();
            button->SetMarkerType(profile->GetProbeResult(i)->GetMeasurementType());
        }
        CString caption;
        caption.Format("%d", number);
        button->SetCaption(prefix + caption);
        if (colours != nullptr)
            button->SetTextColour(colours->GetProbeColour(number - 1, -1));
        if (i == 0) {
            // Probe 1 is a plain button, always on.
            button->SetPushOnPushOff(0);
            m_pBank->AddButton(button);
            // Index 0 exists only once the button has been added.
            m_pBank->EnableButton(0, FALSE);
        } else {
            button->SetPushOnPushOff(1);
            m_pBank->AddButton(button);
        }
    }
    m_pBank->SetLatchLimit(1);
    // The bank takes the placeholder's place in the page's layout, below
    // the instructions however many lines they take.
    m_pPlaceholder->hide();
    m_pBank->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The hidden placeholder stays in the layout as the anchor, so a rebuilt bank lands in the
    // same spot.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(column->indexOf(m_pPlaceholder) + 1, m_pBank, 0, Qt::AlignLeft);
    m_pBank->ArrangeButtons();
    m_pBank->show();
}

// Does more than check: each call writes the page's state into the product.
int CPcbSetupWizardSelectProbesDlg::IsPageComplete(BOOL)
{
    CProduct* product = m_pPcbWizard != nullptr ? m_pPcbWizard->GetProduct() : nullptr;
    if (product == nullptr)
        return 0;
    if (m_pBank != nullptr) {
        const CVekfile* profile = m_pPcbWizard->IsUsingExistingProfile() ? m_pPcbWizard->GetProfileRun() : nullptr;
        if (const CProduct* source = profile != nullptr ? profile->GetProduct() : nullptr) {
            // The profile run's board as it was measured.
            product->SetImage(source->GetImage() != nullptr ? CopyGlobalBlock(source->GetImage()) : nullptr);
            product->SetLength(source->GetLength());
            product->SetWidth(source->GetWidth());
            product->SetThickness(source->GetThickness());
            for (int i = 0; i < product->GetProbeMapEntryCount() && i < source->GetProbeMapEntryCount(); ++i)
                product->SetProbeMapEntry(i, *source->GetProbeMapEntry(i));
        }
        // Must follow the copying of whole map entries, which would overwrite these bits. Latched
        // means off: with four buttons and the third latched, the bits become 1, 1, 0, 1. Buttons
        // beyond the map's entries are ignored.
        for (int i = 0; i < m_pBank->GetButtonCount() && i < product->GetProbeMapEntryCount(); ++i)
            product->GetProbeMapEntry(i)->SetIntervalMaskBit(
                0, m_pBank->GetButton(i)->GetState() != CEnhancedButton::StateLatched ? 1 : 0);
    }
    if (m_pPcbWizard->IsUsingIdf() || m_pPlaceProbes->isChecked())
        return 1;
    // Uses the dimensions now in the product, so it comes after the profile's sizes are copied. A
    // failure keeps the user on the page.
    if (!m_pPcbWizard->BuildNodeModelFromDimensions()) {
        AfxMessageBox(LoadWizardString(IDS_PROBES_MODEL_FAILED), MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (CNodedPcb* board = m_pPcbWizard->GetNodedPcb())
        board->MapProbesToNodes(-1);
    // The process file is attached only when the run could be prepared; the page completes either
    // way.
    if (m_pPcbWizard->PrepareVekfile())
        m_pPcbWizard->AttachProcessFile();
    return 1;
}
