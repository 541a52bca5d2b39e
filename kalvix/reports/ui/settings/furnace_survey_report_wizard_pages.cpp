/*
 * Builds the wizard's pages and moves their values between the controls, the run and the wizard's
 * copy of the print settings. Controls are made in a page's constructor or in its OnInitDialog and
 * registered under an id, by which later code finds them. On pages with values to edit,
 * DoDataExchange works both ways: with m_bSaveAndValidate false it fills the controls, with true
 * it stores what they hold. Pages do not pass values to one another; a later page sees an earlier
 * one's work through the shared run and settings. File names are asked for through the wizard's
 * promptFile action, which may be unset.
 */
#include "kalvix/reports/ui/settings/furnace_survey_report_wizard_pages.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/survey_report_title.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/furnace_survey_print_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/furnace_survey_options_grid.h"
#include "kalvix/reports/ui/settings/survey_logo.h"
#include "kalvix/reports/ui/settings/survey_probe_map_views.h"
#include "kalvix/reports/ui/settings/furnace_survey_report_wizard.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The ids for promptFile come in pairs, a file filter and a default extension. The logo has a
// filter but no extension, and its calls pass 0 instead. The last three ids are button texts,
// looked up with SurveyPageString.
constexpr UINT kSurveyPagesOptionsFilter = 1783;
constexpr UINT kSurveyPagesOptionsExtension = 1782;
constexpr UINT kSurveyPagesLogoFilter = 515;
constexpr UINT kSurveyPagesDetailsFilter = 2419;
constexpr UINT kSurveyPagesDetailsExtension = 2420;
constexpr UINT kSurveyPagesProductFilter = 372;
constexpr UINT kSurveyPagesProductExtension = 370;
constexpr UINT kSurveyPagesLoadProduct = 42506;
constexpr UINT kSurveyPagesSaveProduct = 42507;
constexpr UINT kSurveyPagesSaveProductAs = 42508;

// The string table's text wins, and the fallback is used when the table yields nothing. With no
// text under 41819, for example, the first page is titled "Instructions". An entry that exists but
// is empty is treated like a missing one.
CString SurveyPageString(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

QLabel* SurveyPageText(UINT id, const char* text)
{
    auto* label = new QLabel(kalvix::ui::ToQString(SurveyPageString(id, text)));
    label->setWordWrap(true);
    return label;
}

// A row of the page's pictures, left to right.
QLayout* SurveyPagePictures(CWizardDlgBase* page, std::initializer_list<int> controls)
{
    auto* row = new QHBoxLayout;
    // The labels start out blank. SetDlgItemBitmap fills them later by control id, so an id given
    // here must match the one used there.
    for (int control : controls)
        row->addWidget(page->AddControl(new QLabel, control));
    row->addStretch(1);
    return row;
}

// The file name of a path, the whole path in the tooltip.
void ShowSurveyPagePath(QLabel* label, const CString& path)
{
    // A missing label is skipped, so callers can pass a lookup by id straight in. An empty path
    // clears both text and tooltip, so a name shown earlier does not stay behind.
    if (label == nullptr)
        return;
    label->setText(kalvix::ui::ToQString(path.IsEmpty() ? CString() : GetFileNameFromPath(path)));
    label->setToolTip(kalvix::ui::ToQString(path));
}

} // namespace

// The wizard must not be null, as its run is fetched in the initializer list. The run itself may
// be null, which is why the pages test m_pRun before using it. The pointer is taken once, so a
// page stays with the run the wizard had at construction.
CFurnaceSurveyReportPage::CFurnaceSurveyReportPage(UINT pageId, CFurnaceSurveyReportWizard* wizard,
                                                   CPrintOptions* settings)
    : CReportTemplateWizardPage(pageId, wizard, settings), m_pSurveyWizard(wizard), m_pRun(wizard->GetRun())
{
}

CFurnaceSurveyReportPage::~CFurnaceSurveyReportPage() = default;

// Makes just the blank label. ShowReportPicture finds it by id, so this has to run first: the
// pages call it while building their controls and call ShowReportPicture after the base
// OnInitDialog.
void CFurnaceSurveyReportPage::AddReportPicture()
{
    m_pBody->addLayout(SurveyPagePictures(this, {CFurnaceSurveyReportWizardInstructionsDlg::kReportPicture}));
}

// The result of loading is held in m_pagePicture, so a second call replaces the earlier picture.
void CFurnaceSurveyReportPage::ShowReportPicture()
{
    m_pagePicture = SetDlgItemBitmap(this, CFurnaceSurveyReportWizardInstructionsDlg::kReportPicture,
                                     CFurnaceSurveyReportWizardInstructionsDlg::kReportBitmap, TRUE);
}

// --- instructions ---

