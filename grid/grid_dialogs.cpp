/*
 * Builds the grid's dialogs in code: fill, paste special, unhide, a number format page with its
 * sheet, and a plain dialog around a grid. Constructors create the Qt widgets and register them
 * under control ids; the later methods reach them by these ids. DoDataExchange moves values
 * between controls and members, so callers read the members after the dialog closes. The format
 * sheet owns the number page and passes its own style to it whenever data is loaded or saved.
 */
#include "grid/grid_dialogs.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Radio buttons with ids from firstId on, one group, in a column of the layout.
void AddRadioGroup(CDialog* dialog, QGridLayout* layout, int column, int firstId,
                   std::initializer_list<const char*> labels, int firstRow = 0)
{
    // Qt makes radio buttons with the same parent exclude one another, so two sets in one dialog
    // need a group each to keep separate choices. The dialog is the parent and owns the group and
    // the buttons.
    auto* group = new QButtonGroup(dialog);
    int id = firstId, row = firstRow;
    for (const char* label : labels) {
        auto* button = new QRadioButton(QString::fromUtf8(label), dialog);
        group->addButton(button);
        // Ids are handed out in the order of the labels, so the id constants of a set must follow
        // one another in that order. Three labels from firstId on take firstId, firstId + 1 and
        // firstId + 2.
        layout->addWidget(dialog->AddControl(button, id++), row++, column);
    }
}

void AddOkCancel(CDialog* dialog, QGridLayout* layout, int row)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &CDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &CDialog::reject);
    layout->addWidget(buttons, row, 0, 1, 2);
}

}  // namespace

// --- fill ---------------------------------------------------------------------------------------

CGXFillDlg::CGXFillDlg(CInternational* international, QWidget* parent)
    : CDialog(24000, parent), m_pInternational(international)
{
    auto* layout = new QGridLayout(this);
    AddRadioGroup(this, layout, 0, IDC_GX_FILL_COPY, {"&Copy", "&Series", "&Automatic"});
    AddRadioGroup(this, layout, 1, IDC_GX_FILL_DIRECTION, {"&Block", "&Row", "Co&lumn"});
    layout->addWidget(AddControl(new QLabel(QStringLiteral("S&tep:"), this), IDC_GX_FILL_STEP_LABEL), 3, 0);
    layout->addWidget(AddControl(new QLineEdit(this), IDC_GX_FILL_STEP), 3, 1);
    AddOkCancel(this, layout, 4);
    // The handlers find their buttons by id, which works only while the series and automatic ids
    // directly follow IDC_GX_FILL_COPY, as AddRadioGroup numbered them.
    const std::pair<int, void (CGXFillDlg::*)()> handlers[] = {{IDC_GX_FILL_COPY, &CGXFillDlg::OnFillCopy},
                                                               {IDC_GX_FILL_SERIES, &CGXFillDlg::OnFillSeries},
                                                               {IDC_GX_FILL_AUTO, &CGXFillDlg::OnFillAuto}};
    // The lambda copies the handler through h = handler because C++17 does not let it capture a
    // structured binding directly.
    for (const auto& [id, handler] : handlers)
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this, h = handler] { (this->*h)(); });
}

void CGXFillDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_GX_FILL_DIRECTION, m_nDirection);
    DDX_Radio(pDX, IDC_GX_FILL_COPY, m_nFillType);
    // Must come after the fill type is exchanged, since the new type decides whether the step
    // matters. Type 1 is Series, the second button; for the others the step text is left alone.
    if (m_nFillType == 1)
        DDX_Text(pDX, IDC_GX_FILL_STEP, m_strStep);
}

BOOL CGXFillDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Shows a first step of 1 in the user's own number format, so it reads "1.0" or "1,0"
    // according to the decimal separator.
    if (m_pInternational)
        SetDlgItemText(IDC_GX_FILL_STEP, CString(m_pInternational->FormatDouble(1.0, kNumPrecision, 1, 0)));
    EnableStep(FALSE);
    return TRUE;
}

