/*
 * Shows a process file as one page, its oven, recipe, product and a summary of the recipe, and
 * lets the user replace, open, save or empty any part of it. The data is the CProcessFile held by
 * the sheet, fetched through File() whenever it is needed, so a change has to be followed by the
 * matching refresh method to become visible. Loading and the oven and product wizards fill a
 * temporary object first and copy it into the process file only on success. Saving goes through
 * WritePageData, FitRecipe, SaveToFile and AfterProcessFileSaved in that order. The mode decides
 * between a process file edited by itself, with a baseline for the closing question, and the
 * set-up of a run.
 */
#include "kalvix/setup/ui/process_overview_page.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/dialogs/setup_file_validators.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/run_time_windows.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/setup/ui/process_notes_dlg.h"
#include "kalvix/setup/ui/large_preview_probe_map_content.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/product/product_setup_wizard.h"
#include "kalvix/setup/ui/product/product_views.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace process_overview_page {

// The wizard links' panel and the size of each link on it.
constexpr int kLinkPanelWidth = 150;
constexpr int kLinkPanelHeight = 196;
constexpr int kLinkWidth = 130;
constexpr int kLinkHeight = 56;
constexpr int kLinkMargin = 10;
constexpr COLORREF kLinkExtraColour = 0x808080;
constexpr COLORREF kLinkBackground = 0xFFFFFF;
// Picture and text ids of the three links. The oven's picture and text are looked up for the
// industry before use, while those of the recipe and the product are used as they stand.
constexpr UINT kLinkPictureOven = 1585;
constexpr UINT kLinkPictureRecipe = 980;
constexpr UINT kLinkPictureProduct = 988;
constexpr UINT kLinkTextOven = 358;
constexpr UINT kLinkTextRecipe = 360;
constexpr UINT kLinkTextProduct = 1208;
constexpr UINT kOverviewTextRecipeTime = 527;
constexpr UINT kOverviewTextTimed = 24379;
constexpr UINT kOverviewTextProcessTime = 269;
constexpr UINT kOverviewTextSpeedNotSet = 1487;
constexpr UINT kOverviewTextPushUnit = 24382;
constexpr UINT kOverviewTextMinutes = 33124;
constexpr UINT kOverviewMsgWrongProductType = 178;
// These two are recipe types, compared with GetRecipeType, and not string ids like the constants
// around them.
constexpr int kOverviewProcessTimeRecipe = 8;
constexpr int kOverviewKilnRecipe = 10;
constexpr UINT kOverviewTextUnitBrackets = 538;
constexpr UINT kOverviewTextHighest = 519;
constexpr UINT kOverviewTextLowest = 521;
constexpr UINT kOverviewTextZoneCount = 1120;
constexpr UINT kOverviewTextNoZones = 508;
constexpr UINT kOverviewTextMisfit = 542;
constexpr UINT kOverviewTextWidths = 537;
constexpr UINT kOverviewTitleProcess = 368;
constexpr UINT kOverviewMsgOvenNotConveyor = 174;
constexpr UINT kOverviewMsgProcessNotConveyor = 236;
constexpr UINT kOverviewMsgNoName = 806;
constexpr UINT kOverviewProcessExtension = 802;
constexpr int kOverviewNameLength = 254;
constexpr UINT kOverviewTextOvenCaption = 2098;
constexpr UINT kOverviewTextPreviewCaption = 2095;
constexpr UINT kOverviewTextLoadOven = 2092;
constexpr UINT kOverviewTextNameCaption = 42821;
constexpr UINT kOverviewTextNoRecipe = 42826;

// Returns the string for an id. With byIndustry the id is first exchanged for the one the current
// industry uses, so pass the plain id here and not one that OverviewIndustryId has already
// translated.
CString OverviewText(UINT id, bool byIndustry = false)
{
    const int shown = byIndustry ? GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)
                                 : static_cast<int>(id);
    return CString(LoadStringText(static_cast<std::uint32_t>(shown)).c_str());
}

UINT OverviewIndustryId(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

// The file name without folder and extension, as it is shown in the name field. An empty result is
// what OnSave takes as a file that has no name yet.
CString FileTitle(const CString& path)
{
    return RemoveFileExtension(GetFileNameFromPath(path.GetString()).GetString());
}

// The folder part of a path, with its last separator; empty without one.
CString FolderOf(const CString& path)
{
    // ReverseFind gives -1 when the character is absent, so the larger result is the last
    // separator of either kind. For D:\Data/Line2.x the slash at index 7 wins over the backslash
    // at index 2 and the folder is D:\Data/ with the separator kept. Callers append a file name
    // directly and rely on that separator.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Left(slash + 1) : CString();
}

// Joins a value and its unit through a text that holds the unit's place. With a text of [%s], the
// value 250, the unit C and the default gap the result is 250 [C]; an empty gap gives 250[C]. A
// text without %s is never used as a format: the unit then follows after one space, whatever the
// gap.
CString WithUnit(const std::string& value, const std::string& unit, UINT bracketsId = kOverviewTextUnitBrackets,
                 const char* gap = " ")
{
    CString brackets = OverviewText(bracketsId);
    CString text(value.c_str());
    if (brackets.Find("%s") >= 0) {
        CString formatted;
        formatted.Format(brackets, unit.c_str());
        return text + gap + formatted;
    }
    return text + " " + CString(unit.c_str());
}

// Without application services or options the answer is no, and the product and recipe checks that
// depend on it then accept every file.
bool IsReflowFamily()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return options != nullptr && options->GetProductFamily() == kFamilyReflow;
}

} // namespace process_overview_page

// The page's tab caption.
constexpr UINT kOverviewPageCaption = 38623;