CFurnaceSurveyReportWizardInstructionsDlg::CFurnaceSurveyReportWizardInstructionsDlg(
    CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings)
    : CFurnaceSurveyReportPage(kPageId, wizard, settings)
{
    SetHeaderText(SurveyPageString(41818, "Furnace survey report"), FALSE);
    m_strTitle = SurveyPageString(41819, "Instructions");
    m_pBody->addLayout(SurveyPagePictures(this, {kReportPicture, kNotePicture}));
    m_pBody->addWidget(SurveyPageText(41834,
        "This wizard sets up the report of the furnace survey: its title and logo, the survey details, the "
        "probe labels and map, the notes and the page layout. A print-options file saved for another survey "
        "brings all of these at once."));
    auto* row = new QHBoxLayout;
    // AddControl registers the widget under its id and returns it, so the layout can take it in
    // the same expression. The connect call below then looks the button up by that id.
    row->addWidget(AddControl(new QPushButton(kalvix::ui::ToQString(SurveyPageString(41826, "Load print options..."))), kLoadOptionsButton));
    row->addWidget(AddControl(new QLabel, kOptionsFileLabel), 1);
    m_pBody->addLayout(row);
    m_pBody->addWidget(AddControl(new QRadioButton(kalvix::ui::ToQString(SurveyPageString(41827, "Go through the set-up pages"))), kAllPagesRadio));
    m_pBody->addWidget(AddControl(new QRadioButton(kalvix::ui::ToQString(SurveyPageString(41828, "Go straight to printing"))), kPrintDirectlyRadio));
    m_pBody->addStretch(1);
    // The long way round is the default: unless the user picks the other button, GetNextChoice
    // returns 0.
    CheckDlgButton(kAllPagesRadio, 1);
    connect(GetDlgItemAs<QPushButton>(kLoadOptionsButton), &QPushButton::clicked, this,
            [this] { OnLoadPrintOptions(); });
}

CFurnaceSurveyReportWizardInstructionsDlg::~CFurnaceSurveyReportWizardInstructionsDlg() = default;

BOOL CFurnaceSurveyReportWizardInstructionsDlg::OnInitDialog()
{
    const BOOL result = CFurnaceSurveyReportPage::OnInitDialog();
    // Without a run that has survey details the page keeps its text and buttons but gets no
    // pictures.
    if (m_pRun == nullptr || m_pRun->GetFurnaceSurveyDetails() == nullptr)
        return result;
    m_reportPicture = SetDlgItemBitmap(this, kReportPicture, kReportBitmap, TRUE);
    m_notePicture = SetDlgItemBitmap(this, kNotePicture, kNoteBitmap, TRUE);
    return result;
}

// The result selects one of the two successors that the wizard's DefineSequence gave page 1. With
// "Go straight to printing" checked it is 1 and the wizard moves to page 8, skipping pages 2 to 7;
// otherwise it is 0 and page 2 follows.
int CFurnaceSurveyReportWizardInstructionsDlg::GetNextChoice()
{
    return IsDlgButtonChecked(kPrintDirectlyRadio) ? 1 : 0;
}

int CFurnaceSurveyReportWizardInstructionsDlg::OnEnterPage(BOOL forward)
{
    // The path is read from the run at each entry, not just once, so a name recorded there by
    // another page shows up when the user comes back.
    if (m_pRun != nullptr && m_pRun->GetFurnaceSurveyDetails() != nullptr)
        m_strPath = m_pRun->GetFurnaceSurveyDetails()->GetPrintOptionsPath();
    ShowPath();
    (void)forward;
    return 0;
}

void CFurnaceSurveyReportWizardInstructionsDlg::ShowPath()
{
    ShowSurveyPagePath(GetDlgItemAs<QLabel>(kOptionsFileLabel), m_strPath);
}

void CFurnaceSurveyReportWizardInstructionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CFurnaceSurveyReportPage::DoDataExchange(pDX);
    // Only the saving direction is handled, since OnEnterPage already does the reading. This is
    // the step by which a file picked in OnLoadPrintOptions gets its name into the run.
    if (pDX->m_bSaveAndValidate && m_pRun != nullptr && m_pRun->GetFurnaceSurveyDetails() != nullptr)
        m_pRun->GetFurnaceSurveyDetails()->m_strPrintOptionsPath = m_strPath;
}

void CFurnaceSurveyReportWizardInstructionsDlg::OnLoadPrintOptions()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    if (m_pRun == nullptr || m_pSettings == nullptr || m_pSettings->GetFurnaceSurveyDetails() == nullptr ||
        !actions.promptFile)
        return;
    // The third argument tells reading from writing: the promptFile calls here pass 1 where an
    // existing file is to be loaded and 0 where one is to be saved.
    const CString path =
        actions.promptFile(kSurveyPagesOptionsFilter, kSurveyPagesOptionsExtension, 1, Installation().reportsDir, CString());
    if (path.IsEmpty())
        return;
    CFurnaceSurveyReportWizard* wizard = m_pSurveyWizard;
    // The file's values go into the wizard's copy of the settings and into the run. A probe map in
    // it is routed through the wizard's ApplyProbeMap, so the run's probe labels are renewed along
    // with the map. On failure the method returns before m_strPath changes, and the label goes on
    // naming the earlier file.
    if (!CFurnaceSurveyPrintOptions::ApplyFromFile(path, *m_pSettings, *m_pRun, m_pSettings->GetFurnaceSurveyDetails(),
                                                   wizard->GetFiles().formatter, 1,
                                                   [wizard](const CProduct& source) { wizard->ApplyProbeMap(source); }))
        return;
    m_strPath = path;
    ShowPath();
}