void CGXFillDlg::EnableStep(BOOL enable)
{
    EnableDlgItem(IDC_GX_FILL_STEP, enable);
    EnableDlgItem(IDC_GX_FILL_STEP_LABEL, enable);
}

// Shows the message and returns to the step field with its text selected, so typing replaces it.
// The dialog stays open because OnOK returns after this without calling the base class.
void CGXFillDlg::RefuseStep(UINT message)
{
    AfxMessageBox(LoadGridString(message), MB_OK);
    auto* edit = GetDlgItemAs<QLineEdit>(IDC_GX_FILL_STEP);
    GotoDlgCtrl(edit);
    edit->selectAll();
}

void CGXFillDlg::OnOK()
{
    // The step is checked only when Series is chosen and there is a number format to read it with.
    // In the other cases the dialog closes and m_dStep keeps its earlier value.
    if (!IsDlgButtonChecked(IDC_GX_FILL_SERIES) || !m_pInternational) {
        CDialog::OnOK();
        return;
    }
    const CString text = GetDlgItemText(IDC_GX_FILL_STEP);
    if (!m_pInternational->IsNumberText(text.view(), nullptr, kNumGroup | kNumDecimal)) {
        RefuseStep(IDS_GX_FILL_STEP_NOT_NUMBER);
        return;
    }
    int status = 0;
    const double step = m_pInternational->StringToDouble(text.view(), kNumGroup, &status);
    if (status != 0) {
        RefuseStep(IDS_GX_FILL_STEP_INVALID);
        return;
    }
    // Set only after both checks have passed, so a refused text never changes the step.
    m_dStep = step;
    CDialog::OnOK();
}

// --- paste special --------------------------------------------------------------------------------

CGXPasteSpecialDlg::CGXPasteSpecialDlg(QWidget* parent) : CDialog(24020, parent)
{
    auto* layout = new QGridLayout(this);
    AddRadioGroup(this, layout, 0, IDC_GX_PASTE_KIND, {"&Values", "&Formats"});
    AddOkCancel(this, layout, 2);
}

void CGXPasteSpecialDlg::DoDataExchange(CDataExchange* pDX)
{
    // The member receives the position in the group: 0 for Values, 1 for Formats.
    DDX_Radio(pDX, IDC_GX_PASTE_KIND, m_nKind);
}

// --- unhide ---------------------------------------------------------------------------------------

CGXUnhideDlg::CGXUnhideDlg(UINT templateId, int oneId, int numberId, const char* what, DWORD count,
                           QWidget* parent)
    : CDialog(templateId, parent), m_nCount(count), m_oneId(oneId), m_numberId(numberId)
{
    auto* layout = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    // The noun is put into both labels and the plural is formed by adding an s, so what must be a
    // word like "row": "One row:" and "All rows".
    auto* one = new QRadioButton(QStringLiteral("&One %1:").arg(QString::fromUtf8(what)), this);
    auto* all = new QRadioButton(QStringLiteral("&All %1s").arg(QString::fromUtf8(what)), this);
    group->addButton(one);
    group->addButton(all);
    layout->addWidget(AddControl(one, oneId), 0, 0);
    layout->addWidget(AddControl(new QLineEdit(this), numberId), 0, 1);
    layout->addWidget(AddControl(all, IDC_GX_UNHIDE_ALL), 1, 0);
    AddOkCancel(this, layout, 2);
    connect(one, &QRadioButton::clicked, this, [this] { OnUnhideOne(); });
    connect(all, &QRadioButton::clicked, this, [this] { OnUnhideAll(); });
}

void CGXUnhideDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, m_oneId, m_nChoice);
    // The number matters only for the first choice, so with All chosen an empty or wrong number
    // does not stop the dialog.
    if (m_nChoice == 0) {
        // The exchange works on a local number that is copied to the member last. As in MFC, a
        // failed range check leaves the function by an exception, so m_nNumber does not take a
        // value outside 1 to m_nCount.
        UINT number = m_nNumber;
        DDX_Text(pDX, m_numberId, number);
        DDV_MinMaxUInt(pDX, number, 1, m_nCount);
        m_nNumber = number;
    }
}

CGXUnhideColsDlg::CGXUnhideColsDlg(DWORD count, QWidget* parent)
    : CGXUnhideDlg(24035, IDC_GX_UNHIDE_ONE_COL, IDC_GX_UNHIDE_COL, "column", count, parent)
{
}

CGXUnhideRowsDlg::CGXUnhideRowsDlg(DWORD count, QWidget* parent)
    : CGXUnhideDlg(24040, IDC_GX_UNHIDE_ONE_ROW, IDC_GX_UNHIDE_ROW, "row", count, parent)
{
}

// --- number format page ---------------------------------------------------------------------------

CGXFormatNumberPage::CGXFormatNumberPage(CGXGridCore* grid) : CPropertyPage(24010), m_pGrid(grid)
{
    // Only a CGXGrid supplies a number format. With another kind of grid, or null, the cast fails
    // and this assignment is skipped.
    if (auto* gxGrid = dynamic_cast<CGXGrid*>(grid))
        m_pInternational = gxGrid->GetInternational();
    auto* layout = new QGridLayout(this);
    auto* usePlaces = new QCheckBox(QStringLiteral("&Fixed decimal places:"), this);
    auto* places = new QLineEdit(this);
    auto* separator = new QCheckBox(QStringLiteral("&Thousands separator"), this);
    layout->addWidget(AddControl(usePlaces, IDC_GX_FORMAT_USE_PLACES), 0, 0);
    layout->addWidget(AddControl(places, IDC_GX_FORMAT_PLACES), 0, 1);
    layout->addWidget(AddControl(separator, IDC_GX_FORMAT_SEPARATOR), 1, 0, 1, 2);
    layout->addWidget(AddControl(new QLabel(this), IDC_GX_FORMAT_PREVIEW), 2, 0, 1, 2);
    connect(usePlaces, &QCheckBox::clicked, this, [this] { OnFormatUsePlaces(); });
    connect(separator, &QCheckBox::clicked, this, [this] { OnFormatUseSeparator(); });
    connect(places, &QLineEdit::textChanged, this, [this] { OnChangeFormatPlaces(); });
}

void CGXFormatNumberPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_GX_FORMAT_PLACES, m_nPlaces);
    // Follows the exchange of the same field directly, because in MFC a range check applies to the
    // control exchanged last. The upper limit of 20 is the one DisplayPreview uses too.
    DDV_MinMaxUInt(pDX, m_nPlaces, 0, 20);
    DDX_Check(pDX, IDC_GX_FORMAT_USE_PLACES, m_bUsePlaces);
    DDX_Check(pDX, IDC_GX_FORMAT_SEPARATOR, m_bSeparator);
}

BOOL CGXFormatNumberPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Loading the data does not send Qt's clicked signal, so the enabled state and the preview are
    // set here once by hand. Later clicks on the places box go through OnFormatUsePlaces.
    GetDlgItem(IDC_GX_FORMAT_PLACES)->setEnabled(m_bUsePlaces != FALSE);
    DisplayPreview();
    return TRUE;
}

void CGXFormatNumberPage::OnFormatUsePlaces()
{
    GetDlgItem(IDC_GX_FORMAT_PLACES)->setEnabled(GetDlgItemAs<QCheckBox>(IDC_GX_FORMAT_USE_PLACES)->isChecked());
    DisplayPreview();
}

