/*
 * Edits the operator-mode settings through the page's controls and a few members that hold what no
 * control can: the full process file path, the reset parameters and m_dibUsed. OnInitDialog loads
 * both from the settings, clicks run ApplyRules to enable what the current choices allow, and the
 * two set-up buttons change the members only after their prompt succeeds. OnOK copies everything
 * back, leaving the stored fixed values alone where the operator is to be asked. The technician
 * password is asked for and written by the sheet, not held here.
 */
#include "kalvix/options/ui/operator_mode_technician_page.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace operator_mode_technician_page {

using P = CGlobalOptionsOperatorModeTechnician;

QString OperatorModeText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

COperatorModeWizardOptions* OperatorModeSettings(CGlobalOptions* options)
{
    return options != nullptr ? options->GetOperatorModeWizardOptions() : nullptr;
}

// The controls that follow the operator-mode switch, and those that also
// need the process-file feature.
constexpr int kFollowEnable[] = {P::IDC_ASK_RESET,    P::IDC_FIXED_RESET,     P::IDC_RESET_LABEL,
                                 P::IDC_SET_UP_RESET, P::IDC_ASK_RESULTS,     P::IDC_FIXED_RESULTS,
                                 P::IDC_RESULTS_LABEL, P::IDC_RESULTS_PREFIX, P::IDC_PREFIX_LABEL,
                                 P::IDC_DISABLE_VIEWING, P::IDC_DISABLE_PRINTING, P::IDC_ALWAYS_PRINT,
                                 P::IDC_PRINT_TO_PDF};
constexpr int kFollowProcessFeature[] = {P::IDC_ASK_PROCESS, P::IDC_FIXED_PROCESS, P::IDC_PROCESS_PATH,
                                         P::IDC_CHOOSE_PROCESS, P::IDC_THIRD_PROCESS};

} // namespace operator_mode_technician_page

using namespace operator_mode_technician_page;