// --- title and logo ---

CFurnaceSurveyReportWizardTitleAndLogoDlg::CFurnaceSurveyReportWizardTitleAndLogoDlg(
    CFurnaceSurveyReportWizard* wizard)
    : CFurnaceSurveyReportPage(kPageId, wizard, wizard->GetPrintOptions())
{
    m_strTitle = SurveyPageString(41820, "Title and logo");
    SetHeaderText(m_strTitle, FALSE);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(kalvix::ui::ToQString(SurveyPageString(41829, "Report title"))));
    title->addWidget(AddControl(new QLineEdit, kTitleEdit), 1);
    m_pBody->addLayout(title);
    m_pBody->addLayout(SurveyPagePictures(this, {kReportPicture}));
    m_pBody->addWidget(AddControl(MakeSurveyLogoDisplay(), kLogoDisplay));
    auto* buttons = new QHBoxLayout;
    auto* browse = new QPushButton(kalvix::ui::ToQString(SurveyPageString(41830, "Logo...")));
    auto* remove = new QPushButton(kalvix::ui::ToQString(SurveyPageString(41831, "Remove logo")));
    buttons->addWidget(AddControl(browse, kBrowseLogoButton));
    buttons->addWidget(AddControl(remove, kRemoveLogoButton));
    buttons->addStretch(1);
    m_pBody->addLayout(buttons);
    m_pBody->addStretch(1);
    // No logo is loaded yet, so there is nothing to remove. LoadLogo sets the button's state from
    // here on.
    remove->setEnabled(false);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseLogo(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveLogo(); });
}

CFurnaceSurveyReportWizardTitleAndLogoDlg::~CFurnaceSurveyReportWizardTitleAndLogoDlg() = default;

BOOL CFurnaceSurveyReportWizardTitleAndLogoDlg::OnInitDialog()
{
    const BOOL result = CFurnaceSurveyReportPage::OnInitDialog();
    m_reportPicture = SetDlgItemBitmap(this, kReportPicture, CFurnaceSurveyReportWizardInstructionsDlg::kReportBitmap,
                                       TRUE);
    return result;
}

// Brings picture, button and tooltip in line with m_strLogoPath, so a change to the path must be
// followed by a call to this. It uses the display and the remove button without testing them,
// which means that the constructor must have registered both. Messages are wanted when the user
// has just picked a file, and not when the page is being filled or the logo taken away. The remove
// button follows the loaded picture, not the path.
void CFurnaceSurveyReportWizardTitleAndLogoDlg::LoadLogo(bool messages)
{
    auto* display = GetDlgItemAs<CStaticBitmapDisplay>(kLogoDisplay);
    m_logo = ShowSurveyLogo(*display, m_strLogoPath, messages);
    GetDlgItem(kRemoveLogoButton)->setEnabled(m_logo != nullptr);
    display->setToolTip(kalvix::ui::ToQString(m_strLogoPath));
}

void CFurnaceSurveyReportWizardTitleAndLogoDlg::OnBrowseLogo()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    if (!actions.promptFile)
        return;
    const CString path = actions.promptFile(kSurveyPagesLogoFilter, 0, 1, Installation().productDir, CString());
    if (path.IsEmpty())
        return;
    // The choice stays in the page for now; the run's details get it when DoDataExchange saves.
    m_strLogoPath = path;
    LoadLogo(true);
}

void CFurnaceSurveyReportWizardTitleAndLogoDlg::OnRemoveLogo()
{
    // Emptying the path and loading again lets LoadLogo reset the display, the button and the
    // tooltip together. The run keeps its old path until the page is saved.
    m_strLogoPath.Empty();
    LoadLogo(false);
}

void CFurnaceSurveyReportWizardTitleAndLogoDlg::DoDataExchange(CDataExchange* pDX)
{
    CFurnaceSurveyReportPage::DoDataExchange(pDX);
    CFurnaceSurveyVekfileDetails* details = m_pRun != nullptr ? m_pRun->GetFurnaceSurveyDetails() : nullptr;
    if (details == nullptr)
        return;
    // The title is read in both directions. When the page is filled, DDX_Text puts it into the
    // edit box; when it is saved, DDX_Text overwrites it with the typed text, which is then
    // compared with the run's title once more.
    CString title = GetSurveyReportTitle(*m_pRun);
    if (!pDX->m_bSaveAndValidate) {
        m_strLogoPath = details->GetLogoPath();
        LoadLogo(false);
    }
    DDX_Text(pDX, kTitleEdit, title);
    if (pDX->m_bSaveAndValidate) {
        // Only what changed is written, so that a run walked through stays
        // as it was.
        if (title != GetSurveyReportTitle(*m_pRun))
            SetSurveyReportTitle(*m_pRun, title);
        details->m_strLogoPath = m_strLogoPath;
    }
}