// Reads the controls and not the members, since the members change only with the next data
// exchange and would lag behind what the user sees. Without a number format there is no preview.
void CGXFormatNumberPage::DisplayPreview()
{
    if (!m_pInternational)
        return;
    unsigned flags = 0;
    int decimals = 0;
    if (GetDlgItemAs<QCheckBox>(IDC_GX_FORMAT_USE_PLACES)->isChecked()) {
        // The text may be half typed, so it is forced into range instead of refused: "25" shows 20
        // places, "-3" shows 0, and text that is no number also gives 0.
        decimals = std::clamp(GetDlgItemAs<QLineEdit>(IDC_GX_FORMAT_PLACES)->text().trimmed().toInt(), 0, 20);
        flags = kNumPrecision;
    }
    if (GetDlgItemAs<QCheckBox>(IDC_GX_FORMAT_SEPARATOR)->isChecked())
        flags |= kNumGroup;
    GetDlgItemAs<QLabel>(IDC_GX_FORMAT_PREVIEW)
        ->setText(kalvix::ui::ToQString(m_pInternational->FormatDouble(m_dPreviewValue, flags, decimals, 0)));
}

// Moves the format between the page's members and a style. In the flags, 2 means fixed places and
// 4 means a separator: both on with 3 places are stored as decimals 3 and flags 6, and reading 6
// back switches both on again.
void CGXFormatNumberPage::ExchangeStyle(CGXStyle& style, BOOL save)
{
    if (save) {
        long flags = 0;
        if (m_bUsePlaces) {
            style.SetUserAttribute(GX_UA_NUMBER_DECIMALS, static_cast<long>(m_nPlaces));
            flags = 2;
        }
        if (m_bSeparator)
            flags |= 4;
        // Written even when it is 0, so a style saved with both options off differs from one
        // without number flags.
        style.SetUserAttribute(GX_UA_NUMBER_FLAGS, flags);
        return;
    }
    // A style without number flags leaves the page's members as they are.
    if (!style.GetIncludeUserAttribute(GX_UA_NUMBER_FLAGS))
        return;
    const int flags = TextToInt(style.GetUserAttribute(GX_UA_NUMBER_FLAGS));
    m_bUsePlaces = (flags & 2) != 0;
    // The places count only while fixed places are on. If they are on but the style has no number
    // of places, 0 is used.
    m_nPlaces = m_bUsePlaces && style.GetIncludeUserAttribute(GX_UA_NUMBER_DECIMALS)
                    ? static_cast<UINT>(TextToInt(style.GetUserAttribute(GX_UA_NUMBER_DECIMALS)))
                    : 0;
    m_bSeparator = (flags & 4) != 0;
}

// --- format-cells sheet ---------------------------------------------------------------------------

CGXFormatCellsSheet::CGXFormatCellsSheet(UINT captionId, CGXStylesMap* stylesMap, CGXGridCore* grid,
                                         QWidget* parent, UINT selectPage)
    : CGXStyleSheet(captionId, stylesMap, parent, selectPage), m_pGrid(grid)
{
}

CGXFormatCellsSheet::CGXFormatCellsSheet(const CString& caption, CGXStylesMap* stylesMap, CGXGridCore* grid,
                                         QWidget* parent, UINT selectPage)
    : CGXStyleSheet(caption, stylesMap, parent, selectPage), m_pGrid(grid)
{
}

CGXFormatCellsSheet::~CGXFormatCellsSheet()
{
    // The page belongs to this class and is freed before the base class is destroyed, so it has to
    // leave the sheet first, or the base would still hold a pointer to a deleted page.
    if (m_pNumberPage)
        RemovePage(m_pNumberPage.get());
}

// Each bit of flags adds one page, and the pages are added in the order of the tests: 17 is 16 + 1
// and gives the font page, then the number page.
void CGXFormatCellsSheet::CreatePages(WORD flags)
{
    if (flags & 1)
        CreateFontPage();
    if (flags & 2)
        CreateColorPage();
    if (flags & 4)
        CreateBorderPage();
    if (flags & 8)
        CreateAlignmentPage();
    if (flags & 16)
        CreateNumberPage(m_pGrid);
}

