/*
 * Edits the product held by the sheet's process file through text fields, a probe grid and one of
 * three views: picture, board or 3-D. OnSetActive works out what may be edited and refills the
 * page from the product, and DoDataExchange writes the fields back when the page is saved. Between
 * the two, several handlers write valid input to the product at once so that the view follows.
 * RefreshPictureView settles which view applies, creates it when first needed and hands it the
 * product. The sheet is told of changes through its modified and product-changed marks, which
 * AfterProductSaved clears again after a load or a save.
 */
#include "kalvix/setup/ui/product/process_product_page.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/export/edit_brenhold_info_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "kalvix/setup/ui/probe_standard_pictures_dlg.h"
#include "kalvix/setup/ui/product/product_views.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace process_product_page {
constexpr UINT kProductPageTitleText = 919;
// Applied to both the name and the family box, which stop taking characters at this length.
constexpr int kProductNameLength = 30;
constexpr int kProductCommentsLength = 260;
constexpr int kProductPasswordPromptKind = 3;
constexpr UINT kProductPageWaveText = 172;
constexpr UINT kProductPagePalletText = 1596;
} // namespace process_product_page

// The page's tab caption.
constexpr UINT kProductPageCaption = 38628;

// Builds the controls in code and wires them to the handlers. loadProduct shows the Load button;
// productFile says the page stands on a product file of its own, with Save, Password and a lock
// mark; fixedLayout locks the dimensions, alignment and probe layout while the texts stay
// editable. No product data is read here: that waits for OnInitDialog and OnSetActive.
CPPageProcessProductDlg::CPPageProcessProductDlg(CPSheetProcess* sheet, int loadProduct, int productFile,
                                                 int fixedLayout)
    : CPropertyPage(IDD, kProductPageCaption), m_pSheet(sheet), m_bLoadProduct(loadProduct), m_bProductFile(productFile),
      m_bFixedLayout(fixedLayout)
{
    using namespace process_product_page;
    auto* layout = new QGridLayout(this);
    // An id of 0 places a label that is not registered as a control, so it cannot be found by id
    // later.
    auto addLabel = [this, layout](const char* text, int id, int row) {
        auto* label = new QLabel(QString::fromLatin1(text));
        layout->addWidget(id ? AddControl(label, id) : label, row, 0);
    };
    addLabel("Name:", IDC_NAME_LABEL, 0);
    auto* name = new QLineEdit;
    name->setMaxLength(kProductNameLength);
    layout->addWidget(AddControl(name, IDC_NAME), 0, 1, 1, 2);
    addLabel("Family:", IDC_FAMILY_LABEL, 1);
    auto* family = new QLineEdit;
    family->setMaxLength(kProductNameLength);
    layout->addWidget(AddControl(family, IDC_FAMILY), 1, 1, 1, 2);
    addLabel("Comments:", IDC_COMMENTS_LABEL, 2);
    auto* comments = new QLineEdit;
    comments->setMaxLength(kProductCommentsLength);
    layout->addWidget(AddControl(comments, IDC_COMMENTS), 2, 1, 1, 2);
    // The running grid row. It starts at 3 because name, family and comments take rows 0 to 2; the
    // two dimensions move it to 5, the three alignment boxes to 8, and the laminator, note, view
    // and count rows to 12. A control row added in between shifts everything below it by itself.
    int row = 3;
    for (auto [edit, unit, labelId, label] : {std::tuple{IDC_LENGTH, IDC_LENGTH_UNIT, IDC_LENGTH_LABEL, "Length:"},
                                              std::tuple{IDC_WIDTH, IDC_WIDTH_UNIT, IDC_WIDTH_LABEL, "Width:"}}) {
        addLabel(label, labelId, row);
        auto* box = new QLineEdit;
        layout->addWidget(AddControl(box, edit), row, 1);
        layout->addWidget(AddControl(new QLabel, unit), row++, 2);
        // The id is copied into the handler because the loop variables are gone when it runs.
        // textEdited is sent for typing but not for setText, so filling the page does not come
        // through here.
        connect(box, &QLineEdit::textEdited, this, [this, id = edit] { OnDimensionEdited(id); });
    }
    for (auto [id, text] : {std::pair{IDC_ALIGNMENT_MODE, "Align probes"}, std::pair{IDC_ALIGNMENT_PARAMETER, "Centre"},
                            std::pair{IDC_ALIGNMENT_OPTION, "Aligned along the belt"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(text));
        layout->addWidget(AddControl(box, id), row++, 0, 1, 3);
        // clicked is not sent by setChecked, so a box filled from the product does not trigger the
        // rule; OnSetActive therefore calls ApplyAlignmentRule itself.
        connect(box, &QCheckBox::clicked, this, [this] { ApplyAlignmentRule(); });
    }
    // A laminator's product: its choice of 1 or 4.
    addLabel("Laminator:", IDC_LAMINATOR_LABEL, row);
    auto* laminator = new QComboBox;
    // The choice is stored as item data as well as text: index 0 carries 1 and index 1 carries 4.
    // Code must read the data, since the index is not the product's value.
    for (int choice : {1, 4})
        laminator->addItem(QString::number(choice), choice);
    layout->addWidget(AddControl(laminator, IDC_LAMINATOR), row++, 1);
    // activated reports a choice made by the user and not one set by setCurrentIndex, so loading
    // the page does not write back to the product.
    connect(laminator, qOverload<int>(&QComboBox::activated), this, [this](int) { OnLaminatorChoice(); });
    auto* typeNote = new QLabel;
    typeNote->setWordWrap(true);
    layout->addWidget(AddControl(typeNote, IDC_PRODUCT_TYPE_NOTE), row++, 0, 1, 3);
    auto* viewChecks = new QHBoxLayout;
    for (auto [id, text] : {std::pair{IDC_NODE_MODEL, "Board model"}, std::pair{IDC_3D_VIEW, "3-D view"},
                            std::pair{IDC_ALTERNATE_VIEW, "Alternate view"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(text));
        viewChecks->addWidget(AddControl(box, id));
        // One handler serves the three boxes. The alternate view changes how the load is shown,
        // while the other two change which view is shown and so need the fuller OnViewChoice.
        connect(box, &QCheckBox::clicked, this, [this, id = id] {
            if (id == IDC_ALTERNATE_VIEW)
                OnAlternateView();
            else
                OnViewChoice();
        });
    }
    viewChecks->addStretch(1);
    layout->addLayout(viewChecks, row++, 0, 1, 3);
    // The counts and the carrier on a row of their own: beside the check
    // boxes they made the page wider than a screen.
    auto* counts = new QHBoxLayout;
    for (auto [labelId, editId, text] : {std::tuple{IDC_LAYERS_LABEL, IDC_LAYERS, "Layers:"},
                                         std::tuple{IDC_STACK_LEVELS_LABEL, IDC_STACK_LEVELS, "Levels:"},
                                         std::tuple{IDC_STACK_SECOND_LABEL, IDC_STACK_SECOND, "Columns:"}}) {
        counts->addWidget(AddControl(new QLabel(QString::fromLatin1(text)), labelId));
        auto* count = new QLineEdit;
        count->setMaximumWidth(50);
        counts->addWidget(AddControl(count, editId));
        // One handler serves the three counts and tells them apart by the id, which also selects
        // the limits that apply.
        connect(count, &QLineEdit::textEdited, this, [this, id = editId] { OnCountEdited(id); });
    }
    // A food load is carried as a rack or as a trolley (a tray alone for a
    // batch oven's carrier).
    counts->addWidget(AddControl(new QLabel(QStringLiteral("Carried on:")), IDC_RACK_KIND_LABEL));
    auto* rackKind = new QComboBox;
    counts->addWidget(AddControl(rackKind, IDC_RACK_KIND));
    connect(rackKind, qOverload<int>(&QComboBox::activated), this, [this](int) { OnRackKindChosen(); });
    counts->addStretch(1);
    layout->addLayout(counts, row++, 0, 1, 3);
    // The product's picture with its probes, beside the fields; the board
    // and 3-D windows take the same place when chosen.
    m_viewArea = new QWidget;
    m_viewArea->setMinimumSize(320, 220);
    auto* viewLayout = new QGridLayout(m_viewArea);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CProbeMapEditor(m_viewArea, 0);
    viewLayout->addWidget(m_editor, 0, 0);
    // Keeps the grid in step with the picture. Event 2 with a valid probe index is the one acted
    // on; other events, and an index below 0, leave the grid and the change marks alone. m_probes
    // is created further down, before a user can move a probe.
    m_editor->SetMoveCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent& data) {
        if (event != 2 || data.index < 0)
            return;
        m_probes->UpdateRows(data.index);
        MarkProductChanged();
    });
    AddControl(m_editor, IDC_VIEW);
    // The view spans the rows laid out so far: with row at 12 it covers rows 0 to 11, and the
    // stretch goes to row 11, its last one. Controls meant to stand beside the picture must be
    // added before this point.
    layout->addWidget(m_viewArea, 0, 3, row, 5);
    // The picture takes the room the page gains.
    layout->setRowStretch(row - 1, 1);
    // The picture's buttons under it in two rows: its own picture, then the
    // pictures to choose from and the larger view.
    using SPictureButton = std::pair<int, const char*>;
    for (const auto& buttons :
         {std::vector<SPictureButton>{{IDC_IMPORT_PICTURE, "Picture..."}, {IDC_TURN_PICTURE, "Turn"},
                                      {IDC_REMOVE_PICTURE, "Remove"}},
          std::vector<SPictureButton>{{IDC_PROBE_PICTURES, "Probe Pictures..."},
                                      {IDC_STANDARD_PICTURES, "Standard Pictures..."}, {IDC_PREVIEW, "Enlarge..."}}}) {
        auto* pictureButtons = new QHBoxLayout;
        for (const auto& [id, text] : buttons)
            pictureButtons->addWidget(AddControl(new QPushButton(QString::fromLatin1(text)), id));
        pictureButtons->addStretch(1);
        layout->addLayout(pictureButtons, row++, 3, 1, 5);
    }
    m_probes = new CProbeMapGrid;
    m_probes->setMinimumSize(300, 140);
    m_probes->setMaximumHeight(220);
    // The other direction of the link between grid and view: an entry changed in the grid redraws
    // the view.
    m_probes->SetCallback([this](int code, CProbeMapGrid*, int, int) {
        if (code == CProbeMapGrid::kEntryChanged)
            RefreshPictureView();
    });
    layout->addWidget(AddControl(m_probes, CProbeMapGrid::IDC_GRID), row++, 0, 1, 8);
    int column = 0;
    for (auto [id, text] : {std::pair{IDC_LOAD, "Load..."}, std::pair{IDC_SAVE_AS, "Save As..."},
                            std::pair{IDC_SAVE, "Save"}, std::pair{IDC_PASSWORD, "Password..."},
                            std::pair{IDC_CUSTOMER, "Customer..."}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        // The buttons share one row and only the column moves on; the row is advanced once, after
        // the loop, for the lock mark and the note.
        layout->addWidget(AddControl(button, id), row, column++);
    }
    ++row;
    layout->addWidget(AddControl(new QLabel, IDC_LOCK), row, 0);
    layout->addWidget(AddControl(new QLabel, IDC_NOT_EDITABLE), row, 1, 1, 7);
    layout->setColumnStretch(4, 1);
    connect(GetDlgItemAs<QPushButton>(IDC_IMPORT_PICTURE), &QPushButton::clicked, this, [this] { OnImportPicture(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE_PICTURE), &QPushButton::clicked, this, [this] { OnRemovePicture(); });
    connect(GetDlgItemAs<QPushButton>(IDC_TURN_PICTURE), &QPushButton::clicked, this, [this] { OnTurnPicture(); });
    connect(GetDlgItemAs<QPushButton>(IDC_PROBE_PICTURES), &QPushButton::clicked, this, [this] { OnProbePictures(0); });
    connect(GetDlgItemAs<QPushButton>(IDC_STANDARD_PICTURES), &QPushButton::clicked, this,
            [this] { OnProbePictures(1); });
    connect(GetDlgItemAs<QPushButton>(IDC_PREVIEW), &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE_AS), &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(GetDlgItemAs<QPushButton>(IDC_PASSWORD), &QPushButton::clicked, this, [this] { OnPassword(); });
    connect(GetDlgItemAs<QPushButton>(IDC_CUSTOMER), &QPushButton::clicked, this, [this] { OnCustomerInformation(); });
    // Typing marks the sheet as modified, but the text itself stays in the box until
    // DoDataExchange reads it.
    for (int id : {IDC_NAME, IDC_FAMILY, IDC_COMMENTS})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textEdited, this, [this] {
            if (m_pSheet)
                m_pSheet->SetModified(1);
        });

    // The dialogs the page opens are reached through members, so the handlers below depend on what
    // these return and not on a particular dialog.
    m_passwords = PasswordDialogs(kProductPasswordPromptKind, this);
    // The options are read when the prompt opens, so a product folder changed in the meantime is
    // used.
    m_promptPicture = [this] {
        const CGlobalOptions* options = m_pSheet ? m_pSheet->GetOptions() : nullptr;
        return PromptPictureFile(options ? options->GetProductDir() : CString(), this);
    };
    // path goes in as the product folder and comes out as the chosen file. After a cancel an empty
    // string is returned instead, so that the folder is not taken for a board file.
    m_promptBoard = [this] {
        CGlobalOptions* options = m_pSheet ? m_pSheet->GetOptions() : nullptr;
        CString path = options ? options->GetProductDir() : CString();
        constexpr UINT kProductPageIdfFilter = 2731;
        SFilePromptRequest request{.filterId = kProductPageIdfFilter, .path = &path, .open = 1, .preview = 0,
                                   .fixedFolder = options ? options->GetFixProductDir() : 0,
                                   .searchSubFolders = options ? options->GetSearchSubProductDir() : 0,
                                   .validator =
                                       [](const CString& candidate) {
                                           // The candidate is imported into a throwaway board, so
                                           // a file that cannot be read is turned down in the
                                           // prompt while the page's own board stays untouched.
                                           // The real import follows in ImportBoard.
                                           CNodedPcb trial;
                                           return ImportProductBoard(&trial, candidate);
                                       },
                                   .folderKind = kFolderProducts, .parent = this, .options = options};
        return PromptFileName(request) ? path : CString();
    };
    // Both dialogs work on the copy they are given, and the result says whether OnProbePictures
    // should take it over.
    m_editProbePictures = [this](int standard, CProduct& copy) {
        if (standard) {
            CProbeStandardPicturesDlg dialog(&copy, this);
            return dialog.DoModal() == IDOK;
        }
        CProbePicturesDlg dialog(&copy, this);
        return dialog.DoModal() == IDOK;
    };
    m_editCustomerInformation = [this](CString& text) {
        CEditBrenholdInfoDlg dialog(this, text);
        if (dialog.DoModal() != IDOK)
            return false;
        // The caller's text is replaced after OK alone; a cancelled dialog leaves it as it was.
        text = dialog.GetInfo();
        return true;
    };
}

// The child widgets are deleted by the base class, after the members of this class are gone.
// Without this the editor would still point at the probe map that m_map owned.
CPPageProcessProductDlg::~CPPageProcessProductDlg()
{
    // The views let go of the product and the map before they go.
    m_editor->SetProduct(nullptr, 0, nullptr);
    if (m_boardWindow)
        m_boardWindow->SetProduct(nullptr);
    if (m_3DWindow)
        m_3DWindow->SetModel(nullptr, 0, 0);
}

// Looks the product up at each call instead of keeping a pointer. The result is null without a
// sheet, without a process file or when the file has no product, and a result that is not null
// proves that the first two exist. The handlers rely on this when they use m_pSheet without a
// test.
CProduct* CPPageProcessProductDlg::Product() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? file->GetProduct() : nullptr;
}