CGlobalOptionsOperatorModeTechnician::CGlobalOptionsOperatorModeTechnician()
    : COptionsPage(IDD, 39111), m_resetParameters(std::make_unique<CResetParameters>())
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    auto box = [&](int id, UINT text) {
        layout->addWidget(AddControl(new QCheckBox(OperatorModeText(text)), id), row++, 0, 1, 3);
    };
    auto radios = [&](std::initializer_list<std::pair<int, UINT>> buttons) {
        // Each set needs its own group. All the radio buttons share this page as parent, and Qt
        // would otherwise treat them as one exclusive set, allowing a single choice among the
        // seven.
        auto* group = new QButtonGroup(this);
        for (auto [id, text] : buttons) {
            auto* radio = new QRadioButton(OperatorModeText(text));
            group->addButton(radio);
            layout->addWidget(AddControl(radio, id), row++, 0, 1, 2);
        }
    };
    box(IDC_ENABLE, 39192);
    box(IDC_PASSWORD_PROTECT, 39193);
    layout->addWidget(AddControl(new QPushButton(OperatorModeText(39190)), IDC_TECHNICIAN_PASSWORD), row++, 0);
    layout->addWidget(AddControl(new QLabel(OperatorModeText(39194)), IDC_RESET_LABEL), row++, 0, 1, 3);
    radios({{IDC_ASK_RESET, 39195}, {IDC_FIXED_RESET, 39196}});
    // The radio buttons have already moved row on, so row - 1 is the line of the fixed choice:
    // they take rows 4 and 5, row becomes 6, and this button goes to row 5 in the column they
    // leave free.
    layout->addWidget(AddControl(new QPushButton(OperatorModeText(39197)), IDC_SET_UP_RESET), row - 1, 2);
    radios({{IDC_ASK_PROCESS, 39198}, {IDC_FIXED_PROCESS, 39199}, {IDC_THIRD_PROCESS, 39114}});
    auto* path = new QPushButton;
    path->setStyleSheet(QStringLiteral("text-align: left;"));
    // Here row isn't advanced, so the browse button that follows lands on the same line as the
    // path.
    layout->addWidget(AddControl(path, IDC_PROCESS_PATH), row, 0, 1, 2);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("...")), IDC_CHOOSE_PROCESS), row++, 2);
    layout->addWidget(AddControl(new QLabel(OperatorModeText(39115)), IDC_RESULTS_LABEL), row++, 0, 1, 3);
    radios({{IDC_ASK_RESULTS, 39116}, {IDC_FIXED_RESULTS, 39117}});
    layout->addWidget(AddControl(new QLabel(OperatorModeText(39169)), IDC_PREFIX_LABEL), row, 0);
    auto* prefix = new QLineEdit;
    prefix->setMaxLength(kMaxPrefixLength);
    layout->addWidget(AddControl(prefix, IDC_RESULTS_PREFIX), row++, 1, 1, 2);
    box(IDC_DISABLE_VIEWING, 39185);
    box(IDC_DISABLE_PRINTING, 39186);
    box(IDC_ALWAYS_PRINT, 39187);
    box(IDC_PRINT_TO_PDF, 39188);
    layout->setRowStretch(row, 1);
    // The clicked signal comes from the user and not from setChecked, so the Check calls in
    // ApplyRules don't start it again. The print-to-PDF box is left out because no rule depends on
    // it.
    for (int id : {IDC_ENABLE, IDC_PASSWORD_PROTECT, IDC_ASK_RESET, IDC_FIXED_RESET, IDC_ASK_PROCESS, IDC_FIXED_PROCESS,
                   IDC_THIRD_PROCESS, IDC_ASK_RESULTS, IDC_DISABLE_PRINTING, IDC_DISABLE_VIEWING, IDC_ALWAYS_PRINT})
        connect(GetDlgItemAs<QAbstractButton>(id), &QAbstractButton::clicked, this, [this] { ApplyRules(); });
    // Choosing the fixed name also puts m_prefix back into the field, replacing its text with the
    // one from loading or from the last data exchange.
    connect(GetDlgItemAs<QAbstractButton>(IDC_FIXED_RESULTS), &QAbstractButton::clicked, this, [this] {
        kalvix::ui::SetControlText(GetDlgItem(IDC_RESULTS_PREFIX), m_prefix);
        ApplyRules();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_SET_UP_RESET), &QPushButton::clicked, this, [this] { OnSetUpResetParameters(); });
    connect(GetDlgItemAs<QPushButton>(IDC_CHOOSE_PROCESS), &QPushButton::clicked, this, [this] { OnChooseProcessFile(); });
    connect(GetDlgItemAs<QPushButton>(IDC_TECHNICIAN_PASSWORD), &QPushButton::clicked, this, [this] {
        if (CGlobalOptionsPropertySheet* sheet = GetOptionsSheet())
            sheet->AskTechnicianPassword(this);
    });
}

CGlobalOptionsOperatorModeTechnician::~CGlobalOptionsOperatorModeTechnician() = default;

bool CGlobalOptionsOperatorModeTechnician::Checked(int id) const
{
    return GetDlgItemAs<QAbstractButton>(id)->isChecked();
}

void CGlobalOptionsOperatorModeTechnician::Check(int id, bool on) { GetDlgItemAs<QAbstractButton>(id)->setChecked(on); }

