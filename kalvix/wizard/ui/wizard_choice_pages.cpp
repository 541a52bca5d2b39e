/*
 * Asks the user simple questions and turns each answer into a wizard step. The probe count page
 * starts from the program options, tracks the count as it is typed and, when left forward, passes
 * the answer to the wizard's fields and back to the options. The save and print pages are pairs of
 * large buttons that post a wizard command themselves, which is why both hide the Next button.
 * Printing goes through a replaceable function pointer shared by all print pages.
 */
#include "kalvix/wizard/ui/wizard_choice_pages.h"

#include "kalvix/comms/ui/download_wizard.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/command.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Never null: it starts with the default and SetPrintAction swaps null for that default, so
// OnChoice can call it unchecked.
void (*g_printAction)() = &PrintCurrentVekfileDirect;

// The page becomes the button's Qt parent and so deletes it; the caller still has to put the
// button into a layout and connect it.
QPushButton* AddChoiceButton(CDialog* page, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), page);
    page->AddControl(button, id);
    button->setMinimumHeight(40);
    return button;
}

} // namespace

// --- Probe count ---

CWizardSelectNoOfProbesMultipleLoggerReset::CWizardSelectNoOfProbesMultipleLoggerReset(CWizard* wizard)
    : CWizardDlgBase(IDD_WIZARD_PROBE_COUNT, wizard)
{
    auto* layout = new QVBoxLayout(this);
    m_pSingle = new QRadioButton(QStringLiteral("One logger"), this);
    m_pMultiple = new QRadioButton(QStringLiteral("Several loggers for one run"), this);
    m_pCount = new QLineEdit(this);
    AddControl(m_pSingle, IDC_SINGLE_LOGGER);
    AddControl(m_pMultiple, IDC_MULTIPLE_LOGGERS);
    AddControl(m_pCount, IDC_PROBE_COUNT_EDIT);
    layout->addWidget(m_pSingle);
    layout->addWidget(m_pMultiple);
    layout->addWidget(m_pCount);
    layout->addStretch();
    // textChanged also fires when the program sets the text, hence the m_bFilling guard; clicked
    // on the radio buttons comes from user action, not from setChecked.
    connect(m_pCount, &QLineEdit::textChanged, this, [this] { OnProbeCountChanged(); });
    connect(m_pSingle, &QRadioButton::clicked, this, [this] { UpdateEditState(); });
    connect(m_pMultiple, &QRadioButton::clicked, this, [this] { UpdateEditState(); });
}

CString CWizardSelectNoOfProbesMultipleLoggerReset::GetPageTitle()
{
    return LoadWizardString(409);
}

BOOL CWizardSelectNoOfProbesMultipleLoggerReset::OnInitDialog()
{
    CGlobalOptions* options = GetProgramOptions();
    if (!options)
        return FALSE;
    // The stored values are loaded before the base initialisation, so that a fill of the controls
    // during that call already finds them.
    m_nProbeTotal = options->GetNumberOfMultipleLoggerProbesForResetWizard();
    m_bMultiple = options->GetLastResetWasMultipleLoggerReset() ? 1 : 0;
    CWizardDlgBase::OnInitDialog();
    (m_bMultiple ? m_pMultiple : m_pSingle)->setFocus();
    UpdateEditState();
    // By MFC convention FALSE says that the focus has already been set, here to the radio button
    // of the last used mode.
    return FALSE;
}

// Saving reads only the radio choice, because OnProbeCountChanged has already put the typed count
// into m_nProbeTotal.
void CWizardSelectNoOfProbesMultipleLoggerReset::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        m_bMultiple = m_pMultiple->isChecked() ? 1 : 0;
        return;
    }
    // Filling: the edit's text follows the total without reading it back.
    m_bFilling = true;
    m_pMultiple->setChecked(m_bMultiple != 0);
    m_pSingle->setChecked(m_bMultiple == 0);
    m_pCount->setText(QString::number(m_nProbeTotal));
    m_bFilling = false;
}

// Accepts whole numbers from 1 to 100, with surrounding blanks removed: " 12 " gives 12. An empty
// field, letters, 0 or 101 leave the last accepted total in place.
void CWizardSelectNoOfProbesMultipleLoggerReset::OnProbeCountChanged()
{
    if (m_bFilling)
        return;
    bool ok = false;
    const int value = m_pCount->text().trimmed().toInt(&ok);
    if (ok && value >= 1 && value <= 100)
        m_nProbeTotal = value;
}