CPPageProcessOverviewDlg::CPPageProcessOverviewDlg(CPSheetProcess* sheet, int mode)
    : CPropertyPage(IDD, kOverviewPageCaption), m_pSheet(sheet), m_nMode(mode)
{
    // The formatter stays as declared when there are no application services, so the code that
    // uses it tests it for null first.
    if (const IAppServices* app = GetAppServices())
        m_formatter = app->GetUnitsFormatter();
    auto* layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(AddControl(new QLabel, IDC_NAME_LABEL), row, 0);
    auto* name = new QLineEdit;
    name->setMaxLength(process_overview_page::kOverviewNameLength);
    layout->addWidget(AddControl(name, IDC_NAME), row++, 1, 1, 3);
    struct SButtonOfPage
    {
        int id;
        const char* text;
        void (CPPageProcessOverviewDlg::*handler)();
    };
    // The rows pair with names by index: the first button belongs to IDC_OVEN_NAME, the second to
    // IDC_RECIPE_NAME, the third to IDC_PRODUCT_NAME. Keep both arrays in the same order and
    // adjust the loop's count of three when adding a part.
    const SButtonOfPage parts[] = {
        {IDC_LOAD_OVEN, "Load Oven...", &CPPageProcessOverviewDlg::OnLoadOven},
        {IDC_LOAD_RECIPE, "Load Recipe...", &CPPageProcessOverviewDlg::OnLoadRecipe},
        {IDC_LOAD_PRODUCT, "Load Product...", &CPPageProcessOverviewDlg::OnLoadProduct},
    };
    const int names[] = {IDC_OVEN_NAME, IDC_RECIPE_NAME, IDC_PRODUCT_NAME};
    layout->addWidget(AddControl(new QLabel, IDC_OVEN_CAPTION), row++, 0);
    const int firstPartRow = row;
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(AddControl(new QLabel, names[i]), row, 0);
        auto* button = new QPushButton(QString::fromLatin1(parts[i].text));
        layout->addWidget(AddControl(button, parts[i].id), row, 1);
        connect(button, &QPushButton::clicked, this, parts[i].handler);
        ++row;
    }
    // The wizards are started from picture links on a white panel beside
    // the three parts.
    auto* panel = new QWidget;
    panel->setFixedSize(process_overview_page::kLinkPanelWidth, process_overview_page::kLinkPanelHeight);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    // The panel spans the three rows of the parts, beginning at the row remembered before the
    // loop, so that another part row would need a larger span.
    layout->addWidget(AddControl(panel, IDC_LINK_PANEL), firstPartRow, 2, 3, 1);
    CreateWizardLinks(panel);
    layout->addWidget(AddControl(new QLabel, IDC_PREVIEW_CAPTION), row++, 0, 1, 4);
    auto* preview = new QWidget;
    preview->setMinimumSize(320, 90);
    layout->addWidget(AddControl(preview, IDC_PREVIEW), row++, 0, 1, 4);
    m_productView = new CProbeMapEditor(this, 0);
    m_productView->setMinimumSize(320, 120);
    // The row is kept because MakeBoardView and Make3DView put their windows into this same cell
    // later. RefreshProductArea makes at most one of the three visible.
    m_productViewRow = row;
    layout->addWidget(AddControl(m_productView, IDC_PRODUCT_VIEW), row++, 0, 1, 4);
    m_productView->SetClickCallback([this](int, CProbeMapEditor*, const SProbeMapEvent&) { OnProductViewClicked(); });
    m_summary = new CGXGrid(this);
    m_summary->setMinimumSize(320, 110);
    layout->addWidget(AddControl(m_summary, IDC_SUMMARY), row, 0, 1, 4);
    // This label shares the cell of the summary grid, as the row is not advanced between the two.
    // RefreshRecipeArea hides one whenever it shows the other; showing both would draw them on top
    // of each other.
    layout->addWidget(AddControl(new QLabel, IDC_NO_RECIPE), row++, 0, 1, 4);
    const SButtonOfPage files[] = {
        {IDC_OPEN, "Open...", &CPPageProcessOverviewDlg::OnOpen},
        {IDC_SAVE, "Save", &CPPageProcessOverviewDlg::OnSave},
        {IDC_SAVE_AS, "Save As...", &CPPageProcessOverviewDlg::OnSaveAs},
        {IDC_NEW, "New", &CPPageProcessOverviewDlg::OnNew},
        {IDC_PASSWORD, "Password...", &CPPageProcessOverviewDlg::OnPassword},
        {IDC_NOTES, "Notes...", &CPPageProcessOverviewDlg::OnNotes},
    };
    int column = 0;
    for (const SButtonOfPage& entry : files) {
        auto* button = new QPushButton(QString::fromLatin1(entry.text));
        // Four buttons go in a row. The fifth entry has column 4, so 4 / 4 puts it one row down
        // and 4 % 4 puts it in the first column. Six entries fill two rows, which is why the row
        // moves on by two after the loop.
        layout->addWidget(AddControl(button, entry.id), row + column / 4, column % 4);
        connect(button, &QPushButton::clicked, this, entry.handler);
        ++column;
    }
    row += 2;
    auto* lock = new QLabel;
    layout->addWidget(AddControl(lock, IDC_LOCK), row, 0, 1, 4);

    m_passwords = PasswordDialogs(0, this);
}

// Places the links by the panel's fixed size rather than by a layout, so the panel must already
// have that size when this is called.
void CPPageProcessOverviewDlg::CreateWizardLinks(QWidget* panel)
{
    using namespace process_overview_page;
    // The oven link at the panel's top left, the product link as far from
    // its bottom, the recipe link half way between them; all of one size.
    const int margin = (panel->width() - kLinkWidth) / 2;
    // With the panel of 150 by 196 the margin is (150 - 130) / 2 = 10. The oven link covers 10 to
    // 66 from the top, the product link 130 to 186, and the recipe link starts at 66 + (130 - 66 -
    // 56) / 2 = 70 and ends at 126. That leaves 4 pixels between neighbours, so taller links would
    // soon overlap unless the panel grows with them.
    const CRect oven(margin, margin, margin + kLinkWidth, margin + kLinkHeight);
    const CRect product(margin, panel->height() - margin - kLinkHeight, margin + kLinkWidth, panel->height() - margin);
    const int recipeTop = oven.bottom + (product.top - oven.bottom - kLinkHeight) / 2;
    const CRect recipe(margin, recipeTop, margin + kLinkWidth, recipeTop + kLinkHeight);
    struct SLink
    {
        int id;
        CRect place;
        UINT picture;
        CString text;
        void (CPPageProcessOverviewDlg::*handler)();
    };
    const SLink links[] = {
        {IDC_OVEN_WIZARD, oven, OverviewIndustryId(kLinkPictureOven), OverviewText(kLinkTextOven, true),
         &CPPageProcessOverviewDlg::OnOvenWizard},
        {IDC_RECIPE_WIZARD, recipe, kLinkPictureRecipe, OverviewText(kLinkTextRecipe),
         &CPPageProcessOverviewDlg::OnRecipeWizard},
        {IDC_PRODUCT_WIZARD, product, kLinkPictureProduct, OverviewText(kLinkTextProduct),
         &CPPageProcessOverviewDlg::OnProductWizard},
    };
    for (const SLink& entry : links) {
        auto* link = new CHoverControl(panel);
        link->setGeometry(entry.place.left, entry.place.top, entry.place.Width(), entry.place.Height());
        link->m_strFontFace = kalvix::ui::ToCString(font().family());
        link->m_nMargin = kLinkMargin;
        link->SetPictureLeft(0);
        link->SetExtraColour(kLinkExtraColour);
        link->SetTextColour(0);
        link->SetBackgroundColour(kLinkBackground);
        link->CreatePicture(entry.picture, entry.picture, entry.picture, entry.picture, entry.id);
        link->SetText(entry.text);
        AddControl(link, entry.id);
        connect(link, &CHoverControl::CommandPosted, this, entry.handler);
    }
}

// The members, the probe map among them, are destroyed before the QWidget base deletes the child
// windows. Each window therefore has to drop its pointer here, while the map and the product can
// still be reached. The board and 3D windows exist only if they were needed once.
CPPageProcessOverviewDlg::~CPPageProcessOverviewDlg()
{
    // The map goes before the window that shows it.
    m_productView->SetProduct(nullptr, 0, nullptr);
    if (m_boardView != nullptr)
        m_boardView->SetProduct(nullptr);
    if (m_3DView != nullptr)
        m_3DView->SetModel(nullptr, 0, 0);
}