// Does what is needed once: the units, the product family and the controls whose visibility
// depends on options or on how the page was opened. The product's values are filled in by
// OnSetActive, which runs again when the page is returned to.
BOOL CPPageProcessProductDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const IAppServices* app = GetAppServices();
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // The family steers most of the layout decisions below. Without options it is 0.
    m_nFamily = options ? options->GetProductFamily() : 0;
    m_probes->SetUnitsFormatter(m_formatter);
    m_probes->InitializeGrid();
    // Without a formatter the unit labels stay empty, and DoDataExchange and OnDimensionEdited do
    // nothing.
    if (m_formatter)
        for (int id : {IDC_LENGTH_UNIT, IDC_WIDTH_UNIT})
            SetDlgItemString(this, id, CString(m_formatter->GetLengthUnitText().c_str()));
    for (int id : {IDC_FAMILY, IDC_FAMILY_LABEL})
        GetDlgItem(id)->setVisible(m_nFamily == kFamilyReflow);
    GetDlgItem(IDC_CUSTOMER)->setVisible(options != nullptr && options->GetBrenholdExport() != 0);
    GetDlgItem(IDC_LOAD)->setVisible(m_bLoadProduct != 0);
    for (int id : {IDC_SAVE, IDC_PASSWORD, IDC_LOCK})
        GetDlgItem(id)->setVisible(m_bProductFile != 0);
    SetDlgItemString(this, IDC_NOT_EDITABLE, CString(LoadStringText(IDS_NOT_EDITABLE).c_str()));
    if (m_bProductFile && m_pSheet) {
        m_pSheet->PresentStandalone();
        // The probes a new product is given are part of it as opened.
        GiveDefaultProbes();
        // The baseline is a copy of its own, so later edits do not reach it. It must be taken
        // after the default probes are given, or a product just opened would already differ from
        // it. The modified mark is cleared last so that the page opens as unchanged.
        if (CProduct* product = Product())
            m_pSheet->SetBaselineProduct(new CProduct(*product));
        m_pSheet->SetModified(0);
    }
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

