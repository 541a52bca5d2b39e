/*
 * Fills in the wizard pages that act on one COven: unlocking it with its password, choosing its
 * type beside a live preview, and supplying the oven's side of the shared save page. The password
 * and save pages hold a plain pointer to the oven, while the type page reaches it through
 * COvenSetupWizardDlg. Unlocking sets a flag in the oven, and the save page's IsLocked reads that
 * flag later. The chosen type is stored when its page is left forwards, so DefaultTitle on the
 * save page can depend on it.
 */
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace oven_setup_wizard_pages {

constexpr UINT IDS_PASSWORD_TITLE = 785;
constexpr UINT IDS_PASSWORD_PROMPT = 800;
constexpr UINT IDS_WRONG_PASSWORD = 791;
constexpr UINT IDS_INSTRUCTIONS_TITLE = 1142;
constexpr UINT IDS_INSTRUCTIONS_HEADER = 2251;
constexpr UINT IDS_INSTRUCTIONS_TEXT1 = 2254;
constexpr UINT IDS_INSTRUCTIONS_TEXT2 = 2257;
constexpr UINT IDS_SAVE_TITLE = 484;
constexpr UINT IDS_SAVE_HEADER = 2149;
constexpr UINT IDS_SAVE_TEXT1 = 2152;
constexpr UINT IDS_SAVE_TEXT2 = 2155;
constexpr UINT IDS_SAVE_TEXT3 = 2158;
constexpr UINT IDS_BLANK_TITLE = 488;
constexpr UINT IDS_INVALID_TITLE = 1182;
constexpr UINT IDS_CONFIRMATION_MISSING = 774;
constexpr UINT IDS_CONFIRMATION_DIFFERS = 776;
constexpr UINT IDS_REPLACE_FILE = 490;
constexpr UINT IDS_OVEN_EXTENSION = 489;
constexpr UINT IDS_OVEN_FILTER = 361;
constexpr UINT IDS_OVEN_PATTERN = 362;
constexpr UINT IDS_OVEN_KIND = 1283;
constexpr UINT IDS_DEFAULT_TITLE = 917;
constexpr UINT IDS_QUARTER_TURN_TIP = 1112;
constexpr UINT IDS_DEGREE_SIGN = 33115;
constexpr int IDC_INSTRUCTIONS_TEXT1 = 2985;
constexpr int IDC_INSTRUCTIONS_TEXT2 = 1931;
constexpr int IDC_SAVE_TEXT1 = 2166;
constexpr int IDC_SAVE_TEXT3 = 2167;

CString IndustryText(UINT id)
{
    return LoadWizardString(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)));
}

int IndustryMessage(UINT id, UINT style, QWidget* parent)
{
    return ShowMessageBox(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)),
                          style, FALSE, 0, 0, parent);
}

int ProductFamily()
{
    const IAppServices* app = GetAppServices();
    return app && app->GetGlobalOptions() ? app->GetGlobalOptions()->GetProductFamily() : 0;
}

BOOL ShowTemplateHelp(UINT templateId)
{
    IAppServices* app = GetAppServices();
    return app ? app->ShowDialogHelp(templateId) : 0;
}

QLineEdit* MakeEdit(int maxLength, bool password)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

CString QuarterTurnTooltip()
{
    CString tip;
    // The loaded tooltip is itself the format, so its text has to hold one string placeholder for
    // the degree sign and no other. Both temporary strings live until the end of the statement,
    // which keeps their pointers valid during Format.
    tip.Format(LoadWizardString(IDS_QUARTER_TURN_TIP).GetString(), LoadWizardString(IDS_DEGREE_SIGN).GetString());
    return tip;
}

void SelectAllAndFocus(QLineEdit* edit)
{
    if (edit == nullptr)
        return;
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
}

} // namespace oven_setup_wizard_pages

// ---------------------------------------------------------------------------
// COvenSetupWizardPasswordDlg

CSetupPasswordPage::CSetupPasswordPage(CWizard* wizard) : CWizardDlgBase(IDD, wizard)
{
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel;
    prompt->setWordWrap(true);
    layout->addWidget(AddControl(prompt, IDC_PROMPT));
    m_edit = oven_setup_wizard_pages::MakeEdit(kMaxPasswordLength, true);
    layout->addWidget(AddControl(m_edit, IDC_PASSWORD));
    layout->addStretch(1);
}