BOOL CGlobalOptionsOperatorModeTechnician::OnInitDialog()
{
    COperatorModeWizardOptions* settings = OperatorModeSettings(GetGlobalOptions());
    if (settings == nullptr)
        return FALSE;
    Check(IDC_PASSWORD_PROTECT, settings->m_passwordProtect != 0);
    // Here and for the results file, nonzero means that the operator is asked. The process file
    // setting below is numbered differently, with 0 for asking.
    Check(settings->m_promptResetParameters ? IDC_ASK_RESET : IDC_FIXED_RESET, true);
    m_processFile = CString(settings->m_processFileName.c_str());
    ShowProcessFile();
    // The position in this array is the stored value: 0 asks, 1 uses the fixed file and 2 is the
    // third choice. A value outside 0 to 2, such as 5, falls back to asking.
    const int process[] = {IDC_ASK_PROCESS, IDC_FIXED_PROCESS, IDC_THIRD_PROCESS};
    Check(process[settings->m_promptProcessFile >= 0 && settings->m_promptProcessFile <= 2 ? settings->m_promptProcessFile
                                                                                            : 0],
          true);
    m_prefix = CString(settings->m_resultsPrefix.c_str());
    kalvix::ui::SetControlText(GetDlgItem(IDC_RESULTS_PREFIX), m_prefix);
    Check(settings->m_promptResultsFile ? IDC_ASK_RESULTS : IDC_FIXED_RESULTS, true);
    Check(IDC_DISABLE_VIEWING, settings->m_disableViewingOfResults != 0);
    Check(IDC_DISABLE_PRINTING, settings->m_disablePrinting != 0);
    // Always print counts only while printing is disabled. Stored values of 0 for disabled and 1
    // for always print therefore show an unchecked box.
    Check(IDC_ALWAYS_PRINT, settings->m_disablePrinting != 0 && settings->m_alwaysPrint != 0);
    Check(IDC_PRINT_TO_PDF, settings->m_printToPdf != 0);
    Check(IDC_ENABLE, settings->m_enableOperatorMode != 0);
    // The values are copied, not the pointer, so that changes made on the page don't reach the
    // settings before OnOK.
    if (settings->GetResetParameters() != nullptr)
        *m_resetParameters = *settings->GetResetParameters();
    m_dibUsed = settings->m_dibUsed;
    // The rules read the check marks, so they can run only after all of them are set.
    ApplyRules();
    return TRUE;
}

// The label shows the path fitted to its width, and the tooltip carries it in full. The tooltip is
// registered on the first call and afterwards only gets new text.
void CGlobalOptionsOperatorModeTechnician::ShowProcessFile()
{
    QWidget* label = GetDlgItem(IDC_PROCESS_PATH);
    kalvix::ui::SetControlText(label, FitPathToWindow(m_processFile, label));
    if (GetToolTipCount() == 0) {
        CreateToolTip();
        AddToolTip(label, "", 0);
    }
    UpdateToolTip(label, m_processFile, 0);
}

// Works from broad to narrow: the operator-mode switch and the process-file feature first enable
// or disable whole groups, then single choices disable the controls they make pointless. The later
// steps only disable, so they must follow the group loops, which would otherwise enable those
// controls again.
void CGlobalOptionsOperatorModeTechnician::ApplyRules()
{
    // On a read-only page the rules would enable controls that EnableControls has just disabled.
    if (!m_editable)
        return;
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    const bool on = Checked(IDC_ENABLE);
    // Without a sheet the feature counts as shown.
    const bool processFeature = sheet == nullptr || sheet->IsFeatureShown(kFeatureProcessFiles);
    GetDlgItem(IDC_ENABLE)->setEnabled(true);
    GetDlgItem(IDC_PASSWORD_PROTECT)->setEnabled(on);
    GetDlgItem(IDC_TECHNICIAN_PASSWORD)->setEnabled(on && Checked(IDC_PASSWORD_PROTECT));
    for (int id : kFollowEnable)
        GetDlgItem(id)->setEnabled(on);
    for (int id : kFollowProcessFeature)
        GetDlgItem(id)->setEnabled(on && processFeature);
    // This clears the mark itself and runs even with operator mode off. Checking the
    // disable-printing box again doesn't bring the mark back.
    if (!Checked(IDC_DISABLE_PRINTING))
        Check(IDC_ALWAYS_PRINT, false);
    if (!on)
        return;
    if (Checked(IDC_ASK_RESET))
        GetDlgItem(IDC_SET_UP_RESET)->setEnabled(false);
    if (Checked(IDC_ASK_PROCESS) || Checked(IDC_THIRD_PROCESS))
        GetDlgItem(IDC_CHOOSE_PROCESS)->setEnabled(false);
    if (Checked(IDC_ASK_RESULTS))
        GetDlgItem(IDC_RESULTS_PREFIX)->setEnabled(false);
    if (!Checked(IDC_DISABLE_PRINTING))
        GetDlgItem(IDC_ALWAYS_PRINT)->setEnabled(false);
}

void CGlobalOptionsOperatorModeTechnician::EnableControls(bool editable)
{
    // Must be set before ApplyRules, which returns at once while it is false.
    m_editable = editable;
    if (editable) {
        ApplyRules();
        return;
    }
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(false);
}