// Does nothing inside a process file, where the sheet's title is not this page's to set. It is
// called again after Save As because the path in the title has changed.
void CPPageProcessProductDlg::SetStandaloneTitle()
{
    if (m_bProductFile && m_pSheet && Product())
        m_pSheet->SetFileTitle(CString(LoadStringText(process_product_page::kProductPageTitleText).c_str()),
                               Product()->GetFilePath());
}

// Brings the whole page in line with the product. The order matters: the editing rights come first
// because the later steps read them, the rack's form and default probes are settled before they
// are shown, and the views and their buttons come last because they depend on the boxes filled
// before. OnLoad and OnPassword also call it to show the product afresh.
BOOL CPPageProcessProductDlg::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CProduct* product = Product();
    // Past this point the sheet and the file are known to exist, since the product was reached
    // through them.
    if (product == nullptr)
        return active;
    // Three conditions can take editing away: a file that is protected and still locked, a
    // read-only sheet even if the file was unlocked, and, on a product file's page, the product's
    // own lock. Inside a process file the product's lock is not asked about here.
    m_bEditable = !file->IsPasswordProtected() || file->IsUnlocked();
    if (m_pSheet->IsReadOnly())
        m_bEditable = false;
    if (m_bProductFile && product->IsPasswordProtected() && !product->IsUnlocked())
        m_bEditable = false;
    SetStandaloneTitle();
    // In a process file the oven decides the rack's form, and with it
    // whether a 3-D or stacked view is offered: the oven page may have
    // changed its type since the product was last shown.
    const COven* oven = file->GetOven();
    if (!m_bProductFile && oven != nullptr && (m_nFamily == kFamilyFood || m_nFamily == kFamilyKiln) &&
        !(file->IsPasswordProtected() && !file->IsUnlocked()) && !m_pSheet->IsReadOnly())
        product->Set3DObjectKind(ProductLayoutForOvenType(oven->GetOvenTypeCode(), product->Get3DObjectKind()));
    GiveDefaultProbes();
    // While this is set, the handlers for dimensions, counts, laminator and rack kind return at
    // once, so values being filled in are not taken for user input.
    m_bLoading = true;
    UpdateData(FALSE);
    m_bLoading = false;
    // The boxes show the product's own values again, so nothing counts as typed. Left set, these
    // flags would make the next save write back a rounded figure.
    m_bLengthTyped = false;
    m_bWidthTyped = false;
    m_probes->SetProduct(product);
    m_probes->Rebuild();
    // There are two levels of editing. A fixed layout closes the dimensions, alignment, laminator
    // choice and probe layout, while names and comments follow m_bEditable alone. The grid is
    // given both levels.
    const BOOL open = m_bEditable && !m_bFixedLayout ? TRUE : FALSE;
    for (int id : {IDC_NAME, IDC_FAMILY, IDC_COMMENTS})
        EnableDlgItem(this, id, m_bEditable ? TRUE : FALSE);
    for (int id : {IDC_LENGTH, IDC_WIDTH, IDC_ALIGNMENT_MODE, IDC_LAMINATOR})
        EnableDlgItem(this, id, open);
    m_probes->EnableEditing(open, m_bEditable ? TRUE : FALSE);
    // Needs the alignment box already filled by UpdateData, because it enables the two dependent
    // boxes from that state.
    ApplyAlignmentRule();
    ApplyLayout();
    auto* lock = GetDlgItem(IDC_LOCK);
    lock->setVisible(m_bProductFile && product->IsPasswordProtected());
    // The lock mark is red while the product is locked and black once it has been unlocked; it is
    // hidden when there is no password.
    lock->setStyleSheet(product->IsUnlocked() ? QStringLiteral("color: black") : QStringLiteral("color: red"));
    // The note also appears for a fixed layout, where the texts can still be edited.
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!m_bEditable || m_bFixedLayout);
    m_editor->m_pFormatter = m_formatter;
    // Refreshing comes before the buttons because it can withdraw the 3-D view and untick its box,
    // and the buttons are enabled according to the view in force.
    RefreshPictureView();
    EnablePictureButtons();
    return active;
}

// Runs from OnInitDialog before m_bEditable has been worked out, so it makes its own test for
// locks and read-only sheets. Only an empty probe map is filled: with a default of 6, a product
// without probes gets 6, one with 3 keeps its 3, and a second call changes nothing.
void CPPageProcessProductDlg::GiveDefaultProbes()
{
    // A product without probes starts with the installation's number.
    CProduct* product = Product();
    const CGlobalOptions* options = m_pSheet ? m_pSheet->GetOptions() : nullptr;
    const CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    // The product's own lock counts here even inside a process file, unlike in OnSetActive.
    const bool locked = (file && file->IsPasswordProtected() && !file->IsUnlocked()) ||
                        (m_pSheet && m_pSheet->IsReadOnly()) ||
                        (product && product->IsPasswordProtected() && !product->IsUnlocked());
    if (product != nullptr && !locked && product->GetProbeMapEntryCount() == 0 && options != nullptr &&
        options->GetDefaultNumberOfProbes() > 0)
        product->SetProbeCount(options->GetDefaultNumberOfProbes(), 1);
}