// Null when the page has no sheet or the sheet has no process file. A result that is not null
// therefore also proves that m_pSheet is set, which several handlers rely on without testing it
// again.
CProcessFile* CPPageProcessOverviewDlg::File() const
{
    return m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
}

BOOL CPPageProcessOverviewDlg::OnInitDialog()
{
    using namespace process_overview_page;
    CPropertyPage::OnInitDialog();
    SetDlgItemString(this, IDC_OVEN_CAPTION, OverviewText(kOverviewTextOvenCaption, true));
    SetDlgItemString(this, IDC_PREVIEW_CAPTION, OverviewText(kOverviewTextPreviewCaption, true));
    SetDlgItemString(this, IDC_LOAD_OVEN, OverviewText(kOverviewTextLoadOven, true));
    SetDlgItemString(this, IDC_NAME_LABEL, OverviewText(kOverviewTextNameCaption));
    m_summary->Initialize();
    m_summary->SetRowCount(0);
    m_summary->SetColCount(1);
    ApplyOptionsGridFont(m_summary, IDS_GRID_FACE_NAME, FALSE);
    // A process file edited by itself takes its name from its path, so the name field is hidden
    // and Save is offered. Otherwise the name can be typed and Save is hidden, leaving Save As for
    // writing a file.
    if (m_nMode == kModeProcessFile && m_pSheet != nullptr) {
        GetDlgItem(IDC_NAME)->hide();
        GetDlgItem(IDC_NAME_LABEL)->hide();
        m_pSheet->PresentStandalone();
        if (CProcessFile* file = File()) {
            m_pSheet->SetFileTitle(OverviewText(kOverviewTitleProcess), file->GetProcessName());
            // The oven's overall length as the oven page stores it, so that
            // only real changes make the closing question.
            if (COven* oven = file->GetOven(); oven && oven->GetZoneCount(0, 1) > 0)
                oven->SetLength(oven->GetLength());
            // The baseline has to be a copy, since the page changes the sheet's process file in
            // place and a shared object would follow every edit. It is taken after the length has
            // been stored again, so that it holds the same form of the length.
            m_pSheet->SetBaselineProcessFile(new CProcessFile(*file));
        }
        m_pSheet->SetModified(0);
    } else {
        GetDlgItem(IDC_SAVE)->hide();
        GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    }
    return TRUE;
}

BOOL CPPageProcessOverviewDlg::OnSetActive()
{
    // The name is what is typed first on coming back to the page.
    if (QWidget* name = GetDlgItem(IDC_NAME); name && !name->isHidden())
        name->setFocus(Qt::OtherFocusReason);
    // Everything is read again on each activation, because the process file belongs to the sheet
    // and can have changed while this page was not in front.
    if (File() != nullptr) {
        EnsureBuilt();
        RefreshAll();
    }
    return CPropertyPage::OnSetActive();
}

// Fills the page from the process file. The lock state comes first because it sets m_bEditable;
// the recipe's summary is not called here since RefreshOvenArea ends with it.
void CPPageProcessOverviewDlg::RefreshAll()
{
    using namespace process_overview_page;
    CProcessFile* file = File();
    if (file == nullptr)
        return;
    SetDlgItemString(this, IDC_NAME, FileTitle(file->GetProcessName()));
    if (m_nMode == kModeProcessFile && m_pSheet)
        m_pSheet->SetFileTitle(OverviewText(kOverviewTitleProcess), file->GetProcessName());
    RefreshLockState();
    RefreshOvenArea();
    RefreshProductArea();
}

// Works out whether the page may change the file, stores that in m_bEditable and sets the buttons
// to match. It has to run after anything that can change the lock, as OnPassword does; OnNotes
// later hands the stored value to its dialog.
void CPPageProcessOverviewDlg::RefreshLockState()
{
    using namespace process_overview_page;
    CProcessFile* file = File();
    if (file == nullptr)
        return;
    m_bEditable = ShowProcessFileLock(GetDlgItem(IDC_LOCK), *file) ? 0 : 1;
    EnableDlgItem(this, IDC_OPEN, m_bEditable);
    EnableDlgItem(this, IDC_NEW, m_bEditable);
    // The password button stays usable on a locked file, because asking for the password is how
    // the lock is changed.
    EnableDlgItem(this, IDC_PASSWORD, TRUE);
    // A run that is read only overrides an unlocked file. This must stand before the loop below,
    // which spreads the final value of m_bEditable over the remaining controls. The password
    // button is taken away only if the set-up access also forbids changing the password.
    if (m_nMode == kModeRun && m_pSheet && m_pSheet->IsReadOnly()) {
        m_bEditable = 0;
        EnableDlgItem(this, IDC_OPEN, FALSE);
        EnableDlgItem(this, IDC_NEW, FALSE);
        if (!m_pSheet->GetSetUpAccess().IsPasswordChangeable())
            EnableDlgItem(this, IDC_PASSWORD, FALSE);
    }
    for (int id : {IDC_LOAD_OVEN, IDC_LOAD_PRODUCT, IDC_LOAD_RECIPE, IDC_SAVE_AS, IDC_NOTES, IDC_NAME, IDC_OVEN_WIZARD,
                   IDC_RECIPE_WIZARD, IDC_PRODUCT_WIZARD, IDC_SAVE})
        EnableDlgItem(this, id, m_bEditable);
    // A locked file's links show their disabled picture.
    for (int id : {IDC_OVEN_WIZARD, IDC_RECIPE_WIZARD, IDC_PRODUCT_WIZARD})
        if (auto* link = qobject_cast<CHoverControl*>(GetDlgItem(id))) {
            if (CHoverButton* picture = link->GetPictureButton())
                picture->SetPictureState(m_bEditable ? 0 : 3);
            link->update();
        }
    // Comes after the loop, which would otherwise enable Save As again on an editable file.
    if (m_pSheet && m_pSheet->IsNoSaveAs())
        EnableDlgItem(this, IDC_SAVE_AS, FALSE);
}

// Shows the oven's name and makes its preview anew, then goes on to the recipe, whose summary
// depends on the oven as well. Whoever changes the oven or the recipe can therefore call this one
// method. The recipe area is refreshed even without an oven, so that its note appears.
void CPPageProcessOverviewDlg::RefreshOvenArea()
{
    CProcessFile* file = File();
    if (file == nullptr)
        return;
    COven* oven = file->GetOven();
    CString name = oven ? oven->GetManufacturer() : CString();
    // An oven without a manufacturer is named by its file, for which OnLoadOven stores the path in
    // the oven before copying it.
    if (name.IsEmpty() && oven)
        name = process_overview_page::FileTitle(oven->GetFilePath());
    SetDlgItemString(this, IDC_OVEN_NAME, name);
    // The preview is made again: the oven's type may have changed.
    m_preview.reset();
    if (oven != nullptr) {
        m_preview = CreateOvenPreview(oven->GetOvenTypeCode());
        // No preview may be made for the oven's type. The place then stays empty and the click
        // handler finds no preview to enlarge.
        if (m_preview) {
            QWidget* place = GetDlgItem(IDC_PREVIEW);
            m_preview->SetUnitsFormatter(m_formatter);
            m_preview->SetXAxisMode(oven->HasZoneLengths() ? 1 : 0, m_formatter ? m_formatter->GetLengthUnit() : 0);
            m_preview->SetProcessFile(file);
            // Made in its place, it draws the oven's zones.
            m_preview->Create(place, CRect(0, 0, place->width(), place->height()));
            m_preview->SetOnClick([this](CGraphPreview*) { OnOvenPreviewClicked(); });
        }
    }
    RefreshRecipeArea();
}