void CGlobalOptionsOperatorModeTechnician::OnSetUpResetParameters()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    CGlobalOptions* options = GetGlobalOptions();
    if (sheet == nullptr || options == nullptr || !sheet->GetHooks().runOperatorResetScreen)
        return;
    const int type = OperatorResetScreenLoggerType(options->GetLastLoggerType());
    // The screen works on copies, and both are taken over together only on IDOK, so cancelling
    // leaves the page as it was.
    CResetParameters copy = *m_resetParameters;
    int dibUsed = m_dibUsed;
    if (sheet->GetHooks().runOperatorResetScreen(OperatorResetScreenTemplate(type), copy, type, dibUsed, this) != IDOK)
        return;
    *m_resetParameters = copy;
    m_dibUsed = dibUsed;
}

void CGlobalOptionsOperatorModeTechnician::OnChooseProcessFile()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr)
        return;
    CString path;
    if (!PromptProcessFileName(path, options, this))
        return;
    // The file is loaded only to prove that it can be; the object is then dropped and the page
    // keeps just the path. If loading fails, the path chosen before stays.
    CProcessFile loaded;
    if (!LoadProcessFile(&loaded, path, 1, 0))
        return;
    m_processFile = path;
    ShowProcessFile();
}

void CGlobalOptionsOperatorModeTechnician::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_RESULTS_PREFIX, m_prefix);
    DDV_MaxChars(pDX, m_prefix, kMaxPrefixLength);
    // A fixed process file needs a path, but this is demanded only when saving and only from a
    // user who may edit. A read-only user couldn't supply one and would be held up by the message.
    if (pDX->m_bSaveAndValidate && CanEditOptions() && Checked(IDC_FIXED_PROCESS) && m_processFile.IsEmpty()) {
        // As in MFC, the control is named before Fail ends the exchange, so that the focus can go
        // to the browse button.
        pDX->PrepareCtrl(IDC_CHOOSE_PROCESS);
        AfxMessageBox(IDS_NO_PROCESS_FILE, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void CGlobalOptionsOperatorModeTechnician::OnOK()
{
    COperatorModeWizardOptions* settings = OperatorModeSettings(GetGlobalOptions());
    if (settings == nullptr || !IsBuilt())
        return;
    // Brings the typed prefix into m_prefix, which is stored further down.
    UpdateData(TRUE);
    settings->m_enableOperatorMode = Checked(IDC_ENABLE) ? 1 : 0;
    settings->m_passwordProtect = Checked(IDC_PASSWORD_PROTECT) ? 1 : 0;
    if (CGlobalOptionsPropertySheet* sheet = GetOptionsSheet())
        sheet->WriteTechnicianPassword();
    // When the operator is asked, the stored fixed parameters and m_dibUsed are left as they are,
    // so a later return to the fixed choice finds the earlier values.
    if (Checked(IDC_ASK_RESET)) {
        settings->m_promptResetParameters = 1;
    } else {
        settings->m_promptResetParameters = 0;
        if (settings->GetResetParameters() != nullptr)
            *settings->GetResetParameters() = *m_resetParameters;
        settings->m_dibUsed = m_dibUsed;
    }
    if (Checked(IDC_ASK_PROCESS)) {
        settings->m_promptProcessFile = 0;
    } else if (Checked(IDC_FIXED_PROCESS)) {
        settings->m_promptProcessFile = 1;
        // Only the fixed choice writes the file name; the other two leave the stored one in place.
        settings->m_processFileName = m_processFile.GetString();
    } else if (Checked(IDC_THIRD_PROCESS)) {
        settings->m_promptProcessFile = 2;
    }
    if (Checked(IDC_ASK_RESULTS)) {
        settings->m_promptResultsFile = 1;
    } else {
        settings->m_promptResultsFile = 0;
        settings->m_resultsPrefix = m_prefix.GetString();
    }
    settings->m_alwaysPrint = Checked(IDC_ALWAYS_PRINT) ? 1 : 0;
    settings->m_disablePrinting = Checked(IDC_DISABLE_PRINTING) ? 1 : 0;
    settings->m_disableViewingOfResults = Checked(IDC_DISABLE_VIEWING) ? 1 : 0;
    settings->m_printToPdf = Checked(IDC_PRINT_TO_PDF) ? 1 : 0;
}