// A simplified layout hides the alignment controls, and the dimensions too except for the reflow
// family. DoDataExchange also asks this to decide whether the dimension boxes may be read. Three
// families have it outright; otherwise the product's form or the oven's type decides.
bool CPPageProcessProductDlg::IsSimplifiedLayout() const
{
    if (m_nFamily == kFamilyFurnace || m_nFamily == kFamilyKiln || m_nFamily == kFamilyFood)
        return true;
    // A product by itself has no oven: its form tells a batch load (0 to 2).
    if (m_bProductFile) {
        // Forms 0, 1 and 2 give the simplified layout; form 3, a negative form or a missing
        // product gives the full one.
        const CProduct* product = Product();
        return product != nullptr && product->Get3DObjectKind() >= 0 && product->Get3DObjectKind() <= 2;
    }
    // Without an oven the full layout is used.
    const CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    const COven* oven = file ? file->GetOven() : nullptr;
    return oven != nullptr && IsTimedOvenType(oven->GetOvenTypeCode());
}

// For these products alignment is not a choice: ApplyLayout replaces the boxes with a note, and
// DoDataExchange treats the mode as set.
bool CPPageProcessProductDlg::IsAlignmentForced() const
{
    const CProduct* product = Product();
    return m_nFamily == kFamilyReflow && product != nullptr && product->IsProductTypeOneOrTwo();
}

// Decides visibility alone; what is enabled is settled in OnSetActive and ApplyAlignmentRule. The
// conditions here must agree with those in DoDataExchange, which reads back some of the same
// controls.
void CPPageProcessProductDlg::ApplyLayout()
{
    using namespace process_product_page;
    const bool simplified = IsSimplifiedLayout();
    const bool forced = IsAlignmentForced();
    const bool alignmentShown = !simplified && !forced;
    for (int id : {IDC_ALIGNMENT_MODE, IDC_ALIGNMENT_PARAMETER})
        GetDlgItem(id)->setVisible(alignmentShown);
    // The belt option needs the alignment boxes to be shown and belongs to the oven family alone.
    GetDlgItem(IDC_ALIGNMENT_OPTION)->setVisible(alignmentShown && m_nFamily == kFamilyOven);
    for (int id : {IDC_LAMINATOR_LABEL, IDC_LAMINATOR})
        GetDlgItem(id)->setVisible(IsLaminatorChoiceShown());
    // The reflow line keeps the dimensions in its simplified layout.
    const bool dimensionsShown = !simplified || m_nFamily == kFamilyReflow;
    // In a simplified reflow layout these boxes are shown although DoDataExchange does not read
    // them back; there OnDimensionEdited writes the values while they are typed.
    for (int id : {IDC_LENGTH_LABEL, IDC_LENGTH, IDC_LENGTH_UNIT, IDC_WIDTH_LABEL, IDC_WIDTH, IDC_WIDTH_UNIT})
        GetDlgItem(id)->setVisible(dimensionsShown);
    // A wave product says so where the alignment was.
    QWidget* note = GetDlgItem(IDC_PRODUCT_TYPE_NOTE);
    const CProduct* product = Product();
    note->setVisible(forced && !simplified);
    // Type 1 gets the wave text, and a forced product of another type gets the pallet text.
    if (forced && product != nullptr)
        SetDlgItemString(this, IDC_PRODUCT_TYPE_NOTE,
                         CString(LoadStringText(product->GetProductType() == 1 ? kProductPageWaveText
                                                                                : kProductPagePalletText)
                                     .c_str()));
}

// Clearing the alignment mode also clears the centre box, because a set parameter implies
// alignment and would switch the mode on again when saved. The belt option is disabled but keeps
// its tick.
void CPPageProcessProductDlg::ApplyAlignmentRule()
{
    auto* mode = GetDlgItemAs<QCheckBox>(IDC_ALIGNMENT_MODE);
    auto* parameter = GetDlgItemAs<QCheckBox>(IDC_ALIGNMENT_PARAMETER);
    if (!mode->isChecked())
        parameter->setChecked(false);
    parameter->setEnabled(mode->isChecked() && m_bEditable && !m_bFixedLayout);
    GetDlgItem(IDC_ALIGNMENT_OPTION)->setEnabled(mode->isChecked() && m_bEditable && !m_bFixedLayout);
}

// Asked both when showing the control and when saving it, so a hidden choice is not written and a
// product used with another oven keeps its value.
bool CPPageProcessProductDlg::IsLaminatorChoiceShown() const
{
    // Only a process file knows its oven.
    constexpr int kProductPageLaminatorOven = 6;
    const CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    const COven* oven = file ? file->GetOven() : nullptr;
    return !m_bProductFile && oven != nullptr && oven->GetOvenTypeCode() == kProductPageLaminatorOven;
}

void CPPageProcessProductDlg::OnLaminatorChoice()
{
    CProduct* product = Product();
    auto* choice = GetDlgItemAs<QComboBox>(IDC_LAMINATOR);
    // An index below 0 means that nothing is selected, so there is no item data to store.
    if (product == nullptr || m_bLoading || choice->currentIndex() < 0)
        return;
    product->SetLaminatorChoice(choice->currentData().toInt());
    MarkProductChanged();
}

// Takes a dimension over while it is being typed so that the view follows. Text that is not yet a
// number, or that lies outside the limits, leaves the product at its last valid value. The text is
// read in the user's unit and converted to millimetres before the limits are applied; both limits
// are themselves allowed.
void CPPageProcessProductDlg::OnDimensionEdited(int id)
{
    CProduct* product = Product();
    if (product == nullptr || m_formatter == nullptr || m_bLoading)
        return;
    (id == IDC_LENGTH ? m_bLengthTyped : m_bWidthTyped) = true;
    const CString text = kalvix::ui::ToCString(GetDlgItemAs<QLineEdit>(id)->text());
    double value = 0.0;
    if (!m_formatter->ReadLeadingNumber(text.view(), value))
        return;
    const double mm = LengthUnitToMillimeters(value, m_formatter->GetLengthUnit());
    // Only a valid length goes to the product before the page is left.
    if (mm < kMinimumLengthMm || mm > kMaximumLengthMm)
        return;
    if (id == IDC_LENGTH)
        product->SetLength(CMillimeters(mm, kLengthMillimeters));
    else
        product->SetWidth(CMillimeters(mm, kLengthMillimeters));
    m_pSheet->SetModified(1);
    RefreshPictureView();
}