void CPPageProcessOverviewDlg::OnOvenPreviewClicked()
{
    CProcessFile* file = File();
    if (file == nullptr || file->GetOven() == nullptr || !m_preview)
        return;
    // The preview stays marked while its enlargement is open.
    m_preview->SetSelected(m_preview->GetSelected() ? FALSE : TRUE);
    CLargePreviewerDlg dialog(this);
    dialog.SetProcessFile(file);
    dialog.ShowOvenPreview();
    dialog.DoModal();
    // Tested again because the modal dialog runs its own event loop, and a refresh during that
    // time resets m_preview and can leave it empty.
    if (m_preview)
        m_preview->SetSelected(m_preview->GetSelected() ? FALSE : TRUE);
}

// Appends one row with the label in column 0 and the value in column 1. Row 0 is the grid's
// header, so an empty grid reports a count of 0 and the first entry goes to row 1. The count is
// raised before the cells are written so that the row exists.
void CPPageProcessOverviewDlg::AddSummaryRow(const CString& label, const CString& value)
{
    const ROWCOL row = m_summary->GetRowCount() + 1;
    m_summary->SetRowCount(row);
    m_summary->SetValueRange(CGXRange(row, 0), label);
    m_summary->SetValueRange(CGXRange(row, 1), value);
}

// Appends a row that holds one text across both columns.
void CPPageProcessOverviewDlg::AddNoteRow(UINT textId, bool red)
{
    const ROWCOL row = m_summary->GetRowCount() + 1;
    m_summary->SetRowCount(row);
    m_summary->SetCoveredCellsRowCol(row, 0, row, 1);
    CGXStyle style;
    style.SetInterior(kNoteRowColour);
    if (red)
        style.SetTextColor(kWarningColour);
    m_summary->SetStyleRange(CGXRange(row, 0, row, 1), style);
    // The flag for the red colour also selects the industry's wording: a red note is looked up for
    // the industry, a plain one uses its id directly. A new red note therefore needs a text id
    // that the industry lookup can take.
    m_summary->SetValueRange(CGXRange(row, 0), process_overview_page::OverviewText(textId, red));
}

// Builds the summary from nothing on each call: the rows are dropped and appended again in display
// order. Without a recipe or an oven the grid gives way to a note. Without a formatter the rows of
// figures are left out, but the check against the oven still runs and can add its warning.
void CPPageProcessOverviewDlg::RefreshRecipeArea()
{
    using namespace process_overview_page;
    CProcessFile* file = File();
    if (file == nullptr)
        return;
    CRecipe* recipe = file->GetRecipe();
    COven* oven = file->GetOven();
    SetDlgItemString(this, IDC_RECIPE_NAME, recipe ? recipe->GetName() : CString());
    auto* none = GetDlgItem(IDC_NO_RECIPE);
    if (recipe == nullptr || oven == nullptr) {
        m_summary->hide();
        SetDlgItemString(this, IDC_NO_RECIPE, OverviewText(kOverviewTextNoRecipe));
        none->show();
        return;
    }
    none->hide();
    m_summary->SetRowCount(0);
    m_summary->SetColCount(1);
    // Row 0 is given no height, as the summary has no column headings to show.
    m_summary->SetRowHeight(0, 0, 0);
    for (int column = 0; column < 2; ++column) {
        // A list without the entry keeps the default (the lookup clears it).
        int width = GetResourceListWidth(column, kOverviewTextWidths, column == 0 ? 120 : 160);
        // Six pixels are added to the looked-up width, so the defaults give columns of 126 and
        // 166. These are starting widths, which are fitted to the texts once all rows are filled.
        m_summary->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width + 6);
    }
    if (m_formatter != nullptr) {
        // Row 1: how the product goes through the oven.
        const int type = recipe->GetRecipeType();
        // A speed per zone or per range of cars is not one figure.
        const bool notSet = recipe->GetLineSpeed().IsMultiSpeed();
        CString label = OverviewText(kOverviewTextRecipeTime);
        CString value;
        // The order of these cases matters. A recipe of the process time type shows its index time
        // before anything else is considered, and a kiln recipe with several speeds is caught by
        // notSet before its push interval is read. Only what is left has a single speed, taken
        // from index 0.
        if (type == kOverviewProcessTimeRecipe) {
            label = OverviewText(kOverviewTextProcessTime);
            value = WithUnit(m_formatter->FormatTime(recipe->GetIndexTime().GetMilliseconds()),
                             TimeUnitLabel(*m_formatter), kOverviewTextUnitBrackets, "");
        } else if (IsTimedRecipeType(type)) {
            value = OverviewText(kOverviewTextTimed);
        } else if (notSet) {
            value = OverviewText(kOverviewTextSpeedNotSet);
        } else if (const auto* kiln = dynamic_cast<const CKilnRecipe*>(recipe); type == kOverviewKilnRecipe && kiln) {
            double minutes = 0;
            int car = 1;
            kiln->GetPushIntervalAndCar(0, minutes, car);
            value = WithUnit(m_formatter->FormatValue(minutes, 2), OverviewText(kOverviewTextMinutes).GetString(), kOverviewTextPushUnit, "");
        } else {
            value = WithUnit(m_formatter->FormatSpeed(recipe->GetLineSpeed().GetSpeed(0)),
                             m_formatter->GetSpeedUnitText());
        }
        AddSummaryRow(label, value);
        // The highest and lowest set temperature of the inside zones.
        const COvenSettings& settings = recipe->GetOvenSettings();
        // The first and the last zone are outside the oven and are not counted. With 9 zones in
        // the settings 7 are inside, numbered 1 to 7. Settings with two zones or fewer have none
        // inside and get a note instead of figures.
        const int inside = settings.GetZoneCount() - 2;
        if (inside <= 0) {
            AddNoteRow(kOverviewTextNoZones, false);
        } else {
            double highest = -1000;
            double lowest = 100000;
            for (int zone = 1; zone <= inside; ++zone) {
                CDegreesC first;
                CDegreesC second;
                if (!settings.GetZoneTemperatures(zone, first, second))
                    continue;
                // Both temperatures of a zone take part in both extremes. For one zone with 180
                // and 200 and another with 240 and 235 the rows show 240 as the highest and 180 as
                // the lowest. The comparison is made in Celsius and only the result is converted
                // for display.
                for (double t : {first.GetCelsius(), second.GetCelsius()}) {
                    highest = std::max(highest, t);
                    lowest = std::min(lowest, t);
                }
            }
            const std::string unit = m_formatter->GetTemperatureUnitText();
            AddSummaryRow(OverviewText(kOverviewTextHighest), WithUnit(m_formatter->FormatDegreesC(highest), unit));
            AddSummaryRow(OverviewText(kOverviewTextLowest), WithUnit(m_formatter->FormatDegreesC(lowest), unit));
            CString count;
            count.Format("%d", inside);
            AddSummaryRow(OverviewText(kOverviewTextZoneCount), count);
        }
    }
    if (!recipe->IsCompatibleWithOven(oven, 0))
        AddNoteRow(kOverviewTextMisfit, true);
    // The widths were measured for another font: labels and values whole.
    GrowGridColumnsToText(m_summary, 0, 1);
    const ROWCOL rows = m_summary->GetRowCount();
    // The grid can still be empty here, when there is no formatter and the recipe fits the oven.
    // The range from row 1 to row 0 would then be turned round, so it is not used.
    if (rows > 0)
        m_summary->SetStyleRange(CGXRange(1, 0, rows, 1), CGXStyle().SetReadOnly(TRUE));
    m_summary->EnableCellSelection(FALSE);
    m_summary->show();
}