void CSetupPasswordPage::InitPasswordPage(const CString& prompt)
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_PROMPT, prompt);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CSetupPasswordPage::ActivatePasswordPage(BOOL show, BOOL forward, bool unlocked)
{
    if (show && forward)
        m_edit->clear();
    m_edit->setEnabled(!unlocked);
    if (!unlocked)
        m_edit->setFocus(Qt::OtherFocusReason);
}

CString CSetupPasswordPage::TypedPassword(CDataExchange* pDX)
{
    CString typed;
    DDX_Text(pDX, IDC_PASSWORD, typed);
    return typed;
}

void CSetupPasswordPage::AskAgainOrGoOnLocked(CDataExchange* pDX, UINT wrongMessage)
{
    // An empty entry ends up here as well as a wrong one, because ExchangePassword does not pass
    // an empty text to its check.
    if (ShowMessageBox(wrongMessage, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0, this) == IDYES) {
        oven_setup_wizard_pages::SelectAllAndFocus(m_edit);
        // Selection and focus are set before this point, because in MFC Fail leaves the exchange
        // by an exception and nothing after it runs.
        pDX->PrepareEditCtrl(IDC_PASSWORD);
        pDX->Fail();
    }
}

COvenSetupWizardPasswordDlg::COvenSetupWizardPasswordDlg(CWizard* wizard, COven* oven)
    : CSetupPasswordPage(wizard), m_pOven(oven)
{
}

CString COvenSetupWizardPasswordDlg::GetPageTitle()
{
    return LoadWizardString(oven_setup_wizard_pages::IDS_PASSWORD_TITLE);
}

int COvenSetupWizardPasswordDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL COvenSetupWizardPasswordDlg::OnInitDialog()
{
    InitPasswordPage(oven_setup_wizard_pages::IndustryText(oven_setup_wizard_pages::IDS_PASSWORD_PROMPT));
    // By the MFC convention FALSE says that the focus has been set already, here on the password
    // entry by InitPasswordPage.
    return FALSE;
}

void COvenSetupWizardPasswordDlg::OnActivatePage(BOOL show, BOOL forward)
{
    // With no oven the entry counts as locked and stays enabled; DoDataExchange then returns
    // before checking anything.
    ActivatePasswordPage(show, forward, m_pOven && m_pOven->IsUnlocked());
}

void COvenSetupWizardPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // An oven already unlocked is passed over. Its entry is disabled and may be empty, and
    // checking that would bring up the wrong password question.
    if (!pDX->m_bSaveAndValidate || m_pOven == nullptr || m_pOven->IsUnlocked())
        return;
    ExchangePassword(
        pDX, oven_setup_wizard_pages::IDS_WRONG_PASSWORD,
        [this](const CString& typed) { return m_pOven->CheckPassword(typed) != 0; },
        [this] { m_pOven->SetUnlocked(1); });
}

// ---------------------------------------------------------------------------
// COvenSetupWizardInstructionsDlg

COvenSetupWizardInstructionsDlg::COvenSetupWizardInstructionsDlg(CWizard* wizard, int fixedType, int fixedTypeCode)
    : CWizardDlgBase(IDD, wizard), m_bFixedType(fixedType), m_nFixedType(fixedTypeCode)
{
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    auto* text1 = new QLabel;
    text1->setWordWrap(true);
    layout->addWidget(AddControl(text1, oven_setup_wizard_pages::IDC_INSTRUCTIONS_TEXT1));
    for (int i = 0; i < 4; ++i) {
        m_radios[i] = new QRadioButton;
        layout->addWidget(AddControl(m_radios[i], kRadioIds[i]));
        // clicked comes from the user and not from setChecked, so the selection made in
        // OnInitDialog does not set off OnRadioClicked.
        connect(m_radios[i], &QRadioButton::clicked, this, [this] { OnRadioClicked(); });
    }
    m_combo = new QComboBox;
    layout->addWidget(AddControl(m_combo, IDC_TYPE_COMBO));
    // The type code travels as the item's data, so the item's place in the list need not match it:
    // in {0, 6, 7, 8, 9, 10} index 1 gives code 6. Index -1 means no current item and leaves the
    // preview as it is.
    connect(m_combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            ShowOvenPreview(m_combo->itemData(index).toInt());
    });
    m_previewPlace = new QLabel;
    m_previewPlace->setMinimumSize(300, 130);
    // The preview fills its place whatever size the page gives it, so the
    // picture is never cut at the place's first size.
    auto* previewLayout = new QVBoxLayout(m_previewPlace);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AddControl(m_previewPlace, IDC_PREVIEW), 1);
    auto* text2 = new QLabel;
    text2->setWordWrap(true);
    layout->addWidget(AddControl(text2, oven_setup_wizard_pages::IDC_INSTRUCTIONS_TEXT2));
}

