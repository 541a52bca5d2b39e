/*
 * Builds the general page of the options sheet and carries its values between the controls and the
 * global options. OnInitDialog picks the grid rows, copies the stored settings into members and
 * shows them. Changes then wait in the grid, the members and the sheet until OnOK writes them
 * back; the feature row is also applied by OnKillActive. The options password and the lock belong
 * to the sheet, so UpdateLockDisplay asks it whether the page may be edited and passes the answer
 * to EnableControls. Entry i of m_rows belongs to grid row i + 1, and filling, searching and
 * saving all rely on that.
 */
#include "kalvix/options/ui/general_options_page.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace general_options_page {

constexpr UINT IDS_GENERAL_GRID_HEADER = 5511;
constexpr UINT IDS_OPTIONS_LOCKED = 2080;
constexpr UINT IDS_OPTIONS_NO_PASSWORD = 2083;
// The OPC UA server's address: its label, how to choose another port, and
// the refusal of an address that is none.
constexpr UINT IDS_OPCUA_ADDRESS = 61731;
constexpr UINT IDS_OPCUA_ADDRESS_HINT = 61732;
constexpr UINT IDS_OPCUA_ADDRESS_INVALID = 61733;
// The prompt kinds of the password dialogs.
constexpr int kOptionsPasswordPrompt = 4;
constexpr int kRealTimePasswordPrompt = 5;
constexpr int kFurnacePasswordPrompt = 7;

// The hidden check boxes that lend their texts to grid rows (1792 gives
// none), with the string of each text.
struct SGeneralLabelBox
{
    // The id that a grid row names in its labelControl; BuildGrid fetches the box with it and
    // reads the text back.
    int control;
    UINT text;
};
const SGeneralLabelBox kGeneralLabelBoxes[] = {
    {1795, 39120}, {1829, 39121}, {3627, 39122}, {2989, 39123}, {1822, 39124}, {4731, 39125},
    {4780, 39126}, {4789, 39127}, {5083, 39128}, {5382, 39129}, {101, 39130},  {5413, 39131},
    {1565, 39132}, {5383, 39133}, {1796, 39134}, {1797, 39135}, {5486, 39136}, {1792, 39137},
};

QString GeneralText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

} // namespace general_options_page

using namespace general_options_page;

// Places the fixed controls and leaves row 5 of the layout free, where OnInitDialog puts the
// last-logger line if the options ask for it.
CGlobalOptionsGeneralDlg::CGlobalOptionsGeneralDlg() : COptionsPage(IDD, 39106)
{
    auto* layout = new QGridLayout(this);
    m_pGrid = new CGXGrid(this);
    layout->addWidget(AddControl(m_pGrid, IDC_GRID), 0, 0, 1, 2);
    auto* askOnClose = new QCheckBox(GeneralText(39138));
    layout->addWidget(AddControl(askOnClose, IDC_ASK_ON_CLOSE), 1, 0);
    auto* setRealTime = new QPushButton(GeneralText(39139));
    layout->addWidget(AddControl(setRealTime, IDC_SET_RT_PASSWORD), 1, 1);
    auto* furnace = new QCheckBox(GeneralText(39140));
    layout->addWidget(AddControl(furnace, IDC_FURNACE_PASSWORD_ON), 2, 0);
    auto* setFurnace = new QPushButton(GeneralText(39139));
    layout->addWidget(AddControl(setFurnace, IDC_SET_FURNACE_PASSWORD), 2, 1);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(AddControl(line, IDC_SEPARATOR), 3, 0, 1, 2);
    auto* password = new QPushButton(GeneralText(39141));
    layout->addWidget(AddControl(password, IDC_OPTIONS_PASSWORD), 4, 0);
    layout->addWidget(AddControl(new QLabel, IDC_LOCK_STATUS), 4, 1);
    layout->addWidget(AddControl(new QLabel(GeneralText(IDS_OPCUA_ADDRESS)), IDC_OPCUA_ADDRESS_LABEL), 6, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_OPCUA_ADDRESS), 6, 1);
    auto* hint = new QLabel(GeneralText(IDS_OPCUA_ADDRESS_HINT));
    hint->setWordWrap(true);
    layout->addWidget(AddControl(hint, IDC_OPCUA_ADDRESS_HINT), 7, 0, 1, 2);
    // These boxes sit in no layout cell and take no room. They still go through AddControl,
    // because BuildGrid finds them by id with GetDlgItem.
    for (const SGeneralLabelBox& box : kGeneralLabelBoxes) {
        auto* hidden = new QCheckBox(GeneralText(box.text), this);
        AddControl(hidden, box.control);
        hidden->hide();
    }
    // Qt emits clicked for the user's clicks but not for setChecked, so after values are loaded
    // the buttons are brought up to date through EnableControls instead.
    connect(askOnClose, &QCheckBox::clicked, this, [this] { UpdatePasswordButtons(); });
    connect(furnace, &QCheckBox::clicked, this, [this] { UpdatePasswordButtons(); });
    connect(setRealTime, &QPushButton::clicked, this, [this] { OnSetRealTimePassword(); });
    connect(setFurnace, &QPushButton::clicked, this, [this] { OnSetFurnacePassword(); });
    connect(password, &QPushButton::clicked, this, [this] { OnOptionsPassword(); });
}