// Decides which of the three product windows is used. RefreshProductArea and OnProductViewClicked
// both ask here, so that the enlargement shows the same kind of view as the page. A board with its
// node model enabled comes before the 3D forms, and the probe map is the answer for whatever
// remains, including no product.
CPPageProcessOverviewDlg::EProductView CPPageProcessOverviewDlg::ChooseProductView() const
{
    CProcessFile* file = File();
    const CProduct* product = file ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return kProbeMapView;
    const auto* board = dynamic_cast<const CNodedPcb*>(product);
    if (board != nullptr && board->IsNodeModelEnabled())
        return kBoardView;
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    const int family = options ? options->GetProductFamily() : 0;
    // The rack's form that is laid out flat, and the kiln's stacked form.
    constexpr int kOverviewFlatRackForm = 3;
    constexpr int kOverviewStackedKilnForm = 4;
    const int form = product->Get3DObjectKind();
    // A product with a 3D model is shown in 3D in the food family unless its form is 3, and in the
    // kiln family only if its form is 4. Form 3 therefore gives the probe map in both families,
    // while form 1 gives the 3D view for food and the map for a kiln. Other families get the map.
    if (product->Has3DModel() == 1 && ((family == kFamilyFood && form != kOverviewFlatRackForm) ||
                                       (family == kFamilyKiln && form == kOverviewStackedKilnForm)))
        return k3DView;
    return kProbeMapView;
}

// Has the signature that the board window's callback object calls; neither argument is needed,
// since a release anywhere on the board opens the enlargement.
int CPPageProcessOverviewDlg::OnBoardViewReleased(int, va_list)
{
    OnProductViewClicked();
    return 1;
}

// Makes the board window on first need and keeps it; later calls return at once. It is put into
// the probe map's cell and shown or hidden by RefreshProductArea, which has to give it a product
// each time.
void CPPageProcessOverviewDlg::MakeBoardView()
{
    if (m_boardView != nullptr)
        return;
    // The board seen from below with its probes and components, without
    // holes, shown only: a click enlarges it instead of picking.
    m_boardView = MakeProductBoardWindow("PageProcessPCBWindowOverview", 1, 1, 0);
    m_boardView->SetShowHoles(0);
    m_boardView->SetBackgroundColour(kEmptyBoardColour);
    m_boardView->SetLButtonUpCallback(
        new CMemberPtr<CPPageProcessOverviewDlg>(this, &CPPageProcessOverviewDlg::OnBoardViewReleased));
    m_boardView->setMinimumSize(320, 120);
    m_boardView->setProperty("controlId", IDC_PRODUCT_VIEW);
    // The cast holds because the constructor installs a QGridLayout. Adding the window to that
    // layout also makes it a child of the page, which then deletes it.
    static_cast<QGridLayout*>(layout())->addWidget(m_boardView, m_productViewRow, 0, 1, 4);
}

// Like MakeBoardView, this makes the window once and puts it into the shared cell. It gets its own
// control id, whereas the board window takes the one of the probe map.
void CPPageProcessOverviewDlg::Make3DView()
{
    if (m_3DView != nullptr)
        return;
    // Shown only: the rack keeps its place, a click enlarges it.
    m_3DView = MakeProduct3DWindow("PageProcessOverview3DProbeWindow");
    m_3DView->SetProbeMoving(0);
    m_3DView->SetFixedView(TRUE);
    m_3DView->SetLButtonUpCallback([this](CG3DProbeWindow&) { OnProductViewClicked(); });
    m_3DView->setMinimumSize(320, 120);
    m_3DView->setProperty("controlId", IDC_3D_VIEW);
    static_cast<QGridLayout*>(layout())->addWidget(m_3DView, m_productViewRow, 0, 1, 4);
}

// Takes the old product out of every window before choosing the new view, so that no hidden window
// keeps a pointer to a map or product that is replaced. Windows for boards and racks are made only
// when first chosen. Without a product all of them stay hidden and the method ends early.
void CPPageProcessOverviewDlg::RefreshProductArea()
{
    CProcessFile* file = File();
    CProduct* product = file ? file->GetProduct() : nullptr;
    SetDlgItemString(this, IDC_PRODUCT_NAME, product ? product->GetProductName() : CString());
    // The map lets go of the old probes before it is made anew.
    m_productView->SetProduct(nullptr, 0, nullptr);
    m_productMap.reset();
    if (m_boardView != nullptr)
        m_boardView->SetProduct(nullptr);
    if (m_3DView != nullptr)
        m_3DView->SetModel(nullptr, 0, 0);
    const EProductView view = ChooseProductView();
    if (product != nullptr && view == kBoardView)
        MakeBoardView();
    if (product != nullptr && view == k3DView)
        Make3DView();
    m_productView->setVisible(product != nullptr && view == kProbeMapView);
    if (m_boardView != nullptr)
        m_boardView->setVisible(product != nullptr && view == kBoardView);
    if (m_3DView != nullptr)
        m_3DView->setVisible(product != nullptr && view == k3DView);
    if (product == nullptr)
        return;
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    const int family = options ? options->GetProductFamily() : 0;
    const int shown = CLargePreviewerDlg::ShownProbeCount(product, family);
    switch (view) {
    case kBoardView: {
        // The plain cast is enough, because ChooseProductView returns kBoardView only after a
        // dynamic cast to CNodedPcb has succeeded.
        auto* board = static_cast<CNodedPcb*>(product);
        // The node model can be enabled before its parts are there. The window then keeps the null
        // product set above and is drawn as an empty board.
        if (board->GetPcb() != nullptr && board->GetNodeHolder() != nullptr && board->IsModelReady())
            m_boardView->SetProduct(board, 1, shown);
        else
            m_boardView->SetBackgroundColour(kEmptyBoardColour);
        m_boardView->RefreshScene();
        return;
    }
    case k3DView:
        ShowProductRack(m_3DView, product, family == kFamilyFood ? 0 : 1);
        return;
    case kProbeMapView: break;
    }
    // Racks and loads are shown in their picture's own proportions with
    // every probe inside it; a laminator's module is shown in its quarters.
    const int rack = family == kFamilyFurnace || family == kFamilyFood || family == kFamilyKiln ? 1 : 0;
    m_productView->m_keepPictureAspect = rack;
    m_productView->m_clamp = rack;
    const COven* oven = file->GetOven();
    const int laminator =
        CLargePreviewProbeMapContent::IsDividedMap(family, oven != nullptr ? oven->GetOvenTypeCode() : 0) ? 1 : 0;
    m_productView->m_quarterCross = laminator;
    // The map refers to the product and the view refers to the map, so the map is kept in a member
    // for as long as it is shown. The division is set before the view receives the map and its
    // image, and the layout is calculated after that.
    m_productMap = std::make_unique<CProductProbeMap>(product);
    m_productMap->SetMapDivision(laminator ? CLargePreviewProbeMapContent::kDividedMapDivision : 1);
    m_productView->SetProduct(m_productMap.get(), shown, m_productMap->GetImage());
    m_productView->SetDisplayFlag(1);
    m_productView->RecalcLayout();
    m_productView->Redraw();
}