// Moves the values both ways: from the product to the controls on loading, and back on saving.
// Both directions run through the same exchange calls on local variables, which start out with the
// product's values. The writing to the product stands together after the loading part has
// returned.
void CPPageProcessProductDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CProduct* product = Product();
    if (product == nullptr || m_formatter == nullptr)
        return;
    // A page that may not be edited changes nothing on saving, and its contents are not checked
    // either.
    if (pDX->m_bSaveAndValidate && !m_bEditable)
        return;
    CString name = product->GetProductName();
    CString family = product->GetFamily();
    CString comments = product->GetComments();
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_FAMILY, family);
    DDX_Text(pDX, IDC_COMMENTS, comments);
    double length = product->GetLength().GetMillimeters();
    double width = product->GetWidth().GetMillimeters();
    const CMillimeters shortest(kMinimumLengthMm, kLengthMillimeters);
    const CMillimeters longest(kMaximumLengthMm, kLengthMillimeters);
    // A fixed or simplified layout keeps the product's dimensions; a board
    // model has its own.
    const bool keepDimensions = m_bFixedLayout || IsSimplifiedLayout() || IsNodeModelShown();
    // Loading fills the boxes in every layout. Saving reads and checks them only if the page may
    // change the dimensions, so a hidden or locked box cannot hold up the save with a value the
    // user cannot correct.
    if (!pDX->m_bSaveAndValidate || !keepDimensions) {
        CUnitsExchange::DDX_Length(pDX, IDC_LENGTH, length);
        if (pDX->m_bSaveAndValidate)
            CUnitsExchange::DDV_Length(pDX, length, shortest, longest);
        CUnitsExchange::DDX_Length(pDX, IDC_WIDTH, width);
        if (pDX->m_bSaveAndValidate)
            CUnitsExchange::DDV_Length(pDX, width, shortest, longest);
    }
    // On loading, the values adjusted below are what the boxes show; on saving, the exchange
    // replaces them with the state of the boxes. A forced product stored with mode 0 therefore
    // loads with the hidden box ticked and is saved with mode 1.
    int mode = product->GetProbeAlignmentMode();
    int parameter = product->GetProbeAlignmentParameter();
    // A set alignment parameter means the probes are aligned; so are the
    // reflow line's wave products.
    if (parameter == 1 || IsAlignmentForced())
        mode = 1;
    DDX_Check(pDX, IDC_ALIGNMENT_MODE, mode);
    DDX_Check(pDX, IDC_ALIGNMENT_PARAMETER, parameter);
    int alongBelt = product->GetAlignmentOption();
    DDX_Check(pDX, IDC_ALIGNMENT_OPTION, alongBelt);
    auto* laminator = GetDlgItemAs<QComboBox>(IDC_LAMINATOR);
    // findData gives -1 for a value that is not in the list, and the maximum turns that into index
    // 0, the choice 1. A stored 4 selects index 1.
    if (!pDX->m_bSaveAndValidate)
        laminator->setCurrentIndex(std::max(0, laminator->findData(product->GetLaminatorChoice())));
    CNodedPcb* board = BoardProduct();
    // A plain product has no node model, so its hidden box is neither filled nor read.
    int nodeModel = board ? board->IsNodeModelEnabled() : 0;
    if (board)
        DDX_Check(pDX, IDC_NODE_MODEL, nodeModel);
    const bool rack = m_nFamily == kFamilyFood || m_nFamily == kFamilyKiln;
    int layered = product->Has3DModel();
    int alternate = product->Get3DAlternateView();
    int layers = product->GetLayerCount();
    int levels = product->GetGridLayerCount();
    int second = product->m_nGridSize;
    if (rack) {
        DDX_Check(pDX, IDC_3D_VIEW, layered);
        DDX_Check(pDX, IDC_ALTERNATE_VIEW, alternate);
        // The counts are read only where they are shown.
        const bool chosen = !pDX->m_bSaveAndValidate || (layered && Is3DViewChosen());
        // Loading fills the counts of both families. Saving reads the one kind that is on show:
        // for a food load with the 3-D view ticked the layers are read and checked, while the
        // stack counts are skipped. A leftover in a hidden box thus cannot fail the check.
        if (chosen && (m_nFamily == kFamilyFood || !pDX->m_bSaveAndValidate)) {
            DDX_Text(pDX, IDC_LAYERS, layers);
            if (pDX->m_bSaveAndValidate)
                DDV_MinMaxInt(pDX, layers, kMinimumLayers, kMaximumLayers);
        }
        if (chosen && (m_nFamily == kFamilyKiln || !pDX->m_bSaveAndValidate)) {
            DDX_Text(pDX, IDC_STACK_LEVELS, levels);
            if (pDX->m_bSaveAndValidate)
                DDV_MinMaxInt(pDX, levels, kMinimumStackCount, kMaximumStackCount);
            DDX_Text(pDX, IDC_STACK_SECOND, second);
            if (pDX->m_bSaveAndValidate)
                DDV_MinMaxInt(pDX, second, kMinimumStackCount, kMaximumStackCount);
        }
    }
    // Loading ends here; what follows runs on saving and writes to the product.
    if (!pDX->m_bSaveAndValidate)
        return;
    if (board)
        board->SetNodeModelEnabled(nodeModel);
    if (rack) {
        // A ticked box counts only while the view is offered, so a hidden tick stores 0.
        product->Set3DModel(layered && Is3DViewChosen() ? 1 : 0);
        // Each count limits the probes' shelves: only the load's own is set.
        if (product->Has3DModel()) {
            if (m_nFamily == kFamilyFood) {
                product->SetLayerCount(layers);
                // An empty list has no current index, in which case the product keeps its form.
                if (auto* kind = GetDlgItemAs<QComboBox>(IDC_RACK_KIND); kind->currentIndex() >= 0)
                    product->Set3DObjectKind(kind->currentData().toInt());
            } else {
                product->SetGridLayerCount(levels);
                product->m_nGridSize = second;
            }
            product->Set3DAlternateView(alternate);
            // The load is kept as the user turned it.
            if (Is3DViewChosen() && m_3DWindow != nullptr && m_3DWindow->GetModel() == product) {
                // The window's present view is compared with the one RefreshPictureView recorded
                // when the load was last shown. Only a load that has been turned since then gets
                // its view stored, so merely opening the page does not alter the product.
                CProduct::Vector3 eye{}, direction{};
                m_3DWindow->GetView(eye, direction);
                if (eye != m_shownEye || direction != m_shownDirection)
                    product->Set3DView(eye, direction);
            }
        }
    }
    // The rack's form and counts are already on the product when the grid is checked, while names,
    // dimensions and alignment are written after it.
    DDV_Grid(pDX, m_probes);
    product->SetProductName(name);
    product->SetFamily(family);
    product->SetComments(comments);
    // The dimensions are written only when typed: their shown text is rounded.
    if (!keepDimensions && m_bLengthTyped)
        product->SetLength(CMillimeters(length, kLengthMillimeters));
    if (!keepDimensions && m_bWidthTyped)
        product->SetWidth(CMillimeters(width, kLengthMillimeters));
    // Keeps the pair consistent: a parameter of 1 with mode 0 becomes 1 and 1, and with mode 0 the
    // parameter ends as 0. The state of a set parameter without alignment is not stored.
    if (parameter)
        mode = 1;
    if (!mode)
        parameter = 0;
    product->SetProbeAlignmentMode(mode);
    product->SetProbeAlignmentParameter(parameter);
    product->SetAlignmentOption(alongBelt);
    if (IsLaminatorChoiceShown() && laminator->currentIndex() >= 0)
        product->SetLaminatorChoice(laminator->currentData().toInt());
}

// The sheet decides whether the page may be cancelled; a page without a sheet lets it happen.
BOOL CPPageProcessProductDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}

// path is both the starting point and the result. True means that the user accepted a path that is
// not empty; callers must not use path otherwise. Saving asks before overwriting, opening does
// not.
bool CPPageProcessProductDlg::PromptForPath(CString& path, int open)
{
    SFilePromptRequest request;
    request.filterId = 372;
    request.defaultExtensionId = 370;
    request.kindNameId = 1284;
    request.path = &path;
    request.open = open;
    request.overwritePrompt = open ? 0 : 1;
    // The class and root names describe the contents of an existing file, so they are given for
    // opening alone.
    if (open) {
        request.className = "CProduct";
        request.rootPath = "Product";
    }
    request.folderKind = kFolderProducts;
    // The product folder's own settings: kept to it, and to its sub-folders.
    ApplyFolderSettingsOfKind(request);
    request.parent = this;
    return PromptFileName(request) != 0 && !path.IsEmpty();
}