// Puts a new number page in place of the old one, which leaves the sheet before it is freed. The
// sheet keeps ownership, so the returned pointer is good only until the next call or the end of
// the sheet.
CGXFormatNumberPage* CGXFormatCellsSheet::CreateNumberPage(CGXGridCore* grid)
{
    if (m_pNumberPage)
        RemovePage(m_pNumberPage.get());
    m_pNumberPage = std::make_unique<CGXFormatNumberPage>(grid);
    m_pNumberPage->SetCaption("Number");
    AddPage(m_pNumberPage.get());
    return m_pNumberPage.get();
}

BOOL CGXFormatCellsSheet::UpdateData(BOOL save)
{
    CGXStyleSheet::UpdateData(save);
    // The page exists only if it was asked for. It works on m_style after the base class is done,
    // both when loading and when saving.
    if (m_pNumberPage)
        m_pNumberPage->ExchangeStyle(m_style, save);
    return TRUE;
}

// --- generic grid dialog --------------------------------------------------------------------------

CGXGenericGridDlg::CGXGenericGridDlg(QWidget* parent) : CDialog(24009, parent)
{
    // Placed by hand: the buttons follow the grid's size.
    auto* grid = new CGXGrid(this);
    // The sizes belong together: margins of 10 around a grid 300 wide make 320, and buttons 26
    // high at 170 with a margin of 10 make 206. Cancel ends at 310, level with the grid's right
    // edge.
    grid->setGeometry(10, 10, 300, 150);
    AddControl(grid, IDC_GX_GENERIC_GRID);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setGeometry(140, 170, 80, 26);
    cancel->setGeometry(230, 170, 80, 26);
    ok->setDefault(true);
    AddControl(ok, IDOK);
    AddControl(cancel, IDCANCEL);
    connect(ok, &QPushButton::clicked, this, &CDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialog::reject);
    resize(320, 206);
}

CGXGrid* CGXGenericGridDlg::GetGrid() const
{
    return dynamic_cast<CGXGrid*>(GetDlgItem(IDC_GX_GENERIC_GRID));
}

BOOL CGXGenericGridDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CGXGrid* grid = GetGrid()) {
        grid->Initialize();
        grid->SetRowCount(5, GX_UPDATENOW);
        grid->SetColCount(5, GX_UPDATENOW);
        // Runs last, so it finds a grid that is initialized and has 5 rows and 5 columns, and can
        // change both.
        InitializeGrid();
    }
    return TRUE;
}

// Fits the grid to its cells, then moves the buttons and the dialog's edges by the same amounts,
// so the margins stay as they were.
void CGXGenericGridDlg::ResizeToFit(DWORD rows, DWORD cols)
{
    CGXGrid* grid = GetGrid();
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    if (!grid || !ok || !cancel)
        return;
    // Both sizes must be read before the grid changes, since the shifts below come from the
    // difference.
    const QRect dialogRect = geometry();
    const QSize before = grid->size();
    grid->ResizeToFit(rows, cols);
    // Positive when the grid shrinks, negative when it grows. From 300 to 220 wide, dx is 80:
    // Cancel moves from 230 to 150 and the dialog from 320 to 240.
    const int dx = before.width() - grid->width(), dy = before.height() - grid->height();
    // Both positions are taken before either button moves, because without a Cancel button OK goes
    // to the place where Cancel was.
    const CRect okRect = CalcWindowRectInParent(ok), cancelRect = CalcWindowRectInParent(cancel);
    if (!m_bShowOK)
        ok->hide();
    else
        ok->move((m_bShowCancel ? okRect.left : cancelRect.left) - dx, (m_bShowCancel ? okRect.top : cancelRect.top) - dy);
    if (m_bShowCancel)
        cancel->move(cancelRect.left - dx, cancelRect.top - dy);
    else
        cancel->hide();
    resize(dialogRect.width() - dx, dialogRect.height() - dy);
}