CGlobalOptionsGeneralDlg::~CGlobalOptionsGeneralDlg() = default;

// Searches m_rows in order and turns the index into a grid row: a code found at index 4 gives 5.
// Row 0 is the heading, which leaves 0 free to mean that the setting isn't listed.
int CGlobalOptionsGeneralDlg::FindRow(UINT code) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].code == code)
            return static_cast<int>(i) + 1;
    return 0;
}

// Reads the check box state out of the cell's text, where "1" means checked and anything else
// counts as unchecked.
bool CGlobalOptionsGeneralDlg::RowChecked(int row) const
{
    return m_pGrid->GetCellCStringValue(static_cast<DWORD>(row), 1) == "1";
}

BOOL CGlobalOptionsGeneralDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    if (options == nullptr || sheet == nullptr)
        return FALSE;
    // The rows depend on which features and commands the sheet shows, so m_rows has to be chosen
    // before BuildGrid sizes and fills the grid from it.
    m_rows = SelectGeneralOptionRows([sheet](int feature) { return sheet->IsFeatureShown(feature); },
                                     [sheet](UINT command) { return sheet->IsCommandShown(command); });
    BuildGrid(*options);

    m_hasRealTimePassword = options->HasPasswordRT();
    // Asking for a password on closing makes no sense without one, so the box starts unchecked
    // when no password is set, whatever is stored. OnOK applies the same rule.
    m_bAskOnClose = m_hasRealTimePassword ? options->GetEnterPasswordWhenClosingRealTime() : 0;
    m_hasFurnacePassword = options->HasFurnaceSurveyingStartupPassword();
    m_bFurnacePassword = options->GetEnableFurnaceSurveyingStartupPassword() ? 1 : 0;

    // The sheet must have the password state before UpdateLockDisplay below asks it whether the
    // options are locked.
    sheet->LoadOptionsPassword(options->HasPassword(), options->GetPasswordEntered());
    m_opcUaAddress = options->GetOPCUAListenAddress();
    UpdateData(FALSE);
    UpdateLockDisplay();

    if (options->GetShowLastLoggerComboInGlobalOptions()) {
        m_pLastLoggerLabel = new QLabel(QStringLiteral("Last Logger: "));
        m_pLastLoggerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pLastLoggerLabel->setFixedSize(70, 20);
        m_pLastLogger = new QComboBox;
        m_pLastLogger->setFixedWidth(155);
        // Each item carries its model type as user data, and OnOK stores that type rather than the
        // position in the list, so the table's order can change without altering what is saved.
        for (const SLoggerModel& model : GetLoggerModelTable())
            m_pLastLogger->addItem(QString::fromLatin1(model.name), model.type);
        m_pLastLogger->setCurrentIndex(FindLoggerModelIndex(options->GetLastLoggerType()));
        auto* layout = static_cast<QGridLayout*>(this->layout());
        layout->addWidget(AddControl(m_pLastLoggerLabel, IDC_LAST_LOGGER_LABEL), 5, 0);
        layout->addWidget(AddControl(m_pLastLogger, IDC_LAST_LOGGER), 5, 1);
    }
    return TRUE;
}