// Used after a save and after a load, since in both cases the product matches its file. If the
// sheet has a baseline it is replaced with a fresh copy and the modified mark is cleared. Without
// one the sheet stays modified, and just the product's own mark is cleared.
void CPPageProcessProductDlg::AfterProductSaved()
{
    if (m_pSheet && m_pSheet->GetBaselineProduct() && Product()) {
        m_pSheet->SetBaselineProduct(new CProduct(*Product()));
        m_pSheet->SetModified(0);
    }
    if (m_pSheet)
        m_pSheet->SetProductChanged(0);
}

void CPPageProcessProductDlg::OnLoad()
{
    CProduct* product = Product();
    if (product == nullptr)
        return;
    // The fields are taken over first so that the question about saving covers what was just
    // typed. Invalid input or a refusal stops the load. Inside a process file the product is
    // replaced without this question.
    if (m_bProductFile && (!UpdateData(TRUE) || !m_pSheet->QuerySaveChanges()))
        return;
    CString path;
    if (const CGlobalOptions* options = m_pSheet->GetOptions())
        path = options->GetProductDir();
    if (!PromptForPath(path, 1))
        return;
    // A board product takes the file's board and node model with it.
    if (auto* board = dynamic_cast<CNodedPcb*>(product)) {
        CNodedPcb loaded;
        if (!LoadProduct(&loaded, path, 1, 1))
            return;
        *board = loaded;
    } else {
        CProduct loaded;
        if (!LoadProduct(&loaded, path, 1, 1))
            return;
        product->CopyFrom(loaded);
    }
    // Set after the copy so that the path just chosen is the one that stays.
    product->SetFilePath(path);
    // The page is refilled before the baseline is taken, because OnSetActive can give the loaded
    // product its default probes, and these should count as part of it.
    OnSetActive();
    AfterProductSaved();
}

void CPPageProcessProductDlg::OnSaveAs()
{
    CProduct* product = Product();
    if (product == nullptr || !UpdateData(TRUE))
        return;
    CString path = product->GetFilePath();
    // A product without a path gets a proposal made of the product folder and its name, which the
    // fields have just supplied.
    if (path.IsEmpty())
        if (const CGlobalOptions* options = m_pSheet->GetOptions())
            path = options->GetProductDir() + product->GetProductName();
    if (!PromptForPath(path, 0))
        return;
    product->SetFilePath(path);
    if (!SaveProduct(product, path))
        return;
    AfterProductSaved();
    SetStandaloneTitle();
}

void CPPageProcessProductDlg::OnSave()
{
    CProduct* product = Product();
    // A product without a path is not saved here, and no prompt appears; Save As is the way to
    // give it one.
    if (product == nullptr || !UpdateData(TRUE) || product->GetFilePath().IsEmpty())
        return;
    if (SaveProduct(product, product->GetFilePath()))
        AfterProductSaved();
}

// The fields are taken over first because OnSetActive reloads them from the product and would
// otherwise discard typed text. It has to run afterwards, since a lock opened or set in the dialog
// changes what may be edited.
void CPPageProcessProductDlg::OnPassword()
{
    CProduct* product = Product();
    if (product == nullptr || !UpdateData(TRUE))
        return;
    AskObjectPassword(*product, m_passwords);
    OnSetActive();
}

// Works on the text in the comments box and not on the product, which receives it at the next save
// of the page.
void CPPageProcessProductDlg::OnCustomerInformation()
{
    CString text;
    if (!kalvix::ui::TakeTypedText(GetDlgItemAs<QLineEdit>(IDC_COMMENTS), text))
        return;
    if (m_editCustomerInformation && m_editCustomerInformation(text)) {
        GetDlgItemAs<QLineEdit>(IDC_COMMENTS)->setText(kalvix::ui::ToQString(text));
        // setText does not send textEdited, so the sheet has to be marked as modified here.
        if (m_pSheet)
            m_pSheet->SetModified(1);
    }
}

// Null both for a plain product and for no product, so callers need one test for the two cases.
CNodedPcb* CPPageProcessProductDlg::BoardProduct() const
{
    return dynamic_cast<CNodedPcb*>(Product());
}

bool CPPageProcessProductDlg::IsNodeModelProduct() const
{
    return BoardProduct() != nullptr;
}

// Goes by the box and not by the product's stored flag, so a click takes effect before the page is
// saved.
bool CPPageProcessProductDlg::IsNodeModelShown() const
{
    return IsNodeModelProduct() && GetDlgItemAs<QCheckBox>(IDC_NODE_MODEL)->isChecked();
}

bool CPPageProcessProductDlg::Is3DViewChosen() const
{
    // isHidden reports whether the box itself was hidden. isVisible would also be false while the
    // page is not on screen, and the choice would then be lost.
    auto* box = GetDlgItemAs<QCheckBox>(IDC_3D_VIEW);
    return !box->isHidden() && box->isChecked();
}

// The board comes before the 3-D view: with both boxes ticked the board is shown, and with neither
// the picture.
CPPageProcessProductDlg::EProductView CPPageProcessProductDlg::GetView() const
{
    if (IsNodeModelShown())
        return kBoardView;
    return Is3DViewChosen() ? k3DView : kPictureView;
}

// Creates the board and 3-D windows when they are first needed and afterwards only shows or hides
// them. The three views share one cell of the layout, so just one may be visible. ShowViewGroups
// must have run before, because it can change which view GetView returns.
void CPPageProcessProductDlg::CreateViews()
{
    auto* viewLayout = static_cast<QGridLayout*>(m_viewArea->layout());
    const EProductView view = GetView();
    if (view == kBoardView && m_boardWindow == nullptr) {
        m_boardWindow = MakeProductBoardWindow("PCBWindowProcessEdit", 1, 1, 0);
        m_boardWindow->SetMarkerDragging(1);
        m_boardWindow->SetMarkerDraggedCallback([this](int probe, double x, double y) {
            // The product and the entry are looked up at each move. A probe that does not exist,
            // or a page that is closed for editing, leaves the map unchanged.
            CNodedPcb* board = BoardProduct();
            CProbeMapEntry* entry = board ? board->GetProbeMapEntry(probe) : nullptr;
            if (entry == nullptr || !m_bEditable || m_bFixedLayout)
                return;
            entry->SetX(CMillimeters(x, kLengthMillimeters));
            entry->SetY(CMillimeters(y, kLengthMillimeters));
            // Needs both new coordinates in the entry, as it assigns the probe to the board's
            // nodes from its position.
            board->MapProbesToNodes(probe);
            m_probes->UpdateRows(probe);
            MarkProductChanged();
        });
        viewLayout->addWidget(m_boardWindow, 0, 0);
    }
    if (view == k3DView && m_3DWindow == nullptr) {
        m_3DWindow = MakeProduct3DWindow("PageProcess3DProbeWindow");
        m_3DWindow->SetProbeMovedCallback([this](int probe, double x, double y, double z) {
            CProduct* product = Product();
            CProbeMapEntry* entry = product ? product->GetProbeMapEntry(probe) : nullptr;
            // Returning false tells the window that the move was refused.
            if (entry == nullptr || !m_bEditable || m_bFixedLayout)
                return false;
            entry->SetX(CMillimeters(x, kLengthMillimeters));
            entry->SetY(CMillimeters(y, kLengthMillimeters));
            entry->SetZ(CMillimeters(z, kLengthMillimeters));
            m_probes->UpdateRows(probe);
            MarkProductChanged();
            return true;
        });
        viewLayout->addWidget(m_3DWindow, 0, 0);
    }
    m_editor->setVisible(view == kPictureView);
    if (m_boardWindow)
        m_boardWindow->setVisible(view == kBoardView);
    if (m_3DWindow)
        m_3DWindow->setVisible(view == k3DView);
}