// --- survey details ---

CFurnaceSurveyReportWizardSurveyDetailsDlg::CFurnaceSurveyReportWizardSurveyDetailsDlg(
    CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings)
    : CFurnaceSurveyReportPage(kPageId, wizard, settings)
{
    m_strTitle = SurveyPageString(41821, "Survey details");
    SetHeaderText(m_strTitle, FALSE);
}

CFurnaceSurveyReportWizardSurveyDetailsDlg::~CFurnaceSurveyReportWizardSurveyDetailsDlg() = default;

BOOL CFurnaceSurveyReportWizardSurveyDetailsDlg::OnInitDialog()
{
    // The whole page body is built here, so the constructor sets just the titles. The base
    // OnInitDialog is called last, when the grid and the buttons are registered and the grid is
    // set up.
    auto* row = new QHBoxLayout;
    auto* place = new QWidget;
    place->setMinimumSize(320, 220);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    row->addWidget(place, 1);
    // The helper creates the buttons, and the first lambda registers them with this page under the
    // ids the helper chooses. The four actions are given by position: add, delete, load, save.
    // Swapping two of them would swap what the buttons do.
    row->addLayout(MakeSurveyDetailsButtons(
        [this](QWidget* control, int id) { return AddControl(control, id); },
        {[this] { OnAdd(); }, [this] { OnDelete(); }, [this] { OnLoad(); }, [this] { OnSave(); }}));
    m_pBody->addLayout(row, 1);
    // The page owns the grid through m_grid, although the layout also makes it a child of place.
    // Members are destroyed before the QWidget base deletes its children, and a dying widget
    // leaves its parent, so the grid is not deleted twice.
    m_grid = std::make_unique<CFurnaceSurveyOptionsGrid>();
    m_grid->Create(0, CRect(0, 0, 320, 220), place, kGrid);
    place->layout()->addWidget(m_grid.get());
    AddControl(m_grid.get(), kGrid);
    m_grid->SetupGrid();
    return CFurnaceSurveyReportPage::OnInitDialog();
}

void CFurnaceSurveyReportWizardSurveyDetailsDlg::DoDataExchange(CDataExchange* pDX)
{
    CFurnaceSurveyReportPage::DoDataExchange(pDX);
    CFurnaceSurveyDetails* details = m_pSettings != nullptr ? m_pSettings->GetFurnaceSurveyDetails() : nullptr;
    if (details == nullptr || m_grid == nullptr || m_pRun == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        // The rows are written back through the details the grid was given when it was filled, so
        // saving needs no attaching again.
        StoreSurveyDetailsRows(*m_grid);
        return;
    }
    // Attaching ties the settings' survey details to this run until the wizard's OnEnded detaches
    // them. Run, formatter and logger list are set before the grid receives the details, and Fill
    // comes last because it builds the rows from all of these.
    details->AttachRun(m_pRun, TRUE);
    details->SetFormatter(m_pSurveyWizard->GetFiles().formatter);
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // The logger list belongs to the global options and is lent by address. Without application
    // services, or without global options, the details get a null list.
    details->SetLoggerList(options != nullptr ? &options->GetLoggerInformation() : nullptr);
    m_grid->SetDetails(details);
    m_grid->SetRun(m_pRun);
    m_grid->Fill();
}

void CFurnaceSurveyReportWizardSurveyDetailsDlg::OnAdd()
{
    // The grid is made in OnInitDialog, so until then the button handlers have nothing to work on.
    if (m_grid != nullptr)
        AddSurveyDetailsUserItem(*m_grid);
}

void CFurnaceSurveyReportWizardSurveyDetailsDlg::OnDelete()
{
    if (m_grid != nullptr)
        DeleteSurveyDetailsUserItem(*m_grid);
}

void CFurnaceSurveyReportWizardSurveyDetailsDlg::OnLoad()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    // The grid gets its details in DoDataExchange, so loading needs a page that has been filled
    // once.
    if (m_grid == nullptr || m_grid->GetDetails() == nullptr || !actions.promptFile)
        return;
    // Survey details files are looked for in the run folder, unlike products and print options,
    // which have folders of their own in the installation. The flag for template values is passed
    // on when loading and when saving alike.
    const SFurnaceSurveyReportFiles& files = m_pSurveyWizard->GetFiles();
    const CString path = actions.promptFile(kSurveyPagesDetailsFilter, kSurveyPagesDetailsExtension, 1, files.runFolder, CString());
    LoadSurveyDetailsFile(*m_grid, path, files.loadAllTemplateValues);
}