// Opens the enlargement that matches the view on the page. The dialog is given the page's own
// board or 3D window to work from, so the product area is set up again once it has closed.
void CPPageProcessOverviewDlg::OnProductViewClicked()
{
    CProcessFile* file = File();
    CProduct* product = file ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    const EProductView view = ChooseProductView();
    if (view == kBoardView) {
        // A board without its node model has nothing to enlarge.
        auto* board = static_cast<CNodedPcb*>(product);
        if (board->GetPcb() == nullptr || board->GetNodeHolder() == nullptr || !board->IsModelReady())
            return;
    }
    CLargePreviewerDlg dialog(this);
    dialog.SetProcessFile(file);
    dialog.SetProduct(product);
    switch (view) {
    case kBoardView: dialog.ShowPcbWindow(0, m_boardView); break;
    case k3DView: dialog.Show3DProbeWindow(0, m_3DView); break;
    case kProbeMapView:
        dialog.ShowProbeMapEditor(0, 0);
        // The enlargement keeps a laminator module's quarters.
        dialog.m_probeMapOptionValue = m_productView->m_quarterCross;
        break;
    }
    dialog.DoModal();
    RefreshProductArea();
}

// Acts only when data is taken from the page; the refresh methods do the filling. It also serves
// as the page's check, since a recipe and product that cannot be matched to the oven make the
// exchange fail. In run mode the typed name has already been stored by then.
void CPPageProcessOverviewDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CProcessFile* file = File();
    if (file == nullptr || !pDX->m_bSaveAndValidate)
        return;
    if (m_nMode == kModeRun) {
        CString name;
        DDX_Text(pDX, IDC_NAME, name);
        name.Trim();
        file->SetProcessName(process_overview_page::FolderOf(file->GetProcessName()) + name +
                             process_overview_page::OverviewText(process_overview_page::kOverviewProcessExtension));
    }
    if (m_pSheet && !m_pSheet->MatchRecipeAndProductToOven())
        pDX->Fail();
}

// Runs DoDataExchange in its saving direction. False means that the exchange failed, and callers
// must then stop before they save, close or ask for a password.
bool CPPageProcessOverviewDlg::WritePageData()
{
    return UpdateData(TRUE) != FALSE;
}

// Lets the sheet fit the recipe to the oven and returns false if that is not possible or there is
// no sheet. The fitting can change the recipe, and only then is the display refreshed. It has to
// run before the file is written, so that the file receives the fitted recipe.
bool CPPageProcessOverviewDlg::FitRecipe()
{
    int adapted = 0;
    if (!m_pSheet || !m_pSheet->FitRecipeToOven(&adapted))
        return false;
    if (adapted)
        RefreshOvenArea();
    return true;
}

// In run mode, or without a sheet, the page never holds up closing. Otherwise a failed exchange or
// the answer to the question about unsaved changes can keep the sheet open.
BOOL CPPageProcessOverviewDlg::OnQueryCancel()
{
    if (m_pSheet == nullptr || m_pSheet->IsRunMode())
        return TRUE;
    if (!WritePageData())
        return FALSE;
    const int close = m_pSheet->QuerySaveChanges();
    // Refreshed whatever the answer was, because the page can stay open and must then agree with
    // the process file.
    RefreshOvenArea();
    return close ? TRUE : FALSE;
}

// Asks for a file to open or to save. The path goes in as the folder to start from and comes back
// as the chosen file, so callers fill it from the options first. The result is false when the
// prompt is given up or leaves an empty path. The kind is used only for opening, and an empty
// validator is passed when there is nothing to check.
bool CPPageProcessOverviewDlg::PromptForPath(CString& path, int open, const CString& kind, UINT filter,
                                             UINT extension, UINT title, int folderKind,
                                             std::function<bool(const CString&)> validator, const CString& proposed)
{
    SFilePromptRequest request;
    request.fileName = proposed;
    request.filterId = filter;
    request.defaultExtensionId = extension;
    request.path = &path;
    request.open = open;
    request.overwritePrompt = open ? 0 : 1;
    if (open) {
        request.className = kind;
        // Drops the leading C of the class name, so that COven becomes Oven and CProcessFile
        // becomes ProcessFile. The kind passed for opening must therefore start with that letter.
        request.rootPath = kind.Mid(1);
    }
    request.kindNameId = title;
    request.folderKind = folderKind;
    request.validator = std::move(validator);
    request.parent = this;
    return PromptFileName(request) != 0 && !path.IsEmpty();
}