void CWizardSelectNoOfProbesMultipleLoggerReset::UpdateEditState()
{
    m_pCount->setEnabled(!m_pSingle->isChecked());
}

// Nothing is handed over when the user goes back. Without program options the page neither fills
// its controls nor reports a choice.
void CWizardSelectNoOfProbesMultipleLoggerReset::OnActivatePage(BOOL activate, BOOL forward)
{
    CGlobalOptions* options = GetProgramOptions();
    if (!options || !forward)
        return;
    if (activate) {
        UpdateData(FALSE);
        // Has to come before setFocus: Qt ignores a focus request on a disabled widget, so the
        // edit must be enabled first when several loggers are chosen.
        UpdateEditState();
        m_pCount->setFocus();
        return;
    }
    const int multiple = m_pMultiple->isChecked() ? 1 : 0;
    if (m_pMultipleLoggers)
        *m_pMultipleLoggers = multiple;
    // The total is passed on and remembered only for several loggers. A single-logger reset leaves
    // the remembered total alone, so it is offered again later; the mode itself is stored either
    // way.
    if (multiple && m_pRequiredProbeTotal) {
        *m_pRequiredProbeTotal = m_nProbeTotal;
        options->SetNumberOfMultipleLoggerProbesForResetWizard(m_nProbeTotal);
    }
    options->SetLastResetWasMultipleLoggerReset(multiple);
}

// --- Save choice ---

CWizardSelectSaveVekfileDlg::CWizardSelectSaveVekfileDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_WIZARD_SELECT_SAVE_RUN, wizard)
{
    auto* layout = new QVBoxLayout(this);
    QPushButton* save = AddChoiceButton(this, IDC_CHOICE_YES, "Save the run under a name of your choice");
    QPushButton* skip = AddChoiceButton(this, IDC_CHOICE_NO, "Do not save the run now");
    layout->addWidget(save);
    layout->addWidget(skip);
    layout->addStretch();
    // The page acts as two large buttons: each makes its choice and goes on.
    connect(save, &QPushButton::clicked, this, [this] {
        // Set before posting, so that the answer is ready when the wizard asks GetNextChoice: 1
        // leads to successor 0, while the other button's 0 leads to successor 1.
        m_nSaveChoice = 1;
        PostNext();
    });
    connect(skip, &QPushButton::clicked, this, [this] {
        m_nSaveChoice = 0;
        PostNext();
    });
}

CString CWizardSelectSaveVekfileDlg::GetPageTitle()
{
    return LoadWizardString(100);
}

// --- Print choice ---

CWizardSelectPrintVekfileDlg::CWizardSelectPrintVekfileDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_WIZARD_SELECT_PRINT_RUN, wizard)
{
    auto* layout = new QVBoxLayout(this);
    QPushButton* print = AddChoiceButton(this, IDC_CHOICE_YES, "Print the run");
    QPushButton* finish = AddChoiceButton(this, IDC_CHOICE_NO, "Finish without printing");
    layout->addWidget(print);
    layout->addWidget(finish);
    layout->addStretch();
    connect(print, &QPushButton::clicked, this, [this] { OnChoice(true); });
    connect(finish, &QPushButton::clicked, this, [this] { OnChoice(false); });
}

CString CWizardSelectPrintVekfileDlg::GetPageTitle()
{
    std::string text;
    // Looks the title up directly so that a missing string gives a fixed title instead of an empty
    // one.
    if (CStringTable::Instance().Lookup(132, text))
        return CString(text);
    return CString("Select Print Vekfile");
}

// Passing null restores the default action. The setting is global and stays in force for pages
// created later.
void CWizardSelectPrintVekfileDlg::SetPrintAction(void (*action)())
{
    g_printAction = action ? action : &PrintCurrentVekfileDirect;
}

// The print action runs to its return before the close command is queued. Both buttons end in
// PostClose(0), which leaves the wizard's m_bClosing flag untouched.
void CWizardSelectPrintVekfileDlg::OnChoice(bool print)
{
    if (print)
        g_printAction();
    PostClose(0);
}