// Makes one check box row for each entry of m_rows. Labels and states are read here once; later
// changes stay in the cells until RowChecked reads them.
void CGlobalOptionsGeneralDlg::BuildGrid(CGlobalOptions& options)
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    CGXGrid* grid = m_pGrid;
    grid->Initialize();
    ApplyOptionsGridFont(grid, IDS_GRID_FACE_NAME, FALSE);
    grid->SetRowCount(static_cast<ROWCOL>(m_rows.size()));
    grid->SetColCount(1);
    grid->HideCols(0, 0);
    grid->SetValueRange(CGXRange(0, 1), kalvix::ui::LoadKitString(IDS_GENERAL_GRID_HEADER));
    grid->SetColWidth(1, 300);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const SGeneralOptionRow& row = m_rows[i];
        CString label;
        // A row takes its label either from a hidden check box, whose '&' shortcut marks would
        // show up as plain characters in a cell and are removed, or straight from a string when
        // labelControl is 0.
        if (row.labelControl != 0) {
            label = kalvix::ui::GetControlText(GetDlgItem(static_cast<int>(row.labelControl)));
            label.Remove('&');
        } else {
            label = kalvix::ui::LoadKitString(row.labelString);
        }
        // The feature row has no value in the options: its state comes from the sheet and is used
        // as it is. Other rows go through GeneralRowCheck, which turns the stored value into a
        // check state; GeneralRowValue does the reverse in OnOK.
        const int value = row.code == kGeneralRowFeatureCode
                              ? (sheet->IsFeatureShown(kOptionsFeatureCorrection) ? 1 : 0)
                              : GetGeneralOptionValue(options, row.code);
        const int checked = row.code == kGeneralRowFeatureCode ? value : GeneralRowCheck(row, value);
        const auto r = static_cast<ROWCOL>(i + 1);
        grid->MakeCellA3DCheckBox(r, 1, label, checked ? TRUE : FALSE);
    }
    // Replaces the starting width of 300 once the labels are in place, since the measurement needs
    // their texts. A widest text of 210 gives a column of 240.
    grid->SetColWidth(1, CalcGridColumnTextWidth(grid, 1) + 30);
    grid->SetStyleRange(CGXRange(0, 0, 0, 1), CGXStyle().SetReadOnly(TRUE));
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    // Limits the height, not the number of rows: with 27 settings the grid is sized for 20, with
    // 12 it is sized for 12.
    const auto shown = static_cast<DWORD>(std::min<size_t>(m_rows.size(), kShownRows));
    grid->ResizeToFit(shown, 1);
    // The page's layout stretches the grid: the list stretches with it.
    KeepGridColumnFillingWidth(grid, 1, grid->CGXGridCore::GetColWidth(1));
    grid->show();
}

void CGlobalOptionsGeneralDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_ASK_ON_CLOSE, m_bAskOnClose);
    DDX_Check(pDX, IDC_FURNACE_PASSWORD_ON, m_bFurnacePassword);
    DDX_Text(pDX, IDC_OPCUA_ADDRESS, m_opcUaAddress);
    if (pDX->m_bSaveAndValidate) {
        // Blanks around the address are cut off before the check, so the trimmed text is what gets
        // checked and stored. The message comes before Fail because, as in MFC, Fail abandons the
        // exchange and doesn't return.
        m_opcUaAddress.Trim();
        if (!IsOPCUAListenAddress(m_opcUaAddress)) {
            AfxMessageBox(kalvix::ui::LoadKitString(IDS_OPCUA_ADDRESS_INVALID), MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
}

// A password button is usable while its box is both enabled and checked. Testing isEnabled as well
// keeps the buttons off on a locked page whose boxes are checked.
void CGlobalOptionsGeneralDlg::UpdatePasswordButtons()
{
    for (auto [box, button] : {std::pair{IDC_ASK_ON_CLOSE, IDC_SET_RT_PASSWORD},
                               std::pair{IDC_FURNACE_PASSWORD_ON, IDC_SET_FURNACE_PASSWORD}}) {
        auto* check = GetDlgItemAs<QCheckBox>(box);
        GetDlgItem(button)->setEnabled(check->isEnabled() && check->isChecked());
    }
}

// Leaves the options password button alone, because on a locked page it is the way to unlock. The
// boxes must be switched before UpdatePasswordButtons runs at the end, as that reads their enabled
// state.
void CGlobalOptionsGeneralDlg::EnableControls(bool editable)
{
    GetDlgItem(IDC_ASK_ON_CLOSE)->setEnabled(editable);
    GetDlgItem(IDC_FURNACE_PASSWORD_ON)->setEnabled(editable);
    GetDlgItem(IDC_OPCUA_ADDRESS)->setEnabled(editable);
    m_pGrid->setEnabled(editable);
    // The maximum with 1 keeps the range from running backwards, from row 1 to row 0, when the
    // grid has no setting rows.
    m_pGrid->SetStyleRange(CGXRange(1, 1, std::max<ROWCOL>(m_pGrid->GetRowCount(), 1), 1),
                           CGXStyle().SetTextColor(editable ? RGB(0, 0, 0) : RGB(128, 128, 128)));
    // The combo box exists only if the options ask for it, and the first call from OnInitDialog
    // comes before it is created.
    if (m_pLastLogger != nullptr)
        m_pLastLogger->setEnabled(editable);
    UpdatePasswordButtons();
}

void CGlobalOptionsGeneralDlg::UpdateLockDisplay()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    if (sheet == nullptr)
        return;
    auto* status = GetDlgItemAs<QLabel>(IDC_LOCK_STATUS);
    // The text tells whether a password exists and the colour whether editing is barred. After the
    // right password is entered, the text stays the same but turns from red to black.
    status->setText(GeneralText(sheet->HasOptionsPassword() ? IDS_OPTIONS_LOCKED : IDS_OPTIONS_NO_PASSWORD));
    const bool locked = !sheet->CanEditOptions();
    status->setStyleSheet(locked ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: black;"));
    EnableControls(!locked);
}

BOOL CGlobalOptionsGeneralDlg::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    // The lock is shared by the whole sheet and may have changed while another page was in front,
    // so it is read again here.
    if (IsBuilt() && GetOptionsSheet() != nullptr)
        UpdateLockDisplay();
    return result;
}

// The button has two jobs. With no password, or once unlocked, it sets a new one; while locked it
// asks for the current one. Changing a password therefore takes two clicks: one to unlock and one
// to replace.
void CGlobalOptionsGeneralDlg::OnOptionsPassword()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    if (sheet == nullptr)
        return;
    if (!sheet->HasOptionsPassword() || sheet->IsOptionsUnlocked()) {
        CProcessFileSetNewPasswordDlg dialog(sheet->HasOptionsPassword() ? 1 : 0, kOptionsPasswordPrompt, this);
        if (dialog.DoModal() != IDOK)
            return;
        sheet->SetNewOptionsPassword(dialog.GetNewPassword());
    } else {
        CProcessFilePasswordDlg dialog(CString(), kOptionsPasswordPrompt, FALSE, this);
        dialog.SetOptions(GetGlobalOptions());
        // The typed text is checked by the sheet, which holds the password, so the page needs no
        // copy of it.
        dialog.SetPasswordCheck([sheet](const CString& typed) { return sheet->CheckOptionsPassword(typed); });
        if (dialog.DoModal() != IDOK)
            return;
        sheet->SetOptionsUnlocked(TRUE);
    }
    UpdateLockDisplay();
}