// Checks a chosen oven file while the prompt is still in charge. Only a run limited to conveyors
// restricts the choice, and then only type code 0 passes. The file is loaded into a local oven, so
// the process file is not touched whatever the result.
bool CPPageProcessOverviewDlg::AcceptOvenFile(const CString& path) const
{
    if (m_nMode != kModeRun || m_pSheet == nullptr || !m_pSheet->IsConveyorOnly())
        return true;
    COven oven;
    if (!IsOvenFile(path, 0) || !LoadOven(&oven, path, 0, 0))
        return false;
    if (oven.GetOvenTypeCode() != 0) {
        ShowMessageBox(process_overview_page::OverviewIndustryId(process_overview_page::kOverviewMsgOvenNotConveyor),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

bool CPPageProcessOverviewDlg::AcceptProcessFile(const CString& path) const
{
    if (m_nMode != kModeRun || m_pSheet == nullptr || !m_pSheet->IsConveyorOnly())
        return true;
    CProcessFile file;
    if (!LoadProcessFile(&file, path, 0, 0))
        return false;
    // A process file without an oven is refused in the same way as one with another type of oven,
    // since neither gives the run its conveyor.
    if (file.GetOven() == nullptr || file.GetOven()->GetOvenTypeCode() != 0) {
        ShowMessageBox(process_overview_page::kOverviewMsgProcessNotConveyor, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

// Restricts products in the reflow family only. The oven of the current process decides what fits,
// so the same file can be accepted for one process and refused for another. A process without an
// oven is treated as type 0 and takes a board.
bool CPPageProcessOverviewDlg::AcceptProductFile(const CString& path) const
{
    if (!process_overview_page::IsReflowFamily())
        return true;
    CProduct product;
    if (!IsProductFile(path, 0) || !LoadProduct(&product, path, 0, 0))
        return false;
    // Wave-solder ovens take the wave products, every other oven a board.
    const CProcessFile* file = File();
    const int ovenType = file && file->GetOven() ? file->GetOven()->GetOvenTypeCode() : 0;
    const int type = product.GetProductType();
    const bool wave = ovenType == 3 || ovenType == 5;
    // Oven types 3 and 5 take product types 1 and 2; any other oven takes type 0 alone. With oven
    // type 5 a product of type 2 passes, while a product of type 0 brings up the message.
    if (wave ? (type == 1 || type == 2) : type == 0)
        return true;
    ShowMessageBox(process_overview_page::kOverviewMsgWrongProductType, MB_ICONEXCLAMATION | MB_OK);
    return false;
}

// In the reflow family the recipe's type must suit the current oven; a missing oven counts as type
// 0. Other families accept any file here and leave a bad one to LoadRecipe.
bool CPPageProcessOverviewDlg::AcceptRecipeFile(const CString& path) const
{
    if (!process_overview_page::IsReflowFamily())
        return true;
    const CProcessFile* file = File();
    const int ovenType = file && file->GetOven() ? file->GetOven()->GetOvenTypeCode() : 0;
    return ValidateRecipeFile(path, 0, 0, 1, RecipeTypeForOvenType(ovenType)) != 0;
}

// Replaces the contents of the process file's oven, not the object itself, so pointers to that
// oven stay valid. A prompt given up or a failed load returns before anything has been changed.
void CPPageProcessOverviewDlg::OnLoadOven()
{
    CProcessFile* file = File();
    if (file == nullptr || file->GetOven() == nullptr)
        return;
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetOvenDir();
    using process_overview_page::OverviewIndustryId;
    if (!PromptForPath(path, 1, "COven", OverviewIndustryId(361), OverviewIndustryId(362), OverviewIndustryId(1283),
                       kFolderOvens, [this](const CString& p) { return AcceptOvenFile(p); }))
        return;
    auto oven = std::make_unique<COven>();
    if (!LoadOven(oven.get(), path, 1, 1))
        return;
    // Set before the copy is made, so that the process file's oven carries the path along.
    oven->SetFilePath(path);
    *file->GetOven() = *oven;
    RefreshOvenArea();
}

void CPPageProcessOverviewDlg::OnLoadProduct()
{
    CProcessFile* file = File();
    if (file == nullptr || file->GetProduct() == nullptr)
        return;
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetProductDir();
    if (!PromptForPath(path, 1, "CProduct", 372, 370, 1284, kFolderProducts,
                       [this](const CString& p) { return AcceptProductFile(p); }))
        return;
    auto* board = dynamic_cast<CNodedPcb*>(file->GetProduct());
    // The temporary is of the same kind as the product it will be copied into, so that loading and
    // copying can include what a CNodedPcb has beyond a CProduct.
    std::unique_ptr<CProduct> product(board ? new CNodedPcb : new CProduct);
    if (!LoadProduct(product.get(), path, 1, 1))
        return;
    product->SetFilePath(path);
    file->GetProduct()->CopyFrom(*product);
    // A run also has to be told about the new product, but only if its document supplies the
    // function for it. This comes after the copy, because the process file's own product is passed
    // on.
    if (m_nMode == kModeRun && m_pSheet->GetDocument().applyProductToRun)
        m_pSheet->GetDocument().applyProductToRun(*file->GetProduct());
    RefreshProductArea();
    m_pSheet->SetProductChanged(1);
}

// The document supplies the empty recipe, as the kind of recipe to load into is not known here.
// Without that function nothing can be loaded. The document's defaults are applied after the copy,
// so that they act on the loaded recipe.
void CPPageProcessOverviewDlg::OnLoadRecipe()
{
    CProcessFile* file = File();
    if (file == nullptr || file->GetRecipe() == nullptr || !m_pSheet->GetDocument().createDefaultRecipe)
        return;
    SProcessSheetDocument& document = m_pSheet->GetDocument();
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetRecipeDir();
    if (!PromptForPath(path, 1, "CRecipe", 371, 369, 1285, kFolderRecipes,
                       [this](const CString& p) { return AcceptRecipeFile(p); }))
        return;
    std::unique_ptr<CRecipe> recipe(document.createDefaultRecipe());
    if (!recipe || !LoadRecipe(recipe.get(), path, 1, 1))
        return;
    recipe->SetFilePath(path);
    file->GetRecipe()->CopyFrom(*recipe, 1);
    if (document.setUpDefaults)
        document.setUpDefaults(file);
    RefreshOvenArea();
}

// The wizard works on a new oven, which replaces the contents of the old one only on IDOK.
// Cancelling therefore leaves the process as it was.
void CPPageProcessOverviewDlg::OnOvenWizard()
{
    CProcessFile* file = File();
    if (file == nullptr || file->GetOven() == nullptr)
        return;
    auto oven = std::make_unique<COven>();
    // A conveyor-only run takes a conveyor oven only.
    const bool conveyorOnly = m_nMode == kModeRun && m_pSheet && m_pSheet->IsConveyorOnly();
    if (RunOvenSetupWizard(oven.get(), CString(), this, conveyorOnly ? 1 : 0, conveyorOnly ? 0 : 11) != IDOK)
        return;
    *file->GetOven() = *oven;
    RefreshOvenArea();
}

// Follows the same steps as OnLoadProduct, with the wizard in place of the file: a temporary of
// the matching kind, the copy, the run, the refresh and the mark that the product has changed.
void CPPageProcessOverviewDlg::OnProductWizard()
{
    CProcessFile* file = File();
    if (file == nullptr || file->GetProduct() == nullptr)
        return;
    const bool board = dynamic_cast<CNodedPcb*>(file->GetProduct()) != nullptr;
    std::unique_ptr<CProduct> product(board ? new CNodedPcb : new CProduct);
    if (RunProductSetupWizard(product.get(), CString(), this) != IDOK)
        return;
    file->GetProduct()->CopyFrom(*product);
    if (m_nMode == kModeRun && m_pSheet->GetDocument().applyProductToRun)
        m_pSheet->GetDocument().applyProductToRun(*file->GetProduct());
    RefreshProductArea();
    m_pSheet->SetProductChanged(1);
}

// Unlike the other two wizards, this one is given the process file itself through the document's
// function. The page is refreshed only when that function reports success.
void CPPageProcessOverviewDlg::OnRecipeWizard()
{
    CProcessFile* file = File();
    if (file == nullptr || file->GetRecipe() == nullptr || !m_pSheet->GetDocument().runRecipeWizard)
        return;
    if (m_pSheet->GetDocument().runRecipeWizard(*file))
        RefreshOvenArea();
}

// The page's data is stored and the recipe fitted before the question is asked; if either fails,
// the password stays as it is. The lock is read again afterwards, since the answer can enable or
// disable the whole page.
void CPPageProcessOverviewDlg::OnPassword()
{
    CProcessFile* file = File();
    if (file == nullptr || !WritePageData() || !FitRecipe())
        return;
    AskObjectPassword(*file, m_passwords);
    RefreshLockState();
}

void CPPageProcessOverviewDlg::OnNotes()
{
    CProcessFile* file = File();
    if (file == nullptr)
        return;
    CProcessNotesDlg dialog(this);
    dialog.m_pProcessFile = file;
    dialog.m_bEditable = m_bEditable;
    dialog.DoModal();
}

// Empties the process file in place, keeping its oven, recipe and product objects. These three are
// reset together or not at all, whereas name and notes are cleared in either case.
void CPPageProcessOverviewDlg::OnNew()
{
    CProcessFile* file = File();
    if (file == nullptr || m_pSheet == nullptr)
        return;
    const int run = m_pSheet->GetDocument().runType;
    // For these two run types the tolerance and ideal curves survive a new process; in any other
    // case they are removed with the rest of the recipe.
    const bool keepCurves = m_nMode == kModeRun && (run == 6 || run == 7);
    COven* oven = file->GetOven();
    CRecipe* recipe = file->GetRecipe();
    CProduct* product = file->GetProduct();
    if (oven && recipe && product) {
        *oven = COven();
        // The recipe of a new process file has no name, texts, file or
        // speed of the one before.
        recipe->ResetSettings();
        // The zone settings are cleared and then made to fit the oven, which has to be the new
        // one. The oven must therefore be reset before the recipe.
        recipe->GetOvenSettings().Clear();
        recipe->AdaptToOven(*oven);
        recipe->RemoveAllAnalysisParameters();
        if (!keepCurves) {
            recipe->RemoveAllToleranceCurves();
            recipe->RemoveAllIdealCurves();
        }
        if (auto* board = dynamic_cast<CNodedPcb*>(product)) {
            board->CopyFrom(CNodedPcb());
            // With the node model off, ChooseProductView no longer picks the board window for the
            // emptied board.
            board->SetNodeModelEnabled(0);
        } else {
            product->CopyFrom(CProduct());
        }
    }
    // With no name left, OnSave refuses to write and the user has to give one through Save As.
    file->SetProcessName(CString());
    file->SetNotes(CString());
    if (m_pSheet->GetDocument().setUpDefaults)
        m_pSheet->GetDocument().setUpDefaults(file);
    RefreshAll();
}

// Makes the current state the one that later changes are measured against; OnOpen uses it as well,
// as a file just opened has no changes. The baseline is replaced only if there is one, so without
// one the modified mark is left alone. Callers must have a process file, which guarantees the
// sheet.
void CPPageProcessOverviewDlg::AfterProcessFileSaved()
{
    CProcessFile* file = File();
    if (file && m_pSheet->GetBaselineProcessFile()) {
        m_pSheet->SetBaselineProcessFile(new CProcessFile(*file));
        m_pSheet->SetModified(0);
    }
    m_pSheet->SetProductChanged(0);
}

void CPPageProcessOverviewDlg::OnOpen()
{
    using namespace process_overview_page;
    CProcessFile* file = File();
    if (file == nullptr || m_pSheet == nullptr)
        return;
    // Replacing a process file edited by itself could lose changes, so the page is written first
    // and the question follows. In run mode neither step is taken.
    if (m_nMode == kModeProcessFile && (!WritePageData() || !m_pSheet->QuerySaveChanges()))
        return;
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetProcessDir();
    if (!PromptForPath(path, 1, "CProcessFile", 485, 33407, kOverviewTitleProcess, kFolderProcessFiles,
                       [this](const CString& p) { return AcceptProcessFile(p); }))
        return;
    auto loaded = std::make_unique<CProcessFile>();
    const auto& load = m_pSheet->GetDocument().loadProcessFile;
    // The document's own loader is used if it has one, with LoadProcessFile as the fallback.
    // Either fills a separate object, so a failed load leaves the present process file whole.
    if (load ? !load(loaded.get(), path) : !LoadProcessFile(loaded.get(), path, 1, 1))
        return;
    // A run keeps its set-up's windows in its own time.
    if (CVekfile* run = Run())
        MoveRecipeTimeWindows(*run, loaded->GetRecipe(), 1);
    *file = *loaded;
    // Set after the assignment, which has just overwritten the name with the one held by the
    // loaded object.
    file->SetProcessName(path);
    RefreshAll();
    AfterProcessFileSaved();
}

void CPPageProcessOverviewDlg::OnSaveAs()
{
    using namespace process_overview_page;
    CProcessFile* file = File();
    if (file == nullptr || !WritePageData() || !FitRecipe())
        return;
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetProcessDir();
    const CString folder = FolderOf(file->GetProcessName());
    // The folder of the present file is preferred to the one from the options, so that a variant
    // lands beside its origin. The options' folder is used when the name has no folder, as after
    // OnNew.
    if (!folder.IsEmpty())
        path = folder;
    if (!PromptForPath(path, 0, CString(), 485, 33407, kOverviewTitleProcess, kFolderProcessFiles, {},
                       FileTitle(file->GetProcessName())))
        return;
    file->SetProcessName(path);
    if (!SaveToFile(*file, path))
        return;
    AfterProcessFileSaved();
    SetDlgItemString(this, IDC_NAME, FileTitle(path));
    if (m_nMode == kModeProcessFile)
        m_pSheet->SetFileTitle(OverviewText(kOverviewTitleProcess), path);
}

// The run whose time the recipe's windows are counted in, or null when a process file is edited by
// itself. OnOpen and SaveToFile skip moving the windows when it is null.
CVekfile* CPPageProcessOverviewDlg::Run() const
{
    return m_nMode == kModeRun && m_pSheet != nullptr ? m_pSheet->GetDocument().run : nullptr;
}

// Writes a copy, because the windows are moved by -1 here, the reverse of the 1 used in OnOpen.
// Moving them in the process file itself would shift the windows that the run goes on using.
bool CPPageProcessOverviewDlg::SaveToFile(const CProcessFile& file, const CString& path) const
{
    // A file counts the windows from the probes' first samples, whichever
    // run it is put on later.
    CProcessFile written(file);
    if (CVekfile* run = Run())
        MoveRecipeTimeWindows(*run, written.GetRecipe(), -1);
    return SaveProcessFile(&written, path) != 0;
}

void CPPageProcessOverviewDlg::OnSave()
{
    using namespace process_overview_page;
    CProcessFile* file = File();
    if (file == nullptr || m_nMode != kModeProcessFile || !WritePageData())
        return;
    // Tested before the recipe is fitted, so that a save refused for want of a name does not
    // change the recipe.
    if (FileTitle(file->GetProcessName()).IsEmpty()) {
        ShowMessageBox(kOverviewMsgNoName, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The order matters: the recipe is fitted first and written then, and AfterProcessFileSaved is
    // reached only if both succeeded. After a failed save the changes still count as unsaved.
    if (!FitRecipe() || !SaveToFile(*file, file->GetProcessName()))
        return;
    AfterProcessFileSaved();
}