void CFurnaceSurveyReportWizardSurveyDetailsDlg::OnSave()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    if (m_grid == nullptr || m_grid->GetDetails() == nullptr || !actions.promptFile)
        return;
    const SFurnaceSurveyReportFiles& files = m_pSurveyWizard->GetFiles();
    const CString path = actions.promptFile(kSurveyPagesDetailsFilter, kSurveyPagesDetailsExtension, 0, files.runFolder, CString());
    SaveSurveyDetailsFile(*m_grid, path, files.loadAllTemplateValues);
}

// --- probe labels ---

CFurnaceSurveyReportWizardProbeLabelsDlg::CFurnaceSurveyReportWizardProbeLabelsDlg(CFurnaceSurveyReportWizard* wizard,
                                                                                   CPrintOptions* settings)
    : CFurnaceSurveyReportPage(kPageId, wizard, settings)
{
    m_strTitle = SurveyPageString(41822, "Probe labels");
    SetHeaderText(m_strTitle, FALSE);
}

BOOL CFurnaceSurveyReportWizardProbeLabelsDlg::OnInitDialog()
{
    const CUnitsFormatter* units = m_pSurveyWizard->GetFiles().formatter;
    // The units formatter is a precondition for the whole page. Without it the method leaves
    // before a control is made and before the base OnInitDialog is called.
    if (units == nullptr)
        return FALSE;
    AddReportPicture();
    auto* row = new QHBoxLayout;
    auto* place = new QWidget;
    place->setMinimumSize(360, 220);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    row->addWidget(AddControl(place, kGridPlace), 1);
    auto* buttons = new QVBoxLayout;
    auto* load = new QPushButton(kalvix::ui::ToQString(SurveyPageString(kSurveyPagesLoadProduct, "&Load Product...")));
    auto* save = new QPushButton(kalvix::ui::ToQString(SurveyPageString(kSurveyPagesSaveProduct, "&Save Product")));
    auto* saveAs =
        new QPushButton(kalvix::ui::ToQString(SurveyPageString(kSurveyPagesSaveProductAs, "Save Product &As...")));
    buttons->addWidget(AddControl(load, kLoadProductButton));
    buttons->addWidget(AddControl(save, kSaveProductButton));
    buttons->addWidget(AddControl(saveAs, kSaveProductAsButton));
    buttons->addStretch(1);
    row->addSpacing(15);
    row->addLayout(buttons);
    m_pBody->addLayout(row, 1);
    // Saving without asking for a name needs a file to save to, so the button stays off until
    // DoDataExchange finds a path on the product, or Save As has set one.
    save->setEnabled(false);
    connect(load, &QPushButton::clicked, this, [this] { OnLoadProduct(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveProduct(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { OnSaveProductAs(); });

    // Here place owns the grid as its Qt parent and m_grid is a plain pointer, so the page must
    // not delete it.
    m_grid = new CProbeMapGrid(place);
    m_grid->InitializeGrid();
    m_grid->SetUnitsFormatter(units);
    m_grid->m_nRowsBeforeScrolling = kRowsBeforeScrolling;
    place->layout()->addWidget(m_grid);
    AddControl(m_grid, kGrid);
    // Called once the grid and the buttons exist and the grid has its units. The picture comes
    // after it, through the label AddReportPicture made above.
    const BOOL result = CFurnaceSurveyReportPage::OnInitDialog();
    ShowReportPicture();
    return result;
}

void CFurnaceSurveyReportWizardProbeLabelsDlg::DoDataExchange(CDataExchange* pDX)
{
    CFurnaceSurveyReportPage::DoDataExchange(pDX);
    CProduct* product = m_pRun != nullptr ? m_pRun->GetProduct() : nullptr;
    if (product == nullptr || m_grid == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // The grid works on the run's own product, not on a copy. The product is set before
        // Rebuild, as the rows are made from it, and the save button is then matched to whether
        // that product came from a file.
        m_grid->SetProduct(product);
        m_grid->Rebuild();
        m_grid->EnableEditing(TRUE, TRUE);
        m_grid->SetEnabledLook(TRUE, TRUE);
        GetDlgItemAs<QPushButton>(kSaveProductButton)->setEnabled(!product->GetFilePath().IsEmpty());
        return;
    }
    // A cell being typed in goes into the product first; one the grid
    // refuses (it says why) keeps the page.
    if (!m_grid->CommitCurrentCell())
        pDX->Fail();
    // The labels are copied after the commit, so the cell that was still being typed in is among
    // those the run takes over.
    m_pRun->CopyProbeLabels(true);
}

void CFurnaceSurveyReportWizardProbeLabelsDlg::OnLoadProduct()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    CProduct* product = m_pRun != nullptr ? m_pRun->GetProduct() : nullptr;
    if (product == nullptr || !actions.promptFile)
        return;
    const CString path =
        actions.promptFile(kSurveyPagesProductFilter, kSurveyPagesProductExtension, 1, Installation().productDir, CString());
    if (path.IsEmpty())
        return;
    // The file is read into a local product first. If loading fails, the run's product still has
    // its old map and its old path.
    CProduct loaded;
    if (!LoadProduct(&loaded, path, 1, 0))
        return;
    // The file's probe map, labels and positions, replaces the run's.
    product->SetFilePath(path);
    m_pSurveyWizard->ApplyProbeMap(loaded);
    // Fills the page again from the changed product: the grid is rebuilt with the new map and, as
    // the path is now set, the save button is enabled.
    UpdateData(FALSE);
}

void CFurnaceSurveyReportWizardProbeLabelsDlg::OnSaveProduct()
{
    CProduct* product = m_pRun != nullptr ? m_pRun->GetProduct() : nullptr;
    // UpdateData(TRUE) runs DoDataExchange in the saving direction, so a cell still being edited
    // reaches the product before it is written, and a refused cell stops the save. The path is
    // tested first, so nothing is committed when there is no file to save to.
    if (product == nullptr || product->GetFilePath().IsEmpty() || !UpdateData(TRUE))
        return;
    SaveProduct(product, product->GetFilePath());
}

void CFurnaceSurveyReportWizardProbeLabelsDlg::OnSaveProductAs()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    CProduct* product = m_pRun != nullptr ? m_pRun->GetProduct() : nullptr;
    // The current cell is committed before the user is asked for a name, so a refused value ends
    // the method without a file prompt.
    if (product == nullptr || !actions.promptFile || !UpdateData(TRUE))
        return;
    // The name of the file it came from, else the product's own name.
    CString proposed = RemoveFileExtension(GetFileNameFromPath(product->GetFilePath()));
    // A product loaded from a file called rack7 with some extension proposes "rack7". One that has
    // no path yet leaves the string empty and so proposes its product name.
    if (proposed.IsEmpty())
        proposed = product->GetProductName();
    const CString path =
        actions.promptFile(kSurveyPagesProductFilter, kSurveyPagesProductExtension, 0, Installation().productDir, proposed);
    if (path.IsEmpty() || !SaveProduct(product, path))
        return;
    // The path changes only after a successful save. If the user cancels or writing fails, the
    // product stays with its former file; after success, the plain save button writes to the new
    // one.
    product->SetFilePath(path);
    GetDlgItemAs<QPushButton>(kSaveProductButton)->setEnabled(true);
}

// --- probe map ---

CFurnaceSurveyReportWizardProbeMapDlg::CFurnaceSurveyReportWizardProbeMapDlg(CFurnaceSurveyReportWizard* wizard)
    : CFurnaceSurveyReportPage(kPageId, wizard, wizard->GetPrintOptions())
{
    m_strTitle = SurveyPageString(41823, "Probe map");
    SetHeaderText(m_strTitle, FALSE);
}

CFurnaceSurveyReportWizardProbeMapDlg::~CFurnaceSurveyReportWizardProbeMapDlg() = default;

// The views are made in OnInitDialog, so callers must expect null before that.
CProbeMapEditor* CFurnaceSurveyReportWizardProbeMapDlg::GetEditor() const
{
    return m_views != nullptr ? m_views->GetEditor() : nullptr;
}

BOOL CFurnaceSurveyReportWizardProbeMapDlg::OnInitDialog()
{
    AddReportPicture();
    // The views object creates the map's widgets and runs them. The page's part is to place them
    // in its layouts and register them under ids, so they must be fetched from the same object
    // that later loads and saves.
    m_views = new CSurveyProbeMapViews(m_pRun, this, m_pSurveyWizard->GetFiles().formatter);
    // The views ask for a picture file through this callback, which keeps them independent of the
    // wizard's actions. With no promptFile set it returns an empty string, the same as when no
    // file is named.
    m_views->choosePicture = [this] {
        const SReportWizardActions& actions = m_pReportWizard->GetActions();
        return actions.promptFile ? actions.promptFile(kSurveyPagesLogoFilter, 0, 1, Installation().productDir, CString())
                                  : CString();
    };
    m_pBody->addWidget(AddControl(m_views->GetMapPlace(), CSurveyProbeMapViews::kMapPlace), 1);
    // The editor is registered so that it can be found by id, but it is not added to a layout of
    // this page, unlike the map place above.
    AddControl(m_views->GetEditor(), kMapEditor);
    auto* view = new QHBoxLayout;
    view->addWidget(AddControl(m_views->Get3DCheck(), CSurveyProbeMapViews::k3DCheck));
    view->addStretch(1);
    view->addWidget(AddControl(m_views->GetStyleLabel(), CSurveyProbeMapViews::kStyleLabel));
    view->addWidget(AddControl(m_views->GetStyleCombo(), CSurveyProbeMapViews::kStyleCombo));
    m_pBody->addLayout(view);
    auto* row = new QHBoxLayout;
    row->addWidget(SurveyPageText(41835, "Drag a probe to where it sat in the load."), 1);
    row->addWidget(AddControl(m_views->GetLoadPictureButton(), CSurveyProbeMapViews::kLoadPictureButton));
    row->addWidget(AddControl(m_views->GetRotatePictureButton(), kRotateButton));
    row->addWidget(AddControl(m_views->GetRemovePictureButton(), CSurveyProbeMapViews::kRemovePictureButton));
    m_pBody->addLayout(row);
    auto* more = new QHBoxLayout;
    auto* enlarge = new QPushButton(kalvix::ui::ToQString(SurveyPageString(42589, "&Enlarge...")));
    more->addWidget(AddControl(enlarge, kEnlargeButton));
    more->addStretch(1);
    auto* picturesLabel = new QLabel(kalvix::ui::ToQString(SurveyPageString(42591, "Pictures of the probes:")));
    auto* pictures = new QPushButton(kalvix::ui::ToQString(SurveyPageString(42590, "Probe &Pictures...")));
    picturesLabel->setBuddy(pictures);
    more->addWidget(AddControl(picturesLabel, kPicturesLabel));
    more->addWidget(AddControl(pictures, kPicturesButton));
    m_pBody->addLayout(more);
    connect(enlarge, &QPushButton::clicked, this, [this] { OnEnlarge(); });
    connect(pictures, &QPushButton::clicked, this, [this] { OnProbePictures(); });
    // The picture buttons are found through the page, so their bitmaps are set after the buttons
    // have been registered.
    m_views->ShowPictureButtonBitmaps(this);
    const BOOL result = CFurnaceSurveyReportPage::OnInitDialog();
    ShowReportPicture();
    return result;
}

void CFurnaceSurveyReportWizardProbeMapDlg::OnRotate()
{
    if (m_views != nullptr)
        m_views->OnRotatePicture();
}

// Both dialogs opened from this page pass through here. When the runDialog callback is set it
// takes the place of DoModal, and its result is returned as the dialog's; otherwise the dialog
// runs modally as usual.
INT_PTR CFurnaceSurveyReportWizardProbeMapDlg::RunDialog(CDialog& dialog)
{
    return runDialog ? runDialog(dialog) : dialog.DoModal();
}

void CFurnaceSurveyReportWizardProbeMapDlg::OnEnlarge()
{
    // The enlarged view gets this page as its parent, in contrast to the probe pictures below. The
    // lambda hands the dialog to RunDialog, so a set runDialog callback applies to it too.
    if (m_views != nullptr)
        m_views->Enlarge(this, true, [this](CDialog& dialog) { return RunDialog(dialog); });
}

void CFurnaceSurveyReportWizardProbeMapDlg::OnProbePictures()
{
    // The dialog stands on its own, not over the wizard's page.
    if (m_views != nullptr)
        m_views->EditProbePictures(nullptr, [this](CDialog& dialog) { return RunDialog(dialog); });
}

void CFurnaceSurveyReportWizardProbeMapDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // The base class handles the change first. Nothing is redrawn when the page is being left or
    // the 3-D view is off.
    CFurnaceSurveyReportPage::OnActivatePage(activate, forward);
    // Shown again (coming back): the 3-D view as it was left.
    if (activate && m_views != nullptr && m_views->Is3DShown())
        m_views->RedrawMaps();
}