// Offers the view choices that suit the product and hides the rest. It can change state as well as
// visibility, so RefreshPictureView calls it before asking for the view.
void CPPageProcessProductDlg::ShowViewGroups()
{
    CProduct* product = Product();
    const bool food = m_nFamily == kFamilyFood;
    const bool kiln = m_nFamily == kFamilyKiln;
    // The rack's form decides whether it has a 3-D or stacked view.
    constexpr int kProductPageConveyorForm = 3;
    constexpr int kProductPageKilnForm = 4;
    const int form = product ? product->Get3DObjectKind() : 0;
    // A food load has the view unless its form is 3, and a kiln load has it only with form 4. A
    // food load of form 1 is thus offered it, and a kiln load of form 1 is not.
    const bool offered = (food && form != kProductPageConveyorForm) || (kiln && form == kProductPageKilnForm);
    auto* box = GetDlgItemAs<QCheckBox>(IDC_3D_VIEW);
    box->setText(kiln ? QStringLiteral("Stacked layout") : QStringLiteral("3-D view"));
    box->setVisible(offered);
    // A view that is no longer offered is also switched off, or the hidden tick would come back
    // into force when the box reappears. Products of other families keep their stored flag.
    if (!offered) {
        box->setChecked(false);
        if (product && (food || kiln))
            product->Set3DModel(0);
    }
    GetDlgItem(IDC_NODE_MODEL)->setVisible(IsNodeModelProduct());
    // Must be read after the box was shown or hidden above, since a hidden box does not count as
    // chosen.
    const bool chosen = Is3DViewChosen();
    GetDlgItem(IDC_ALTERNATE_VIEW)->setVisible(chosen);
    for (int id : {IDC_LAYERS_LABEL, IDC_LAYERS, IDC_RACK_KIND_LABEL, IDC_RACK_KIND})
        GetDlgItem(id)->setVisible(chosen && food);
    if (chosen && food && product != nullptr)
        FillRackKindChoice(GetDlgItemAs<QComboBox>(IDC_RACK_KIND), product->Get3DObjectKind());
    for (int id : {IDC_STACK_LEVELS_LABEL, IDC_STACK_LEVELS, IDC_STACK_SECOND_LABEL, IDC_STACK_SECOND})
        GetDlgItem(id)->setVisible(chosen && kiln);
    const BOOL editable = m_bEditable ? TRUE : FALSE;
    // These choose how the load is built and shown, and they follow the editing right alone. The
    // board model below is also closed by a fixed layout.
    for (int id : {IDC_3D_VIEW, IDC_ALTERNATE_VIEW, IDC_LAYERS, IDC_STACK_LEVELS, IDC_STACK_SECOND, IDC_RACK_KIND})
        EnableDlgItem(this, id, editable);
    EnableDlgItem(this, IDC_NODE_MODEL, m_bEditable && !m_bFixedLayout ? TRUE : FALSE);
}

// Brings the view up to date after a change to the product, the probe map or the choice of view.
// The choices are settled first, then the windows exist, and then the one in force is filled.
void CPPageProcessProductDlg::RefreshPictureView()
{
    CProduct* product = Product();
    if (product == nullptr) {
        // The editor lets go of the map before the map is destroyed.
        m_editor->SetProduct(nullptr, 0, nullptr);
        m_map.reset();
        return;
    }
    ShowViewGroups();
    CreateViews();
    const int shown = CLargePreviewerDlg::ShownProbeCount(product, m_nFamily);
    const BOOL open = m_bEditable && !m_bFixedLayout ? TRUE : FALSE;
    switch (GetView()) {
    case kBoardView: {
        CNodedPcb* board = BoardProduct();
        // The window is emptied first, so it stays empty if the board lacks its shape or its
        // nodes.
        m_boardWindow->SetProduct(nullptr);
        // A board without its node model shows an empty scene.
        if (board->GetPcb() && board->GetNodeHolder())
            m_boardWindow->SetProduct(board, 1, shown);
        m_boardWindow->setEnabled(open != FALSE);
        return;
    }
    case k3DView:
        ShowProductRack(m_3DWindow, product, m_nFamily == kFamilyKiln ? 1 : 0);
        // Recorded as the starting view, against which DoDataExchange tells whether the user has
        // turned the load.
        m_3DWindow->GetView(m_shownEye, m_shownDirection);
        // Stays enabled with a fixed layout so that the load can still be turned; moves of its
        // probes are refused in the callback.
        m_3DWindow->setEnabled(m_bEditable);
        return;
    case kPictureView: break;
    }
    // The map is made anew: the probe map or the picture may have changed.
    auto map = std::make_unique<CProductProbeMap>(product);
    // The editor is switched to the new map before m_map takes it over, because that assignment
    // destroys the old map the editor was using.
    m_editor->SetProduct(map.get(), shown, map->GetImage());
    m_map = std::move(map);
    m_editor->EnableEditor(open);
    m_editor->RecalcLayout();
    m_editor->Redraw();
}

// Writes the chosen view to the product before refreshing, so that the window is filled from the
// new setting. The 3-D flag is touched for food and kiln loads alone, as other families have no
// such box. The picture buttons follow because they depend on the view.
void CPPageProcessProductDlg::OnViewChoice()
{
    CProduct* product = Product();
    if (product == nullptr)
        return;
    if (CNodedPcb* board = BoardProduct())
        board->SetNodeModelEnabled(GetDlgItemAs<QCheckBox>(IDC_NODE_MODEL)->isChecked() ? 1 : 0);
    if (m_nFamily == kFamilyFood || m_nFamily == kFamilyKiln)
        product->Set3DModel(Is3DViewChosen() ? 1 : 0);
    MarkProductChanged();
    RefreshPictureView();
    EnablePictureButtons();
}

void CPPageProcessProductDlg::OnRackKindChosen()
{
    CProduct* product = Product();
    auto* kind = GetDlgItemAs<QComboBox>(IDC_RACK_KIND);
    if (product == nullptr || m_bLoading || kind->currentIndex() < 0)
        return;
    // Stored before the refresh, which reads the form again to decide whether the 3-D view is
    // still offered.
    product->Set3DObjectKind(kind->currentData().toInt());
    MarkProductChanged();
    RefreshPictureView();
}

// Takes a count over while it is being typed. Empty text or text such as "4x" does not convert and
// is ignored, as is a number outside the limits. Typing 12 tries 1 first and then 12, and each is
// applied and shown if its limits allow it.
void CPPageProcessProductDlg::OnCountEdited(int id)
{
    CProduct* product = Product();
    if (product == nullptr || m_bLoading)
        return;
    bool read = false;
    const int count = GetDlgItemAs<QLineEdit>(id)->text().trimmed().toInt(&read);
    const int lowest = id == IDC_LAYERS ? kMinimumLayers : kMinimumStackCount;
    const int highest = id == IDC_LAYERS ? kMaximumLayers : kMaximumStackCount;
    // Only a valid count goes to the product before the page is left.
    if (!read || count < lowest || count > highest)
        return;
    // The last branch is the second stack count, the one remaining id that is connected to this
    // handler.
    if (id == IDC_LAYERS)
        product->SetLayerCount(count);
    else if (id == IDC_STACK_LEVELS)
        product->SetGridLayerCount(count);
    else
        product->m_nGridSize = count;
    MarkProductChanged();
    RefreshPictureView();
}