void CGlobalOptionsGeneralDlg::OnSetRealTimePassword()
{
    CProcessFileSetNewPasswordDlg dialog(0, kRealTimePasswordPrompt, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_realTimePassword = dialog.GetNewPassword();
    // The flag is needed beside the text: an empty password typed here means that it is to be
    // removed, while an empty member without the flag means that nothing was changed.
    m_realTimePasswordChanged = true;
    m_hasRealTimePassword = !m_realTimePassword.IsEmpty();
}

// Works like OnSetRealTimePassword: the new password waits in its member for OnOK, and an empty
// one counts as none.
void CGlobalOptionsGeneralDlg::OnSetFurnacePassword()
{
    CProcessFileSetNewPasswordDlg dialog(0, kFurnacePasswordPrompt, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_furnacePassword = dialog.GetNewPassword();
    m_furnacePasswordChanged = true;
    m_hasFurnacePassword = !m_furnacePassword.IsEmpty();
}

BOOL CGlobalOptionsGeneralDlg::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // The feature row takes effect at once: pages opened next already see it.
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    // FindRow gives 0 if the feature row isn't listed on this page, and the feature is then left
    // as it is.
    const int row = FindRow(kGeneralRowFeatureCode);
    if (sheet != nullptr && row > 0 && sheet->GetHooks().setFeatureShown)
        sheet->GetHooks().setFeatureShown(kOptionsFeatureCorrection, RowChecked(row));
    return TRUE;
}

// Does nothing for a page that was not built, since its members hold no loaded settings and would
// overwrite the stored ones with their defaults.
void CGlobalOptionsGeneralDlg::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    if (options == nullptr || sheet == nullptr || !IsBuilt())
        return;
    UpdateData(TRUE);
    // Catches a password removed while the box stayed checked.
    if (!m_hasRealTimePassword)
        m_bAskOnClose = 0;
    options->SetEnterPasswordWhenClosingRealTime(m_bAskOnClose);
    if (m_realTimePasswordChanged)
        options->SetPasswordRT(m_realTimePassword);
    sheet->WriteOptionsPassword(*options);
    // The startup password is switched on if the box is checked and a password exists; a checked
    // box without a password is stored as 0.
    options->SetEnableFurnaceSurveyingStartupPassword(m_bFurnacePassword && m_hasFurnacePassword ? 1 : 0);
    if (m_furnacePasswordChanged)
        options->SetFurnaceSurveyingStartupPassword(m_furnacePassword);
    if (m_pLastLogger != nullptr && m_pLastLogger->currentIndex() >= 0)
        options->SetLastLoggerType(m_pLastLogger->currentData().toInt());
    // UpdateData's result isn't used above, so the address is tested once more; one that fails
    // leaves the stored address unchanged.
    if (IsOPCUAListenAddress(m_opcUaAddress))
        options->SetOPCUAListenAddress(m_opcUaAddress);
    // The feature row goes to the sheet's hook, if there is one, and the other rows into the
    // options.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const SGeneralOptionRow& row = m_rows[i];
        const bool checked = RowChecked(static_cast<int>(i) + 1);
        if (row.code == kGeneralRowFeatureCode) {
            if (sheet->GetHooks().setFeatureShown)
                sheet->GetHooks().setFeatureShown(kOptionsFeatureCorrection, checked);
        } else {
            SetGeneralOptionValue(*options, row.code, GeneralRowValue(row, checked ? 1 : 0));
        }
    }
}