void CFurnaceSurveyReportWizardProbeMapDlg::DoDataExchange(CDataExchange* pDX)
{
    CFurnaceSurveyReportPage::DoDataExchange(pDX);
    // Without the views there is nothing to load or save, so the exchange ends after the base
    // class's part.
    if (m_views == nullptr)
        return;
    // Saved: the 3-D switch, and with the 3-D view its view and style;
    // entered going forward: the shown view from the product.
    if (pDX->m_bSaveAndValidate)
        m_views->Save();
    else
        m_views->Load();
}

// --- notes ---

CFurnaceSurveyReportWizardNotesDlg::CFurnaceSurveyReportWizardNotesDlg(CFurnaceSurveyReportWizard* wizard)
    : CFurnaceSurveyReportPage(kPageId, wizard, wizard->GetPrintOptions())
{
    m_strTitle = SurveyPageString(41824, "Notes");
    SetHeaderText(m_strTitle, FALSE);
    // The controls of this page are made in the constructor, so the blank picture label is added
    // here and filled in OnInitDialog.
    AddReportPicture();
    m_pEdit = new QPlainTextEdit;
    m_pBody->addWidget(AddControl(m_pEdit, kNotesEdit), 1);
    m_pBody->addWidget(MakeSurveyNotesPicturesRow([this] { OnPictures(); }));
}