void CPPageProcessProductDlg::OnAlternateView()
{
    if (CProduct* product = Product()) {
        product->Set3DAlternateView(GetDlgItemAs<QCheckBox>(IDC_ALTERNATE_VIEW)->isChecked() ? 1 : 0);
        MarkProductChanged();
        RefreshPictureView();
    }
}

// Turn and Remove need something to act on: the board's shape in the board view, or the product's
// image otherwise. Importing needs just an open layout. In the 3-D view these three are disabled
// whatever the product holds.
void CPPageProcessProductDlg::EnablePictureButtons()
{
    CProduct* product = Product();
    const BOOL open = product && m_bEditable && !m_bFixedLayout ? TRUE : FALSE;
    const EProductView view = GetView();
    const CNodedPcb* board = view == kBoardView ? BoardProduct() : nullptr;
    const bool hasShape = board ? board->GetPcb() != nullptr : product && product->GetImage() != nullptr;
    const BOOL pictured = open && view != k3DView && hasShape ? TRUE : FALSE;
    EnableDlgItem(this, IDC_IMPORT_PICTURE, open && view != k3DView ? TRUE : FALSE);
    EnableDlgItem(this, IDC_TURN_PICTURE, pictured);
    EnableDlgItem(this, IDC_REMOVE_PICTURE, pictured);
    // The probe pictures do not belong to the layout, so they stay available when it is fixed.
    for (int id : {IDC_PROBE_PICTURES, IDC_STANDARD_PICTURES})
        EnableDlgItem(this, id, product && m_bEditable ? TRUE : FALSE);
    QString degrees = QStringLiteral("\u00B0");
    CString tip;
    // The degree sign is passed in as an argument, and the string table's text holds the place for
    // it.
    tip.Format(LoadStringText(IDS_TURN_TIP).c_str(), kalvix::ui::ToCString(degrees).GetString());
    GetDlgItem(IDC_TURN_PICTURE)->setToolTip(kalvix::ui::ToQString(tip));
    GetDlgItem(IDC_REMOVE_PICTURE)->setToolTip(kalvix::ui::ToQString(LoadStringText(IDS_REMOVE_TIP)));
}

// Sets two marks: the sheet as a whole is modified, and the product in particular has changed.
// AfterProductSaved clears the second one in both kinds of sheet.
void CPPageProcessProductDlg::MarkProductChanged()
{
    if (m_pSheet == nullptr)
        return;
    m_pSheet->SetModified(1);
    m_pSheet->SetProductChanged(1);
}

// Reads a picture file, fits it to the square size the page uses and gives it to the product.
// False means that nothing was marked as changed.
bool CPPageProcessProductDlg::TakePicture(const CString& path)
{
    CProduct* product = Product();
    if (product == nullptr)
        return false;
    std::unique_ptr<CBitmap> picture = ReadProductPicture(path);
    if (!picture)
        return false;
    // If the stretching fails, the picture is used in the size it was read.
    if (std::unique_ptr<CBitmap> fitted = StretchBitmap(picture.get(), kPictureSize, kPictureSize, TRUE))
        picture = std::move(fitted);
    if (!GiveProductPicture(product, picture.get(), path))
        return false;
    MarkProductChanged();
    RefreshPictureView();
    EnablePictureButtons();
    return true;
}

void CPPageProcessProductDlg::OnImportPicture()
{
    if (Product() == nullptr)
        return;
    // The same button imports a board in the board view and a picture in the others.
    if (GetView() == kBoardView) {
        if (m_promptBoard)
            ImportBoard(m_promptBoard());
        return;
    }
    if (m_promptPicture)
        TakePicture(m_promptPicture());
}

bool CPPageProcessProductDlg::ImportBoard(const CString& path)
{
    // Works in the board view alone; in another view it returns false even for a board product.
    CNodedPcb* board = GetView() == kBoardView ? BoardProduct() : nullptr;
    if (board == nullptr || !ImportProductBoard(board, path))
        return false;
    MarkProductChanged();
    RefreshPictureView();
    EnablePictureButtons();
    return true;
}

void CPPageProcessProductDlg::OnRemovePicture()
{
    CProduct* product = Product();
    if (product == nullptr)
        return;
    // In the board view the shape and its nodes go together, which leaves the empty scene that
    // RefreshPictureView shows. The product's picture is kept, and removing the picture in turn
    // keeps the board.
    if (GetView() == kBoardView) {
        BoardProduct()->SetPcb(nullptr);
        BoardProduct()->SetNodeHolder(nullptr);
    } else {
        product->SetImage(nullptr);
        product->SetPictureSourcePath(CString());
        // The type holds the picture's turn, so the next picture starts unturned.
        product->SetPictureType(0);
    }
    MarkProductChanged();
    RefreshPictureView();
    EnablePictureButtons();
}

void CPPageProcessProductDlg::OnTurnPicture()
{
    CProduct* product = Product();
    if (product == nullptr)
        return;
    if (GetView() == kBoardView) {
        // The window turns the board it is showing, so no refresh is needed here.
        m_boardWindow->RotateBoard();
        MarkProductChanged();
        return;
    }
    constexpr int kProductPageQuarterTurns = 4;
    // Counts quarter turns and wraps round: 0, 1, 2, 3 and back to 0. The stored image is not
    // altered.
    product->SetPictureType((product->GetPictureType() + 1) % kProductPageQuarterTurns);
    MarkProductChanged();
    RefreshPictureView();
}

void CPPageProcessProductDlg::OnProbePictures(int standard)
{
    CProduct* product = Product();
    if (product == nullptr || !m_editProbePictures)
        return;
    // The dialog edits a copy, so that a cancel leaves the product as it was without undoing
    // anything.
    CProduct copy(*product);
    if (!m_editProbePictures(standard, copy))
        return;
    product->CopyFrom(copy);
    MarkProductChanged();
    RefreshPictureView();
}

// Opens the present view in a large window that works on the page's own product, so probes moved
// there need no copying back.
void CPPageProcessProductDlg::OnPreview()
{
    CProduct* product = Product();
    if (product == nullptr)
        return;
    CLargePreviewerDlg dialog(this);
    dialog.SetProcessFile(m_pSheet->GetProcessFile());
    dialog.SetProduct(product);
    // The view shown, enlarged: editable while the page and that view are.
    int interactive = m_bEditable && !m_bFixedLayout ? 1 : 0;
    switch (GetView()) {
    case kBoardView: dialog.ShowPcbWindow(interactive, m_boardWindow); break;
    case k3DView: {
        // The load is turned as the page shows it; its probes move as on
        // the page, which refuses them while the layout is fixed.
        interactive = m_bEditable ? 1 : 0;
        CProduct::Vector3 eye{}, direction{};
        m_3DWindow->GetView(eye, direction);
        // The view is passed on through the product, so the larger window opens with the load
        // turned as it is on the page.
        product->Set3DView(eye, direction);
        dialog.Show3DProbeWindow(interactive, m_3DWindow);
        break;
    }
    case kPictureView: dialog.ShowProbeMapEditor(interactive, 0); break;
    }
    dialog.SetInitialRect(0, 0, kEnlargedWidth, kEnlargedHeight, 1);
    // A window that was not open for editing cannot have changed the product, so OK alone does not
    // mark it.
    if (dialog.DoModal() == IDOK && interactive)
        MarkProductChanged();
    // Done whatever the dialog returned, because the grid and the view must match the product as
    // it stands now.
    m_probes->Rebuild();
    RefreshPictureView();
}