// Defined here, where CGOvenPreview is a complete type. The header just declares that class, and
// unique_ptr needs its full definition to delete the preview.
COvenSetupWizardInstructionsDlg::~COvenSetupWizardInstructionsDlg() = default;

CString COvenSetupWizardInstructionsDlg::GetPageTitle()
{
    return LoadWizardString(oven_setup_wizard_pages::IDS_INSTRUCTIONS_TITLE);
}

int COvenSetupWizardInstructionsDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// The position in the result is the index of the button: a kiln's {4, 0, 1} gives type 4 to the
// first button and leaves the fourth hidden. A list must not be longer than four, the size of
// m_radios and m_types. A family without a case gets four buttons that all stand for type 0 and
// are labelled 1 to 4.
std::vector<int> COvenSetupWizardInstructionsDlg::RadioTypes(int productFamily)
{
    switch (productFamily) {
    case kFamilySolar:
        return {};
    case kFamilyReflow:
        return {0, 5, 3, 1};
    case kFamilyKiln:
        return {4, 0, 1};
    case kFamilyFood:
        return {0, 1, 2};
    case kFamilyOven:
    case kFamilyFurnace:
        return {0, 1};
    default:
        return {0, 0, 0, 0};
    }
}

// A result that is not empty switches the whole page to the combo box, and RadioTypes is then not
// asked.
std::vector<int> COvenSetupWizardInstructionsDlg::ComboTypes(int productFamily)
{
    if (productFamily == kFamilySolar)
        return {0, 6, 7, 8, 9, 10};
    return {};
}

BOOL COvenSetupWizardInstructionsDlg::OnInitDialog()
{
    using namespace oven_setup_wizard_pages;
    CWizardDlgBase::OnInitDialog();
    SetHeaderText(IndustryText(IDS_INSTRUCTIONS_HEADER), FALSE);
    SetDlgItemText(IDC_INSTRUCTIONS_TEXT1, IndustryText(IDS_INSTRUCTIONS_TEXT1));
    SetDlgItemText(IDC_INSTRUCTIONS_TEXT2, IndustryText(IDS_INSTRUCTIONS_TEXT2));
    const int family = ProductFamily();
    auto typeName = [family](int code) {
        return kalvix::ui::ToQString(CString(LoadStringText(OvenTypeNameId(code, family)).c_str()));
    };

    const std::vector<int> combo = ComboTypes(family);
    m_bCombo = !combo.empty();
    if (m_bCombo) {
        for (QRadioButton* radio : m_radios)
            radio->hide();
        // Adding the first item makes it current, which would signal a change and build a preview
        // while the list is still being filled. With signals blocked the preview is built once, by
        // the call below.
        m_combo->blockSignals(true);
        for (int code : combo)
            m_combo->addItem(typeName(code), code);
        m_combo->setCurrentIndex(0);
        m_combo->blockSignals(false);
        ShowOvenPreview(combo.front());
        // The page is complete for a combo family. The fixed type below is applied to radio
        // buttons and has no effect here.
        return FALSE;
    }
    m_combo->hide();
    const std::vector<int> radios = RadioTypes(family);
    const bool named = family == kFamilyReflow || family == kFamilyKiln || family == kFamilyFood ||
                       family == kFamilyOven || family == kFamilyFurnace;
    for (int i = 0; i < 4; ++i) {
        const bool used = i < static_cast<int>(radios.size());
        m_radios[i]->setVisible(used);
        if (!used)
            continue;
        m_types[i] = radios[static_cast<std::size_t>(i)];
        m_radios[i]->setText(named ? typeName(m_types[i]) : QString::number(i + 1));
    }

    // A fixed type leaves only its button enabled.
    int selected = 0;
    bool fixed = false;
    // In a reflow oven the list is {0, 5, 3, 1}, so a fixed type 3 selects the button at index 2
    // and the other three are disabled. A type the family does not offer, such as 4 there, clears
    // the fixed flag: all buttons stay enabled and the first is checked.
    if (m_bFixedType) {
        for (int i = 0; i < static_cast<int>(radios.size()); ++i)
            if (m_types[i] == m_nFixedType) {
                selected = i;
                fixed = true;
                break;
            }
        if (!fixed)
            m_bFixedType = 0;
    }
    for (int i = 0; i < static_cast<int>(radios.size()); ++i) {
        // An auto-exclusive button refuses to be unchecked directly while it is the checked one of
        // its group. Turning the rule off for the moment lets each button take the state it is
        // given.
        m_radios[i]->setAutoExclusive(false);
        m_radios[i]->setChecked(i == selected);
        m_radios[i]->setAutoExclusive(true);
        m_radios[i]->setEnabled(!fixed || i == selected);
    }
    ShowOvenPreview(m_types[selected]);
    return FALSE;
}