BOOL CFurnaceSurveyReportWizardNotesDlg::OnInitDialog()
{
    const BOOL result = CFurnaceSurveyReportPage::OnInitDialog();
    ShowReportPicture();
    return result;
}

void CFurnaceSurveyReportWizardNotesDlg::OnPictures()
{
    // The pictures are edited on the run itself and do not wait for the page's data exchange,
    // unlike the text of the notes.
    if (m_pRun != nullptr)
        EditSurveyNotesPictures(*m_pRun, this);
}

void CFurnaceSurveyReportWizardNotesDlg::DoDataExchange(CDataExchange* pDX)
{
    CFurnaceSurveyReportPage::DoDataExchange(pDX);
    // The helper is given pDX and so serves both directions, filling the edit box from the run or
    // storing its text there. It finds the box by the id registered in the constructor, and
    // kMaxNotes is passed along as the limit.
    if (m_pRun != nullptr)
        ExchangeSurveyNotes(pDX, kNotesEdit, kMaxNotes, *m_pRun);
}

// --- print page ---

CReportWizardPrintDlg::CReportWizardPrintDlg(CFurnaceSurveyReportWizard* wizard, CPrintOptions* settings,
                                             bool showOptionsFile)
    : CFurnaceSurveyReportPage(kPageId, wizard, settings)
{
    m_strTitle = SurveyPageString(41825, "Print the report");
    SetHeaderText(m_strTitle, FALSE);
    m_pBody->addWidget(SurveyPageText(41836, "Print the report now, or look at it first with Preview. Finish keeps "
                                      "the settings for the survey."));
    auto* print = new QPushButton(kalvix::ui::ToQString(SurveyPageString(41832, "Print")));
    m_pBody->addWidget(AddControl(print, kPrintButton), 0, Qt::AlignLeft);
    auto* file = new QHBoxLayout;
    file->addWidget(AddControl(new QLabel, kOptionsFileLabel), 1);
    auto* save = new QPushButton(kalvix::ui::ToQString(SurveyPageString(41833, "Save print options...")));
    file->addWidget(AddControl(save, kSaveOptionsButton));
    m_pBody->addLayout(file);
    m_pBody->addStretch(1);
    // The label and the save button are created in either case and merely hidden when not wanted.
    // Code that looks them up by id, such as ShowOptionsFile, therefore works with both settings.
    GetDlgItem(kOptionsFileLabel)->setVisible(showOptionsFile);
    save->setVisible(showOptionsFile);
    connect(print, &QPushButton::clicked, this, [this] { m_pReportWizard->Print(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveFurnaceSurveyPrintOptions(); });
}

int CReportWizardPrintDlg::OnEnterPage(BOOL forward)
{
    CFurnaceSurveyReportPage::OnEnterPage(forward);
    // Reading the path at each entry picks up what happened earlier in the wizard. A file loaded
    // on the first page is stored in the run when that page is saved, and its name appears here.
    if (m_pRun != nullptr && m_pRun->GetFurnaceSurveyDetails() != nullptr)
        m_strPath = m_pRun->GetFurnaceSurveyDetails()->GetPrintOptionsPath();
    ShowOptionsFile();
    // The focus goes to the print button, so the report can be started from the keyboard as soon
    // as the page opens.
    if (QWidget* print = GetDlgItem(kPrintButton))
        print->setFocus();
    return 0;
}

void CReportWizardPrintDlg::ShowOptionsFile()
{
    ShowSurveyPagePath(GetDlgItemAs<QLabel>(kOptionsFileLabel), m_strPath);
}

// Writes the wizard's present settings, with the run's survey details and logo path, to a file the
// user names. The name proposed is the last one without folder and extension: a path ending in
// reports, then north and an extension, gives "north". It needs the run's details as well as the
// settings' own, and leaves without asking if either is missing.
void CReportWizardPrintDlg::SaveFurnaceSurveyPrintOptions()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    CFurnaceSurveyVekfileDetails* runDetails = m_pRun != nullptr ? m_pRun->GetFurnaceSurveyDetails() : nullptr;
    if (m_pSettings == nullptr || m_pSettings->GetFurnaceSurveyDetails() == nullptr || runDetails == nullptr ||
        !actions.promptFile)
        return;
    // The name proposed: the options file the survey used last.
    const CString path = actions.promptFile(kSurveyPagesOptionsFilter, kSurveyPagesOptionsExtension, 0,
                                            Installation().reportsDir,
                                            GetFileNameFromPath(RemoveFileExtension(runDetails->GetPrintOptionsPath())));
    if (path.IsEmpty())
        return;
    // If the file cannot be written, the method ends here and the label keeps the name it had.
    if (!CFurnaceSurveyPrintOptions::CaptureToFile(path, *m_pSettings, *m_pRun, m_pSettings->GetFurnaceSurveyDetails(),
                                                   m_pSurveyWizard->GetFiles().formatter, runDetails->GetLogoPath()))
        return;
    // The path is taken from the run's details again and not from the local variable, so the label
    // shows what the run has on record, which is also what OnEnterPage would show.
    m_strPath = runDetails->GetPrintOptionsPath();
    ShowOptionsFile();
}