void COvenSetupWizardInstructionsDlg::OnRadioClicked()
{
    for (int i = 0; i < 4; ++i)
        if (m_radios[i]->isVisible() || !m_radios[i]->isHidden())
            if (m_radios[i]->isChecked()) {
                ShowOvenPreview(m_types[i]);
                return;
            }
}

void COvenSetupWizardInstructionsDlg::ShowOvenPreview(int typeCode)
{
    if (m_preview) {
        m_preview->hide();
        m_preview.reset();
    }
    m_preview = CreateOvenPreview(typeCode);
    // Recorded even when no preview could be made, so GetPreviewType tells the type asked for and
    // GetPreview whether a picture exists.
    m_nPreviewType = typeCode;
    if (!m_preview)
        return;
    m_preview->Create(m_previewPlace, CRect(0, 0, m_previewPlace->width(), m_previewPlace->height()));
    // The layout makes the preview a child of the place, though m_preview still owns it. As a
    // member it is deleted before the page's base class deletes the child widgets, so it is not
    // deleted twice.
    m_previewPlace->layout()->addWidget(m_preview.get());
    m_preview->setGeometry(m_previewPlace->rect());
    m_preview->show();
}

int COvenSetupWizardInstructionsDlg::GetChosenType() const
{
    if (m_bCombo) {
        const int index = m_combo->currentIndex();
        return index >= 0 ? m_combo->itemData(index).toInt() : 0;
    }
    // isHidden is true for a button hidden explicitly, not for one whose page is off the screen,
    // so the choice can also be read after the page has been left.
    for (int i = 0; i < 4; ++i)
        if (!m_radios[i]->isHidden() && m_radios[i]->isChecked())
            return m_types[i];
    return 0;
}

void COvenSetupWizardInstructionsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    if (show) {
        UpdateData(FALSE);
        return;
    }
    // Going back leaves the oven's type as it was, whatever is selected here.
    if (!forward)
        return;
    // Inside a wizard of another class the cast gives null and the choice is not stored.
    if (auto* wizard = qobject_cast<COvenSetupWizardDlg*>(GetWizard()); wizard && wizard->GetOven())
        wizard->GetOven()->SetOvenTypeCode(GetChosenType());
}

// ---------------------------------------------------------------------------
// COvenSetupWizardSaveOvenDlg

COvenSetupWizardSaveOvenDlg::COvenSetupWizardSaveOvenDlg(CWizard* wizard, COven* oven, const CString& fileName,
                                                         const CString& folder, int existingFile, int hideFinish)
    : CSetupSavePage(IDD, wizard,
                     {.folderId = IDC_FOLDER, .listId = IDC_FILE_LIST, .titleId = IDC_TITLE,
                      .commentsLength = kMaxCommentsLength,
                      .blankTitleMessage = GetIndustryResourceId(oven_setup_wizard_pages::IDS_BLANK_TITLE,
                                                                 kIndustryResourceText),
                      .invalidTitleMessage = oven_setup_wizard_pages::IDS_INVALID_TITLE,
                      .introId = oven_setup_wizard_pages::IDC_SAVE_TEXT1,
                      .passwordTextId = oven_setup_wizard_pages::IDC_SAVE_TEXT3},
                     new CFileListBox, fileName, folder, hideFinish),
      m_pOven(oven), m_bExistingFile(existingFile)
{
}

COvenSetupWizardSaveOvenDlg::~COvenSetupWizardSaveOvenDlg() = default;

CString COvenSetupWizardSaveOvenDlg::GetPageTitle()
{
    return oven_setup_wizard_pages::IndustryText(oven_setup_wizard_pages::IDS_SAVE_TITLE);
}

int COvenSetupWizardSaveOvenDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL COvenSetupWizardSaveOvenDlg::OnInitDialog()
{
    using namespace oven_setup_wizard_pages;
    CSetupSavePage::OnInitDialog();
    SetHeaderText(IndustryText(IDS_SAVE_HEADER), FALSE);
    SetDlgItemText(IDC_SAVE_TEXT1, IndustryText(IDS_SAVE_TEXT1));
    SetDlgItemText(IDC_FOLDER, IndustryText(IDS_SAVE_TEXT2));
    SetDlgItemText(IDC_SAVE_TEXT3, IndustryText(IDS_SAVE_TEXT3));
    return FALSE;
}

bool COvenSetupWizardSaveOvenDlg::IsLocked() const
{
    // An oven without a password is not locked, whatever its unlocked flag says.
    return m_pOven != nullptr && m_pOven->IsPasswordProtected() && !m_pOven->IsUnlocked();
}

CString COvenSetupWizardSaveOvenDlg::GetComments() const
{
    // Needs an oven: HasDocument has to be true before this or the other methods that use m_pOven
    // directly are called.
    return m_pOven->GetComments();
}

void COvenSetupWizardSaveOvenDlg::SetComments(const CString& comments)
{
    m_pOven->SetComments(comments);
}

void COvenSetupWizardSaveOvenDlg::SetPassword(const CString& password)
{
    m_pOven->SetPassword(password);
}

CString COvenSetupWizardSaveOvenDlg::DefaultTitle() const
{
    using namespace oven_setup_wizard_pages;
    if (ProductFamily() != kFamilyReflow)
        return IndustryText(IDS_DEFAULT_TITLE);
    UINT id = 0;
    // The four cases are the codes RadioTypes offers for the reflow family. Type 5, for example,
    // takes text 187; any other code leaves id at 0 and gives an empty title.
    switch (m_pOven->GetOvenTypeCode()) {
    case 3: id = 1362; break;
    case 5: id = 187; break;
    case 0: id = 392; break;
    case 1: id = 246; break;
    default: break;
    }
    return id != 0 ? LoadWizardString(id) : CString();
}

CString COvenSetupWizardSaveOvenDlg::FileExtension() const
{
    return LoadWizardString(oven_setup_wizard_pages::IDS_OVEN_EXTENSION);
}

CSetupSavePage::SSaveListedFolder COvenSetupWizardSaveOvenDlg::ListedFolder(const CGlobalOptions& options) const
{
    return {.fixed = options.GetFixOvenDir(), .folder = options.GetOvenDir(),
            .pattern = LoadWizardString(oven_setup_wizard_pages::IDS_OVEN_PATTERN),
            .searchSubFolders = options.GetSearchSubOvenDir() ? 1 : 0};
}

CSetupSavePage::SSavePrompt COvenSetupWizardSaveOvenDlg::Prompt(const IAppServices* app) const
{
    using namespace oven_setup_wizard_pages;
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    CString folder = options ? options->GetOvenDir() : CString();
    // The start folder falls back from the options' oven folder to the program folder, and stays
    // empty when there are no application services.
    if (folder.IsEmpty() && app)
        folder = app->GetProgramFolder();
    return {.filterId = static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_FILTER, kIndustryResourceText)),
            .extensionId = IDS_OVEN_EXTENSION,
            .kindNameId = static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_KIND, kIndustryResourceText)),
            .folderKind = kFolderOvens, .startFolder = folder};
}

// The paths are compared as text, so the same file spelt another way still brings the question.
// For an oven that was not opened from a file, a matching path is not enough either.
bool COvenSetupWizardSaveOvenDlg::MayReplace(const CString& path)
{
    // The oven's own file is written over without a question.
    if (m_bExistingFile && path == m_pOven->GetFilePath())
        return true;
    return oven_setup_wizard_pages::IndustryMessage(oven_setup_wizard_pages::IDS_REPLACE_FILE,
                                                    MB_YESNO | MB_ICONQUESTION, this) == IDYES;
}

int COvenSetupWizardSaveOvenDlg::WriteDocument(const CString& path, const CString& fileName)
{
    // The path and the manufacturer are set before SaveOven, so the oven already holds them when
    // it is written.
    m_pOven->SetFilePath(path);
    if (m_pOven->GetManufacturer().IsEmpty())
        m_pOven->SetManufacturer(RemoveFileExtension(fileName.GetString()));
    return SaveOven(m_pOven, path);
}
