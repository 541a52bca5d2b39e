/*
 * Shows a predictor's candidate recipes in one grid and the zone set-points and line speed of the
 * chosen one in a second grid that can be edited. SetPrediction takes the predictor and the run,
 * Rebuild fills the candidate grid, and FillSettings fills the settings grid. A click leads
 * through SelectRow to ShowSelected and then Notify, which tells the view. Edits go the other way
 * through StoreSettings, which checks the speed before it writes to a recipe. Create has to run
 * first, and m_busy is raised while code fills the grids so that their notifications are not taken
 * for the user's actions. Rows count from 1, the predictor's recipes from 0.
 */
#include "kalvix/prediction/ui/prediction_select_dlg.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/drawn_bitmaps.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "platform/afx/exceptions.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace prediction_select_pane {
namespace {

constexpr UINT kIdsNumberHeader = 921;
constexpr UINT kIdsScoreHeader = 1052;
constexpr UINT kIdsNoCandidate = 1055;
constexpr UINT kIdsDeleteQuestion = 1056;
constexpr UINT kIdsKeepOneCandidate = 1057;
constexpr UINT kIdsDeleteOnlyCopies = 1058;
constexpr UINT kIdsKeepCopyTip = 1128;
constexpr UINT kIdsApplyTip = 1129;
constexpr UINT kIdsDeleteTip = 1130;
constexpr UINT kIdsSaveTip = 1131;
// The buttons' pictures: each one's own and the one shown under the mouse.
constexpr UINT kKeepCopyPicture = 1876;
constexpr UINT kKeepCopyHoverPicture = 1879;
constexpr UINT kApplyPicture = 1873;
constexpr UINT kApplyHoverPicture = 1874;
constexpr UINT kDeletePicture = 1882;
constexpr UINT kDeleteHoverPicture = 1881;
constexpr UINT kSavePicture = 679;
constexpr UINT kSaveHoverPicture = 1891;
constexpr UINT kProbesPicture = 24070;
constexpr UINT kProbesHoverPicture = 24068;
constexpr UINT kIdsRecipeFilter = 371;
constexpr UINT kIdsRecipeExtension = 369;
constexpr UINT kIdsRecipeKind = 1285;
constexpr UINT kIdsRecipeFileName = 1138;
constexpr UINT kIdsUntitled = 149;
constexpr UINT kIdsZoneHeader = 354;
constexpr UINT kIdsLineSpeedCaption = 1561;
constexpr UINT kIdsSpeedUnitBrackets = 538;
constexpr UINT kIdsSpeedRange = 33130;
constexpr UINT kIdsCandidatesTitle = 40301;
constexpr UINT kIdsSettingsTitle = 40302;
constexpr UINT kIdsReferenceHeader = 336;
constexpr UINT kIdsCandidateHeader = 338;
constexpr UINT kIdsPaneProbesTip = 33770;
constexpr UINT kIdsPaneFileNameCaption = 42220;
constexpr UINT kPaneProbeListHelp = 854;
// Probes the pane's probe list offers at most.
constexpr int kPaneProbeListLimit = 408;
constexpr int kPaneFileLineHeight = 18;

constexpr int kPaneMargin = 6;
constexpr int kPaneButtonHeight = 26;
// The candidate grid's column widths: a list in the language's strings,
// item by item; the speed and temperature columns of an optimisation take
// items 9 and 10.
constexpr UINT kIdsCandidateWidths = 1053;
constexpr UINT kIdsSingleHeaderHeight = 294;
// One grid column: item is the position in the language's width list, width the number
// PaneColumnWidth hands in with it.
struct SCandidateColumn {
    int item;
    int width;
};
// The position in this array is the grid column, and Rebuild indexes it from 0 up to the column
// count. With three columns beside the row header it reads entries 0 to 3, so a further column
// needs a further entry here.
constexpr SCandidateColumn kCandidateColumns[] = {{0, 40}, {1, 90}, {9, 70}, {10, 70}};
// The settings grid's columns in the same list: the zone number and the
// set-point of a candidate alone (items 2 and 3; item 8 for two set-points
// under process limits), and beside its reference the zone number, name,
// reference and candidate (items 4 to 7, halved for two set-points).
constexpr SCandidateColumn kListZoneColumn{2, 40};
constexpr SCandidateColumn kListSetPointColumn{3, 60};
constexpr SCandidateColumn kListSetPointPairColumn{8, 120};
// The positions here are not the grid columns beyond the second: FillSettings puts entry 2 at grid
// column 2 and entry 3 at grid column 4, since each of the two headings may span a pair of
// columns.
constexpr SCandidateColumn kSingleColumns[] = {{4, 40}, {5, 90}, {6, 70}, {7, 70}};

// Needs the grid's string list for the language; the result is in pixels and goes straight to
// SetColWidth.
int PaneColumnWidth(const SCandidateColumn& column)
{
    int width = GetResourceListWidth(column.item, kIdsCandidateWidths, column.width);
    return width;
}
constexpr int kPaneScrollBar = 16;
// The room a cell keeps beside its text.
constexpr int kPaneCellPadding = 8;
// The picture of one star of a candidate's score.
constexpr UINT kPaneStarBitmap = 3406;

// The star picture for the score column's bitmap markers; where the
// resource library has none, a drawn gold star, so the column never shows
// empty.
CBitmap* PaneStarPicture()
{
    // The unique_ptr holds the bitmap until release() on either way out; the raw pointer returned
    // is then the caller's to place.
    auto picture = std::make_unique<CBitmap>();
    if (LoadMappedBitmap(picture.get(), kPaneStarBitmap) && !picture->Image().isNull())
        return picture.release();
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between radius 6 and radius 2.5 round the centre
    // (6.5, 6.5). The start angle of -90 degrees points up because y grows downwards: corner 0 is
    // (6.5, 0.5), and corner 5, an inner one, is (6.5, 9).
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double radius = i % 2 == 0 ? 6.0 : 2.5;
        star << QPointF(6.5 + radius * std::cos(angle), 6.5 + radius * std::sin(angle));
    }
    painter.setPen(QColor(150, 110, 0));
    painter.setBrush(QColor(255, 200, 0));
    painter.drawPolygon(star);
    // The painter has to be finished before the image is handed on, as it still refers to the
    // image while active.
    painter.end();
    picture->CreateFromImage(image);
    return picture.release();
}

// Null while there are no application services; each caller then falls back to plain Celsius or mm
// per ms.
CUnitsFormatter* PaneUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

CString PaneString(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

QString PaneText(UINT id)
{
    return kalvix::ui::ToQString(PaneString(id));
}

// Celsius to the user's unit. TemperatureFromDisplay is the way back, so whatever is filled into a
// cell through this one has to be read through the other.
double TemperatureForDisplay(double celsius)
{
    const CUnitsFormatter* units = PaneUnits();
    return units != nullptr ? units->ConvertTemperatureForDisplay(celsius) : celsius;
}

double TemperatureFromDisplay(double value)
{
    const CUnitsFormatter* units = PaneUnits();
    return units != nullptr ? units->ConvertTemperatureFromDisplay(value) : value;
}

void EnablePaneCells(CGXGrid* grid, DWORD top, DWORD left, DWORD bottom, DWORD right, BOOL enable)
{
    grid->EnableCells(top, left, bottom, right, enable);
}

// Takes mm per ms whatever the user's unit is. Without a formatter the number is written
// unconverted with four decimals, so 0.0125 gives "0.0125".
CString SpeedText(double mmPerMs)
{
    const CUnitsFormatter* units = PaneUnits();
    if (units != nullptr)
        return CString(units->FormatSpeed(mmPerMs).c_str());
    CString text;
    text.Format("%.4f", mmPerMs);
    return text;
}

// The result has to be tested before the number is used: on a text that is no number the plain
// conversion leaves 0.0 in *mmPerMs. ReadLineSpeed therefore parses into a local and copies it out
// after its checks.
bool ParseSpeedText(const QString& text, double* mmPerMs)
{
    const CUnitsFormatter* units = PaneUnits();
    const std::string utf8 = text.trimmed().toStdString();
    if (units != nullptr)
        return units->ParseLineSpeed(utf8, *mmPerMs);
    bool ok = false;
    *mmPerMs = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace
} // namespace prediction_select_pane

using namespace prediction_select_pane;

// Makes no child widgets; they come in Create, which is why many methods test a grid or label
// pointer before using it.
CPredictionSelectDlg::CPredictionSelectDlg(QWidget* view) : CDialog(IDD, nullptr), m_view(view) {}

CPredictionSelectDlg::~CPredictionSelectDlg() = default;

BOOL CPredictionSelectDlg::Create(QWidget* parent)
{
    // The candidate grid doubles as the mark that the pane is built, so a second call changes
    // nothing and answers FALSE.
    if (m_candidateGrid != nullptr)
        return FALSE;
    // A pane inside the view, not a window of its own.
    setParent(parent != nullptr ? parent : m_view, Qt::Widget);
    // Picture buttons: a picture, and another while the mouse is over the
    // button; without its picture a button shows the short label of its tip.
    auto makeButton = [this](int id, UINT tip, UINT picture, UINT hover, void (CPredictionSelectDlg::*command)()) {
        auto* button = new CEnhancedButton(this);
        button->SetBitmapMode(1);
        auto normal = std::make_unique<CBitmap>();
        if (LoadMappedBitmap(normal.get(), picture)) {
            // The released bitmap is the button's from here on. The hover picture is tried after
            // the normal one has loaded, so a button without its own picture gets no hover picture
            // either.
            button->SetBitmap(normal.release());
            auto over = std::make_unique<CBitmap>();
            if (LoadMappedBitmap(over.get(), hover))
                button->SetHoverBitmap(over.release());
        } else {
            // Bitmap mode was switched on before the load was tried and has to be taken back, or
            // the caption would not be what the button shows.
            button->SetBitmapMode(0);
            button->SetCaption(kalvix::ui::ToCString(kalvix::ui::ShortPictureLabel(PaneText(tip))));
        }
        button->SetTooltipText(kalvix::ui::ToCString(PaneText(tip)));
        // The id travels inside the pointer value itself and points at nothing. The step through
        // intptr_t widens it to pointer size first.
        button->SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
        AddControl(button, id);
        // With the pane as context object the connection ends when the pane is destroyed, so the
        // captured this cannot outlive it.
        connect(button, &CEnhancedButton::Clicked, this, [this, command] { (this->*command)(); });
        return button;
    };
    m_keepCopy = makeButton(IDC_KEEP_COPY, kIdsKeepCopyTip, kKeepCopyPicture, kKeepCopyHoverPicture,
                            &CPredictionSelectDlg::OnKeepCopy);
    m_apply = makeButton(IDC_APPLY, kIdsApplyTip, kApplyPicture, kApplyHoverPicture, &CPredictionSelectDlg::OnApply);
    m_delete = makeButton(IDC_DELETE, kIdsDeleteTip, kDeletePicture, kDeleteHoverPicture,
                          &CPredictionSelectDlg::OnDelete);
    m_save = makeButton(IDC_SAVE, kIdsSaveTip, kSavePicture, kSaveHoverPicture, &CPredictionSelectDlg::OnSave);
    m_probes = makeButton(IDC_PROBES, kIdsPaneProbesTip, kProbesPicture, kProbesHoverPicture,
                          &CPredictionSelectDlg::OnProbes);
    // Stays hidden until Rebuild finds search mode 3 with process limits that ask for a probe
    // selection.
    m_probes->hide();

    m_candidateTitle = new QLabel(PaneText(kIdsCandidatesTitle), this);
    m_settingsTitle = new QLabel(PaneText(kIdsSettingsTitle), this);
    // Derived from the title's own font, so the headings differ from the other labels in weight
    // and keep the family and size.
    QFont bold = m_candidateTitle->font();
    bold.setBold(true);
    m_candidateTitle->setFont(bold);
    m_settingsTitle->setFont(bold);
    AddControl(m_candidateTitle, IDC_CANDIDATE_TITLE);
    AddControl(m_settingsTitle, IDC_SETTINGS_TITLE);
    m_fileNameCaption = new QLabel(PaneText(kIdsPaneFileNameCaption), this);
    m_fileNameCaption->setFont(bold);
    AddControl(m_fileNameCaption, IDC_FILE_NAME_CAPTION);
    m_fileNameCaption->hide();
    m_fileName = new QLabel(this);
    AddControl(m_fileName, IDC_FILE_NAME);
    m_fileName->hide();

    // From this assignment on the other methods take the pane as created.
    m_candidateGrid = new CGXGrid(this);
    AddControl(m_candidateGrid, IDC_CANDIDATE_GRID);
    m_candidateGrid->Initialize();
    m_candidateGrid->AddBitmapForBitmapCells(PaneStarPicture());
    m_candidateGrid->SetRowCount(0);
    m_candidateGrid->SetColCount(2);
    m_settingsGrid = new CGXGrid(this);
    AddControl(m_settingsGrid, IDC_SETTINGS_GRID);
    m_settingsGrid->Initialize();
    m_settingsGrid->SetRowCount(0);
    m_settingsGrid->SetColCount(1);

    m_speedCaption = new QLabel(this);
    AddControl(m_speedCaption, IDC_LINE_SPEED_CAPTION);
    m_speedEdit = new QLineEdit(this);
    AddControl(m_speedEdit, IDC_LINE_SPEED);

    // A click on another data row, or the current cell moving to another
    // row, chooses that candidate; a click on the header sorts. The grid
    // tells of neither unless asked.
    m_candidateGrid->EnableNotification(GXNB_LBUTTONCLICKED | GXNB_CURRENTCELLCHANGED, TRUE);
    // Clicks that arrive while m_busy is set are dropped. Row 0 is the header and sorts; the test
    // against GetSelectedRow() leaves a click on the current row without effect, so its settings
    // are not refilled over an edit.
    connect(m_candidateGrid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg != GXN_LBUTTONCLICKED || mouse == nullptr || m_busy)
            return;
        const int row = static_cast<int>(mouse->nRow);
        if (row == 0)
            OnHeaderClicked(static_cast<int>(mouse->nCol));
        else if (row != GetSelectedRow())
            SelectRow(row);
    });
    connect(m_candidateGrid, &CGXGrid::currentCellNotification, this,
            [this](UINT msg, WPARAM, GX_CHANGECELL* change, LRESULT*) {
                if (msg != GXN_CURRENTCELLCHANGED || change == nullptr || m_busy)
                    return;
                // Row 0 is no candidate, and a move between columns of one row is no new choice.
                if (change->nNewRow >= 1 && change->nNewRow != change->nCurrentRow)
                    SelectRow(static_cast<int>(change->nNewRow));
            });
    // An edited set-point reaches the pane as a style change of its cell. FillSettings causes the
    // same notifications when it writes cells, and OnSettingsStored tells the two apart by m_busy.
    m_settingsGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    connect(m_settingsGrid, &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
                if (change != nullptr)
                    OnSettingsStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
            });
    hide();
    return TRUE;
}

// The third and fourth arguments are ignored: the candidates come from the predictor's own list. A
// predictor with nothing selected, index -1, starts at candidate 0.
void CPredictionSelectDlg::SetContent(CPredictor* predictor, CVekfile* run, int, std::vector<CRecipe*>*)
{
    SetPrediction(predictor, run, TRUE, predictor != nullptr ? std::max(0, predictor->GetSelectedRecipe()) : 0);
}

// Reads the predictor again after its contents have changed. The pointer is the same as before, so
// the forced form is needed to get past the early return in SetPrediction.
void CPredictionSelectDlg::Update()
{
    if (m_predictor != nullptr)
        SetPrediction(m_predictor, m_run, TRUE, std::max(0, m_predictor->GetSelectedRecipe()));
}

// index is the 0-based candidate to show. A null predictor empties both grids; the same predictor
// without force keeps the grids as they are and ignores index.
void CPredictionSelectDlg::SetPrediction(CPredictor* predictor, CVekfile* run, BOOL force, int index)
{
    if (m_candidateGrid == nullptr)
        return;
    // Stored ahead of the returns below, so a new run is taken even when nothing is rebuilt.
    // FillSettings may need its oven and OnProbes its probes.
    m_run = run;
    if (predictor == nullptr) {
        m_predictor = nullptr;
        m_busy = true;
        m_candidateGrid->SetRowCount(0);
        m_settingsGrid->SetRowCount(0);
        // Kept in step with the emptied grid: StoreSettings, EnableEditing and OnSettingsStored
        // use this count as the last valid zone row.
        m_settingsRows = 0;
        m_busy = false;
        return;
    }
    if (predictor == m_predictor && !force)
        return;
    m_predictor = predictor;
    Rebuild(index);
}

bool CPredictionSelectDlg::HasPredictionContent() const
{
    return m_predictor != nullptr && m_predictor->GetRecipeCount() > 0;
}

// In single mode the grid is hidden but keeps one row per candidate, so the count holds there too.
int CPredictionSelectDlg::GetListCount() const
{
    return m_candidateGrid != nullptr ? static_cast<int>(m_candidateGrid->GetRowCount()) : 0;
}

// Answers 0 when there is no grid or no current cell. Callers treat a row below 1 as no candidate,
// or raise it to 1 in single mode.
int CPredictionSelectDlg::GetSelectedRow() const
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (m_candidateGrid == nullptr || !m_candidateGrid->GetCurrentCell(row, col))
        return 0;
    return static_cast<int>(row);
}

// Turns the 1-based row into the predictor's 0-based index: row 1 is recipe 0. The result can be
// null, for instance without a predictor, and has to be tested.
CRecipe* CPredictionSelectDlg::RecipeAtRow(int row) const
{
    return m_predictor != nullptr ? m_predictor->GetRecipe(row - 1) : nullptr;
}

// One star per rating level; a null recipe gets none.
void CPredictionSelectDlg::SetRowMarkers(int row, const CRecipe* recipe)
{
    m_candidateGrid->SetNumberOfMarkers(static_cast<DWORD>(row), 1,
                                        recipe != nullptr ? recipe->GetPredictionRatingLevel() : 0);
}

void CPredictionSelectDlg::FillCandidateRow(int row)
{
    const CRecipe* recipe = RecipeAtRow(row);
    CString number;
    // The asterisk is more than decoration. ShowSelected looks for it in this cell to decide
    // whether the set-points may be edited, so row 3 reads "*3" for a user recipe and "3" for a
    // predicted one.
    number.Format(recipe != nullptr && recipe->IsUserRecipe() ? "*%d" : "%d", row);
    m_candidateGrid->SetCellValue(static_cast<DWORD>(row), 0, number);
    m_candidateGrid->MakeCellAMarker(static_cast<DWORD>(row), 1, 4, TRUE);
    SetRowMarkers(row, recipe);
    // Columns 2 and 3 exist in search mode 3 alone, as Rebuild sets the column count.
    if (m_searchMode == 3 && recipe != nullptr) {
        m_candidateGrid->SetCellValue(static_cast<DWORD>(row), 2, SpeedText(recipe->GetLineSpeed().GetSpeed(0)));
        FillTemperatureCell(row, recipe);
    }
}

// Borrows the predictor's sort key 1 over the heated zones. OnHeaderClicked sorts with the same
// zone range, so the order and the temperatures shown agree. A range of -1 to -1 is passed when no
// heated range is known.
double CPredictionSelectDlg::MeanSetPoint(const CRecipe* recipe) const
{
    int first = -1;
    int last = -1;
    if (m_predictor == nullptr || !m_predictor->GetHeatedZoneRange(&first, &last))
        first = last = -1;
    return CPredictor::GetSortKey(recipe, 1, first, last);
}

// Colours the marker by where the mean lies between the lowest and highest mean Rebuild found.
// With 200 and 250 as the ends, a mean of 225 gives f = 127 and the colour RGB(127, 0, 128),
// halfway from blue to red.
void CPredictionSelectDlg::FillTemperatureCell(int row, const CRecipe* recipe)
{
    const double mean = MeanSetPoint(recipe);
    const DWORD r = static_cast<DWORD>(row);
    COLORREF colour = 0;
    // The ends are not recomputed when a set-point is edited, so a mean can leave the range. It
    // then takes the pure end colour, which keeps f within 0 to 255.
    if (mean > m_highestMean)
        colour = RGB(0xFF, 0, 0);
    else if (mean < m_lowestMean)
        colour = RGB(0, 0, 0xFF);
    else {
        const double span = m_highestMean - m_lowestMean;
        // When all means are equal the span is 0; the test avoids the division and yields plain
        // blue.
        const int f = span > 0 ? static_cast<int>(255.0 * (mean - m_lowestMean) / span) : 0;
        colour = RGB(f, 0, 255 - f);
    }
    CString text;
    text.Format("%.0f", TemperatureForDisplay(mean));
    m_candidateGrid->SetCellValue(r, 3, text);
    m_candidateGrid->MakeCellAMarker(r, 3, 2, TRUE);
    m_candidateGrid->SetMarkerMode(r, 3, 1);
    m_candidateGrid->SetMarkerInvertOnHighlight(r, 3, 0);
    m_candidateGrid->SetMarkerColor(r, 3, colour);
}

// Runs for each style change of the settings grid, so it first drops what is no edit of a zone's
// first set-point: changes made by code, other columns, the header and rows beyond the zones.
void CPredictionSelectDlg::OnSettingsStored(int row, int col)
{
    if (m_busy || m_predictor == nullptr || !IsListMode() || col != 1 || row < 1 || row > m_settingsRows)
        return;
    const int candidateRow = GetSelectedRow();
    if (candidateRow < 1 || m_candidateGrid->isHidden())
        return;
    // Edited set-points no longer carry the prediction's score.
    m_candidateGrid->SetNumberOfMarkers(static_cast<DWORD>(candidateRow), 1, 0);
    // Other list modes keep the edit in the cells until Apply, Save or Keep copy reads them. In
    // search mode 3 it goes into the recipe at once, because the mean in the candidate row depends
    // on it.
    if (m_searchMode != 3)
        return;
    CRecipe* recipe = RecipeAtRow(candidateRow);
    if (recipe == nullptr)
        return;
    // StoreSettings and FillTemperatureCell write to controls themselves; the flag keeps those
    // writes from coming back into this method.
    m_busy = true;
    // This also checks the line-speed field. If the speed is refused, the recipe keeps its old
    // set-points and the temperature cell is left alone.
    const BOOL stored = StoreSettings(recipe);
    if (stored)
        FillTemperatureCell(candidateRow, recipe);
    m_busy = false;
}

// In search mode 3 the candidate rows show speeds, temperatures and colours of their own and are
// built anew, with the current row kept. Otherwise refilling the settings grid is enough.
void CPredictionSelectDlg::Refresh()
{
    if (m_predictor == nullptr)
        return;
    if (m_searchMode == 3)
        SetPrediction(m_predictor, m_run, TRUE, std::max(GetSelectedRow() - 1, 0));
    else
        ShowSelected();
}

// Needs m_predictor to be set. m_busy stays up from here until both grids are filled, so neither
// the new rows nor the new current cell is reported to the view as a choice.
void CPredictionSelectDlg::Rebuild(int index)
{
    m_busy = true;
    m_searchMode = m_predictor->GetSearchMode();
    m_showFileNames = m_predictor->GetShowFileNames();
    const CRecipePredictionProcessLimits* limits = m_predictor->GetProcessLimits();
    m_probes->setVisible(m_searchMode == 3 && limits != nullptr && limits->m_probeSelection != 0);
    const int count = m_predictor->GetRecipeCount();
    // An index outside the list, such as one kept from a longer list, falls back to the first
    // candidate.
    if (index < 0 || index >= count)
        index = 0;
    CGXGrid* grid = m_candidateGrid;
    if (IsListMode()) {
        grid->show();
        m_candidateTitle->show();
        m_keepCopy->show();
        m_delete->show();
        grid->SetRowCount(0);
        grid->SetColCount(m_searchMode == 3 ? 3 : 1);
        // The range has to be complete before the first FillCandidateRow, since
        // FillTemperatureCell colours each row against it.
        m_lowestMean = m_highestMean = 0.0;
        if (m_searchMode == 3 && count > 0) {
            // Both ends start from the first candidate rather than from 0.0, which would otherwise
            // remain as the lowest mean.
            m_lowestMean = m_highestMean = MeanSetPoint(m_predictor->GetRecipe(0));
            for (int i = 1; i < count; ++i) {
                const double mean = MeanSetPoint(m_predictor->GetRecipe(i));
                m_lowestMean = std::min(m_lowestMean, mean);
                m_highestMean = std::max(m_highestMean, mean);
            }
        }
        grid->SetCellValue(0, 0, PaneString(kIdsNumberHeader));
        grid->SetCellValue(0, 1, PaneString(kIdsScoreHeader));
        if (m_searchMode == 3) {
            const CUnitsFormatter* units = PaneUnits();
            grid->SetCellValue(0, 2, units != nullptr ? units->GetSpeedUnitText().c_str() : "mm/s");
            grid->SetCellValue(0, 3, units != nullptr ? units->GetTemperatureUnitText().c_str() : "C");
        }
        grid->SetRowCount(static_cast<ROWCOL>(count));
        for (int row = 1; row <= count; ++row)
            FillCandidateRow(row);
        // Locks the whole grid, header included. Choosing and sorting work through notifications
        // and need no editable cell.
        if (count > 0)
            EnablePaneCells(grid, 0, 0, static_cast<DWORD>(count), grid->GetColCount(), FALSE);
        for (int col = 0; col <= grid->GetColCount(); ++col)
            grid->SetColWidth(col, col, PaneColumnWidth(kCandidateColumns[col]));
        grid->EnableCellSelection(FALSE);
        grid->EnableColSizing(FALSE);
        grid->EnableRowSizing(FALSE);
        if (count > 0) {
            // Index 0 is row 1. This does not go through SelectRow, so the settings are filled
            // explicitly below and the view is not told.
            grid->SetCurrentCell(static_cast<ROWCOL>(index + 1), 0);
            const CRecipe* chosen = RecipeAtRow(index + 1);
            FillSettings(m_predictor->GetBaseRecipe(), chosen, chosen != nullptr && chosen->IsUserRecipe());
        } else {
            m_settingsGrid->SetRowCount(0);
            m_settingsRows = 0;
        }
    } else {
        grid->hide();
        m_candidateTitle->hide();
        m_keepCopy->hide();
        m_delete->hide();
        // The hidden grid still gets its rows and its current cell, because GetSelectedRow reads
        // the chosen candidate from there in single mode too.
        grid->SetRowCount(static_cast<ROWCOL>(count));
        if (count > 0)
            grid->SetCurrentCell(static_cast<ROWCOL>(index + 1), 0);
        FillSettings(m_predictor->GetBaseRecipe(), RecipeAtRow(index + 1), TRUE);
    }
    m_busy = false;
    // Comes after the filling because the layout depends on column widths and on which buttons and
    // labels are hidden.
    LayOut();
}

// Sends the view the 0-based candidate index and whether recipes have changed. SendMessage returns
// after the view has handled it, so m_notifying is set for exactly the time the view may call back
// into the pane.
void CPredictionSelectDlg::Notify(int row, int changed)
{
    if (m_view == nullptr)
        return;
    m_notifying = true;
    SendMessage(m_view, RegisterWindowMessage(kMsgRecipeSelected), static_cast<WPARAM>(row - 1),
                static_cast<LPARAM>(changed));
    m_notifying = false;
}

// The way a user's choice takes. Rows outside the list, the header among them, are ignored.
void CPredictionSelectDlg::SelectRow(int row)
{
    if (m_predictor == nullptr || row < 1 || row > GetListCount())
        return;
    // Without the flag the change of the current cell would call this method again from the
    // notification handler.
    m_busy = true;
    m_candidateGrid->SetCurrentCell(static_cast<ROWCOL>(row), 0);
    m_busy = false;
    ShowSelected();
    const int changed = m_listChanged;
    // Cleared before the view is told, so one kept copy is reported as a change once, even if the
    // view's handler leads to another selection.
    m_listChanged = 0;
    Notify(row, changed);
}

// Sorts the predictor's own list, not just the display: column 1 by key 0, column 2 by speed with
// keys 3 and 4, column 3 by mean set-point with keys 1 and 2. Fewer than two candidates leave
// nothing to sort.
void CPredictionSelectDlg::OnHeaderClicked(int column)
{
    if (m_predictor == nullptr || m_searchMode != 3 || column < 1 || m_predictor->GetRecipeCount() < 2)
        return;
    const CRecipe* first = m_predictor->GetRecipe(0);
    const CRecipe* last = m_predictor->GetRecipe(m_predictor->GetRecipeCount() - 1);
    // The direction depends on the ends of the present list. If the first recipe is faster than
    // the last, key 4 is used, otherwise key 3, so there is no stored sort state to keep up to
    // date.
    int key = 0;
    int zoneFrom = -1;
    int zoneTo = -1;
    if (column == 2)
        key = first->GetLineSpeed().GetSpeed(0) > last->GetLineSpeed().GetSpeed(0) ? 4 : 3;
    else if (column == 3) {
        key = MeanSetPoint(first) > MeanSetPoint(last) ? 2 : 1;
        if (!m_predictor->GetHeatedZoneRange(&zoneFrom, &zoneTo))
            zoneFrom = zoneTo = -1;
    }
    std::vector<CRecipe*>* list = m_predictor->GetRecipeList();
    // Remembered by pointer before the sort, because its row number means another recipe
    // afterwards.
    CRecipe* selected = RecipeAtRow(GetSelectedRow());
    CPredictor::SortRecipes(list, key, key != 0, 0, zoneFrom, zoneTo);
    const auto found = std::find(list->begin(), list->end(), selected);
    // The chosen recipe's new place; the first candidate stands in if nothing was selected.
    const int index = found != list->end() ? static_cast<int>(found - list->begin()) : 0;
    m_predictor->SetSelectedRecipe(index);
    // Force is needed here: the predictor is the one already shown, and only its order has
    // changed.
    SetPrediction(m_predictor, m_run, TRUE, index);
}

// Appends a user copy of the chosen candidate and selects it. The user mark is what makes it open
// to editing, Apply and Delete.
void CPredictionSelectDlg::OnKeepCopy()
{
    if (m_predictor == nullptr || !IsListMode())
        return;
    CRecipe* selected = RecipeAtRow(GetSelectedRow());
    if (selected == nullptr)
        return;
    // Edits of a user recipe may still be in the cells alone, so they are stored first and the
    // copy includes them. A refused line speed ends the command before anything is copied.
    if (selected->IsUserRecipe() && !StoreSettings(selected))
        return;
    CRecipe* copy = selected->Clone();
    copy->SetFilePath(PaneString(kIdsUntitled));
    copy->SetUserRecipe(1);
    // The raw pointer goes into the predictor's list and nothing here deletes it.
    m_predictor->GetRecipeList()->push_back(copy);
    m_predictor->SetModified(1);
    // The view is not notified here; the flag waits for the next SelectRow, which passes it on.
    m_listChanged = 1;
    // The copy stands last: added to four recipes it gets index 4 and shows as row "*5".
    const int index = m_predictor->GetRecipeCount() - 1;
    m_predictor->SetSelectedRecipe(index);
    SetPrediction(m_predictor, m_run, TRUE, index);
}

void CPredictionSelectDlg::OnApply()
{
    if (m_predictor == nullptr)
        return;
    const int row = GetSelectedRow();
    CRecipe* selected = RecipeAtRow(row);
    if (selected == nullptr) {
        AfxMessageBox(PaneString(kIdsNoCandidate), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Predicted candidates in list mode are read-only and are not written back. In single mode the
    // one candidate shown may be changed whether it is a user recipe or not.
    if (IsListMode() && !selected->IsUserRecipe())
        return;
    if (!StoreSettings(selected))
        return;
    Notify(row, 1);
    if (IsListMode()) {
        // Editing had taken the stars away in OnSettingsStored. They are read from the recipe
        // after the notification, so a rating that changed while the view handled it is shown.
        SetRowMarkers(row, selected);
        if (m_searchMode == 3)
            m_candidateGrid->SetCellValue(static_cast<DWORD>(row), 2, SpeedText(m_lineSpeed));
    }
}

void CPredictionSelectDlg::OnDelete()
{
    if (m_predictor == nullptr || !IsListMode())
        return;
    const int row = GetSelectedRow();
    const CRecipe* selected = RecipeAtRow(row);
    // The last remaining candidate is refused before its kind is looked at, so the list cannot be
    // emptied from here.
    if (m_predictor->GetRecipeCount() <= 1) {
        AfxMessageBox(PaneString(kIdsKeepOneCandidate), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (selected == nullptr || !selected->IsUserRecipe()) {
        AfxMessageBox(PaneString(kIdsDeleteOnlyCopies), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(PaneString(kIdsDeleteQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_predictor->DeleteRecipe(row - 1);
    // The candidate above takes over: deleting row 4, which is index 3, selects index 2. For row 1
    // the result would be -1 and is held at 0. The old selected pointer must not be used from here
    // on.
    const int index = std::max(row - 2, 0);
    m_predictor->SetSelectedRecipe(index);
    SetPrediction(m_predictor, m_run, TRUE, index);
    // index counts from 0 and Notify takes a row, hence the 1 added.
    Notify(index + 1, 1);
}

void CPredictionSelectDlg::OnSave()
{
    if (m_predictor == nullptr)
        return;
    // A missing current cell counts as the first candidate in single mode, while in list mode it
    // means there is nothing to save.
    const CRecipe* selected = RecipeAtRow(IsListMode() ? GetSelectedRow() : std::max(GetSelectedRow(), 1));
    if (selected == nullptr)
        return;
    // The screen's values go into this clone, so saving to a file leaves the predictor's recipe as
    // it was. The unique_ptr deletes the clone on every way out, including a cancelled prompt.
    std::unique_ptr<CRecipe> exported(m_predictor->CloneRecipe(selected));
    if (!exported)
        return;
    // A predicted candidate in list mode is saved with its own values. Reading it back from the
    // cells would replace them with the whole degrees shown there.
    if ((selected->IsUserRecipe() || !IsListMode()) && !StoreSettings(exported.get()))
        return;
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CString path = options != nullptr ? options->GetRecipeDir() : CString();
    SFilePromptRequest request;
    request.filterId = kIdsRecipeFilter;
    request.defaultExtensionId = kIdsRecipeExtension;
    // The prompt gets the address of path: it starts as the options' recipe folder and holds the
    // chosen file name when the prompt succeeds.
    request.path = &path;
    request.open = 0;
    request.preview = 0;
    request.kindNameId = kIdsRecipeKind;
    request.fileName = PaneString(kIdsRecipeFileName);
    request.fixedFolder = options != nullptr ? options->GetFixRecipeDir() : 0;
    request.searchSubFolders = options != nullptr ? options->GetSearchSubRecipeDir() : 0;
    request.overwritePrompt = 1;
    request.parent = this;
    request.options = options;
    if (!PromptFileName(request))
        return;
    exported->SetFilePath(path);
    SaveRecipe(exported.get(), path);
}

// Fills the settings grid from the current row without telling the view; SelectRow does that part.
void CPredictionSelectDlg::ShowSelected()
{
    if (m_predictor == nullptr)
        return;
    const int row = GetSelectedRow();
    if (IsListMode()) {
        if (row < 1)
            return;
        // Relies on the asterisk FillCandidateRow writes for user recipes.
        const bool editable = m_candidateGrid->GetCellCStringValue(static_cast<DWORD>(row), 0).Find('*') >= 0;
        FillSettings(m_predictor->GetBaseRecipe(), RecipeAtRow(row), editable ? TRUE : FALSE);
    } else {
        FillSettings(m_predictor->GetBaseRecipe(), RecipeAtRow(std::max(row, 1)), TRUE);
    }
}

// Fills the grid from candidate, with reference beside it in single mode. A null candidate gives
// FALSE and leaves the grid as it stands.
BOOL CPredictionSelectDlg::FillSettings(const CRecipe* reference, const CRecipe* candidate, BOOL editable)
{
    if (candidate == nullptr || m_settingsGrid == nullptr)
        return FALSE;
    const COvenSettings& settings = candidate->GetOvenSettings();
    // The reference, where there is one, decides whether one or two set-points are shown per zone;
    // the candidate decides otherwise.
    const COvenSettings& shape = reference != nullptr ? reference->GetOvenSettings() : settings;
    m_lineSpeed = candidate->GetLineSpeed().GetSpeed(0);
    const double referenceSpeed = reference != nullptr ? reference->GetLineSpeed().GetSpeed(0) : 0.0;
    m_singleSetPoint = shape.HasEqualTemperatures() ? 1 : 0;
    // The predictor's oven comes first, then the run's. With neither, the zones have no names or
    // numbers and each one is shown as if heated.
    const COven* oven = m_predictor != nullptr ? m_predictor->GetOven() : nullptr;
    if (oven == nullptr && m_run != nullptr)
        oven = m_run->GetOven();

    const bool list = IsListMode();
    CGXGrid* grid = m_settingsGrid;
    // Rebuild calls this with the flag already up, so the earlier value is put back at the end
    // rather than false.
    const bool wasBusy = m_busy;
    m_busy = true;
    grid->SetRowCount(0);
    // In single mode the five columns are the zone name, two for the reference and two for the
    // candidate. A list needs one set-point column, or two in search mode 3.
    grid->SetColCount(list ? (m_searchMode == 3 ? 2 : 1) : 5);
    // A column hidden for the prediction shown before is shown again.
    grid->HideCols(1, grid->GetColCount(), FALSE);
    // The first and last entries of the settings are not shown. With 12 entries, zones 1 to 10
    // fill rows 1 to 10; single mode adds row 11 as separator and row 12 for the line speed.
    const int zones = settings.GetZoneCount() - 2;
    m_settingsRows = std::max(zones, 0);
    const int rows = list ? m_settingsRows : (m_settingsRows > 0 ? m_settingsRows + 2 : 0);
    grid->SetRowCount(static_cast<ROWCOL>(rows));
    const CUnitsFormatter* units = PaneUnits();
    const CString unitText = units != nullptr ? CString(units->GetTemperatureUnitText().c_str()) : CString("C");
    grid->SetCellValue(0, 0, PaneString(kIdsZoneHeader));
    if (list) {
        grid->SetCellValue(0, 1, unitText);
        grid->SetColWidth(0, 0, PaneColumnWidth(kListZoneColumn));
        if (m_searchMode == 3 && !m_singleSetPoint) {
            // Two set-points share the pair's width under one heading.
            const int half = PaneColumnWidth(kListSetPointPairColumn) / 2;
            grid->SetColWidth(1, 2, half);
            grid->SetCoveredCellsRowCol(0, 1, 0, 2);
        } else {
            grid->SetColWidth(1, 1, PaneColumnWidth(kListSetPointColumn));
        }
        if (m_searchMode == 3)
            grid->HideCols(2, 2, m_singleSetPoint ? TRUE : FALSE);
    } else {
        // Entries 2 and 3 map to grid columns 2 and 4. With two set-points each heading's width is
        // split over the pair 2 and 3, or 4 and 5, so the heading keeps its total width.
        for (ROWCOL col = 0; col < 4; ++col) {
            const int width = PaneColumnWidth(kSingleColumns[col]);
            if (col < 2)
                grid->SetColWidth(col, col, width);
            else if (m_singleSetPoint)
                grid->SetColWidth(2 * col - 2, 2 * col - 2, width);
            else
                grid->SetColWidth(2 * col - 2, 2 * col - 1, width / 2);
        }
        // Beside its reference the header row is as high as the language's
        // list gives it.
        int headerHeight = 0;
        if (GetResourceListInt(0, kIdsSingleHeaderHeight, &headerHeight) && headerHeight > 0)
            grid->SetRowHeight(0, 0, headerHeight);
        grid->SetCellValue(0, 1, PaneString(355));
        CString text;
        text.Format(PaneString(kIdsReferenceHeader), static_cast<const char*>(unitText));
        grid->SetCellValue(0, 2, text);
        text.Format(PaneString(kIdsCandidateHeader), static_cast<const char*>(unitText));
        grid->SetCellValue(0, 4, text);
        grid->HideCols(3, 3, m_singleSetPoint ? TRUE : FALSE);
        grid->HideCols(5, 5, m_singleSetPoint ? TRUE : FALSE);
    }
    // The upper limit in Celsius; putTemperature converts it, because the cell's range applies to
    // the number the user sees.
    const double maximum = m_searchMode == 2 ? 2000.0 : 600.0;
    auto putTemperature = [&](int row, int col, const CDegreesC& t) {
        grid->MakeCellANumberEdit(static_cast<DWORD>(row), static_cast<DWORD>(col), 0, 0);
        grid->SetNumberEditDecimalPlaces(static_cast<DWORD>(row), static_cast<DWORD>(col), 0);
        grid->SetNumberEditRange(static_cast<DWORD>(row), static_cast<DWORD>(col),
                                 TemperatureForDisplay(0.0), TemperatureForDisplay(maximum));
        CString text;
        // Whole degrees are shown, so a set-point of 183.4 reads 183 in Celsius, and 183 is what
        // StoreSettings later takes from the cell.
        text.Format("%.0f", TemperatureForDisplay(t.GetCelsius()));
        grid->SetCellValue(static_cast<DWORD>(row), static_cast<DWORD>(col), text);
    };
    // Row i is zone i of the oven: an unheated zone keeps its row, hidden,
    // so rows and zone indices stay aligned while the numbering skips it.
    int heatedNumber = 0;
    for (int row = 1; row <= m_settingsRows; ++row) {
        const CZone* zone = oven != nullptr ? oven->GetZone(row) : nullptr;
        const bool heated = zone == nullptr || zone->IsHeated();
        if (oven != nullptr && zone != nullptr) {
            if (heated) {
                CString number;
                // Counts heated zones alone: if zone 2 of three is unheated, zone 3 is numbered 2
                // but stays in row 3, which is the index StoreSettings writes to.
                number.Format("%d", ++heatedNumber);
                grid->SetCellValue(static_cast<DWORD>(row), 0, number);
                grid->SetCellTooltip(static_cast<DWORD>(row), 0, TRUE, zone->GetName());
            }
            if (!list)
                grid->SetCellValue(static_cast<DWORD>(row), 1, zone->GetName());
        }
        // Set for heated rows as well, so that a row hidden for an earlier oven comes back.
        grid->HideRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row), heated ? FALSE : TRUE);
        CDegreesC first;
        CDegreesC second;
        settings.GetZoneTemperatures(row, first, second);
        if (list) {
            putTemperature(row, 1, first);
            if (m_searchMode == 3)
                putTemperature(row, 2, second);
        } else {
            // Start as the candidate's values, so without a reference both halves of the row show
            // the same temperatures.
            CDegreesC refFirst = first;
            CDegreesC refSecond = second;
            if (reference != nullptr)
                reference->GetOvenSettings().GetZoneTemperatures(row, refFirst, refSecond);
            putTemperature(row, 2, refFirst);
            putTemperature(row, 3, refSecond);
            putTemperature(row, 4, first);
            putTemperature(row, 5, second);
        }
    }
    if (!list && rows > 0) {
        const int speedRow = rows;
        // The reference recipe's columns on grey, a thin separator row over
        // the line speeds.
        grid->SetStyleRange(CGXRange(1, 2, static_cast<ROWCOL>(rows), 3), CGXStyle().SetInterior(RGB(0xE1, 0xE1, 0xE1)));
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(speedRow - 1), 0, static_cast<ROWCOL>(speedRow - 1), 5);
        grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(speedRow - 1), 0),
                            CGXStyle().SetInterior(RGB(0xFF, 0xFB, 0xF0)));
        grid->SetRowHeight(static_cast<ROWCOL>(speedRow - 1), static_cast<ROWCOL>(speedRow - 1), 3);
        // "Line speed (m/min)": the caption and the unit in its brackets.
        CString unit;
        unit.Format(PaneString(kIdsSpeedUnitBrackets), units != nullptr ? units->GetSpeedUnitText().c_str() : "");
        CString caption;
        caption.Format("%s %s", static_cast<const char*>(PaneString(527)), static_cast<const char*>(unit));
        grid->SetCellValue(static_cast<DWORD>(speedRow), 0, caption);
        // The caption takes the zone's name column too, widened so that it
        // stands whole.
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(speedRow), 0, static_cast<ROWCOL>(speedRow), 1);
        const int captionWidth =
            QFontMetrics(grid->font()).horizontalAdvance(kalvix::ui::ToQString(caption)) + kPaneCellPadding;
        // The shortage goes to the name column. If the caption needs 150 and the two columns have
        // 40 and 90, the second grows by 20 to 110.
        const int room = grid->GetColWidth(0) + grid->GetColWidth(1);
        if (captionWidth > room)
            grid->SetColWidth(1, 1, grid->GetColWidth(1) + captionWidth - room);
        grid->SetCellValue(static_cast<DWORD>(speedRow), 2, SpeedText(referenceSpeed));
        grid->SetCellValue(static_cast<DWORD>(speedRow), 4, SpeedText(m_lineSpeed));
    }
    // Has to follow the hiding and sizing of the columns, which it reads.
    if (!list)
        FitRecipeHeadings();
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    // Everything is locked first; EnableEditing below then opens just the candidate's own cells.
    if (rows > 0)
        EnablePaneCells(grid, 0, 0, static_cast<DWORD>(rows), grid->GetColCount(), FALSE);

    CString speedCaption;
    speedCaption.Format(PaneString(kIdsLineSpeedCaption),
                        units != nullptr ? units->GetSpeedUnitText().c_str() : "");
    m_speedCaption->setText(kalvix::ui::ToQString(speedCaption));
    // The field is filled in both modes but shown in list mode alone; single mode shows and edits
    // the speed in the grid's last row.
    m_speedEdit->setText(kalvix::ui::ToQString(SpeedText(m_lineSpeed)));
    m_speedCaption->setVisible(list);
    m_speedEdit->setVisible(list);
    EnableEditing(editable);

    ShowFileName(candidate);
    // The width LayOut works with, so it is computed after the columns are sized. With candidate
    // columns of 40 and 90 and settings columns of 40 and 60 it is 6 + 132 + 16 + 10 + 40 + 60 +
    // 16 + 10 = 290.
    m_panelWidth = kPaneMargin + CandidateGridWidth() + kPaneScrollBar + 10 + grid->GetColWidth(0) +
                   grid->GetColWidth(1) + (grid->GetColCount() >= 2 && !grid->IsColHidden(2) ? grid->GetColWidth(2) : 0) +
                   kPaneScrollBar + 10;
    m_busy = wasBusy;
    LayOut();
    return TRUE;
}

void CPredictionSelectDlg::FitRecipeHeadings()
{
    // "Reference (°C)" and "Prediction (°C)" stand whole over their
    // columns: over both set points when the second is shown, else the one
    // column widened to its heading.
    CGXGrid* grid = m_settingsGrid;
    // Columns 3 and 5 hold the second set-points; when they are hidden the heading has its single
    // column and nothing is joined.
    for (const ROWCOL first : {ROWCOL(2), ROWCOL(4)})
        if (!grid->IsColHidden(first + 1))
            grid->SetCoveredCellsRowCol(0, first, 0, first + 1);
    GrowGridColumnsToHeadings(grid, 2, 5);
}

// Opens or locks the candidate's values. The reference columns and the zone names are left out of
// the ranges and stay locked.
void CPredictionSelectDlg::EnableEditing(BOOL editable)
{
    m_speedEdit->setReadOnly(!editable);
    CGXGrid* grid = m_settingsGrid;
    if (m_settingsRows <= 0)
        return;
    const DWORD last = static_cast<DWORD>(m_settingsRows);
    if (IsListMode()) {
        EnablePaneCells(grid, 1, 1, last, m_searchMode == 3 && !m_singleSetPoint ? 2 : 1, editable);
    } else {
        EnablePaneCells(grid, 1, 4, last, 5, editable);
        // The line speed lies two rows below the last zone, past the separator: with 10 zones that
        // is row 12, column 4.
        EnablePaneCells(grid, last + 2, 4, last + 2, 4, editable);
    }
}

// Writes the shown speed and set-points into recipe, which may be the candidate itself or a clone
// for saving. The speed is checked before the first write, so a FALSE means the recipe is
// unchanged and the user has been told about a bad speed.
BOOL CPredictionSelectDlg::StoreSettings(CRecipe* recipe)
{
    if (recipe == nullptr || m_settingsGrid == nullptr)
        return FALSE;
    const bool list = IsListMode();
    CGXGrid* grid = m_settingsGrid;
    double speed = m_lineSpeed;
    if (list) {
        if (!ReadLineSpeed(m_speedEdit->text(), &speed))
            return FALSE;
    } else if (m_settingsRows > 0) {
        const CString typed = grid->GetCellCStringValue(static_cast<DWORD>(m_settingsRows + 2), 4);
        if (!ReadLineSpeed(kalvix::ui::ToQString(typed), &speed))
            return FALSE;
    }
    m_lineSpeed = speed;
    // Writes the accepted speed back in the formatter's own form, so the field and m_lineSpeed
    // show the same value.
    m_speedEdit->setText(kalvix::ui::ToQString(SpeedText(m_lineSpeed)));

    COvenSettings& settings = recipe->GetOvenSettings();
    const int firstColumn = list ? 1 : 4;
    // 0 stands for no second column; both set-points of a zone then get the number from the first.
    int secondColumn = 0;
    if (list && m_searchMode == 3 && !m_singleSetPoint)
        secondColumn = 2;
    else if (!list && !grid->IsColHidden(5))
        secondColumn = 5;
    // The cells take the user's decimal separator.
    auto readCell = [grid](int row, int col) {
        int error = FALSE;
        const double value = grid->GetCellDoubleValue(static_cast<DWORD>(row), static_cast<DWORD>(col), error, TRUE);
        // A cell the grid cannot read as a number counts as 0 in the displayed unit.
        return error ? 0.0 : value;
    };
    // Bounded by the recipe's zones and by the rows shown, since the recipe passed in need not
    // have as many zones as the grid. Hidden rows of unheated zones are included and get their
    // cells' values.
    for (int row = 1; row <= settings.GetZoneCount() - 2 && row <= m_settingsRows; ++row) {
        const double first = TemperatureFromDisplay(readCell(row, firstColumn));
        const double second = secondColumn != 0 ? TemperatureFromDisplay(readCell(row, secondColumn)) : first;
        settings.SetZoneTemperatures(row, CDegreesC(first, kUnitCelsius), CDegreesC(second, kUnitCelsius));
    }
    CLineSpeed& lineSpeed = recipe->GetLineSpeed();
    // A recipe without any speed gets one; otherwise the first is replaced and further speeds are
    // kept.
    if (lineSpeed.GetSpeedCount() == 0)
        lineSpeed.AddSpeed(m_lineSpeed);
    else
        lineSpeed.SetFirstSpeed(m_lineSpeed);
    return TRUE;
}

// *mmPerMs is written on success alone, so the caller's earlier speed survives a refusal. The
// message to the user is shown here and callers need not add one.
bool CPredictionSelectDlg::ReadLineSpeed(const QString& text, double* mmPerMs) const
{
    // The product limits bound the speed (under process limits the
    // optimisation's own range); a text that is no speed, or one outside,
    // is said and nothing is stored.
    const CUnitsFormatter* units = PaneUnits();
    const CProductLimits* productLimits = units != nullptr ? units->GetProductLimits() : nullptr;
    // The limits are in mm per ms, which equals metres per second: 0.00165 is about 0.1 m/min and
    // 0.166 about 10 m/min.
    double lowest = productLimits != nullptr ? productLimits->GetMinimumLineSpeed() : 0.00165;
    double highest = productLimits != nullptr ? productLimits->GetMaximumLineSpeed() : 0.166;
    if (IsListMode() && m_searchMode == 3 && m_predictor != nullptr && m_predictor->GetProcessLimits() != nullptr) {
        // The narrower range of an optimisation under process limits, about 0.1 to 5 m/min
        // (0.083333 times 60).
        lowest = 0.001666;
        highest = 0.083333;
    }
    if (units != nullptr) {
        CFieldMessage message;
        double speed = *mmPerMs;
        // The range is checked only if the text could be read, so message holds the text of
        // whichever step failed.
        if (!units->ReadLineSpeedField(text.trimmed().toStdString(), speed, false, 0, &message) ||
            !units->CheckLineSpeedRange(speed, lowest, highest, false, 0, &message)) {
            AfxMessageBox(message.text.c_str(), message.style, message.helpId);
            return false;
        }
        *mmPerMs = speed;
        return true;
    }
    double speed = 0.0;
    // The small tolerance lets a speed typed exactly at a limit pass in spite of rounding.
    if (!ParseSpeedText(text, &speed) || speed < lowest - 1e-12 || speed > highest + 1e-12) {
        CString message = PaneString(kIdsSpeedRange);
        message.Replace("%1", SpeedText(lowest));
        message.Replace("%2", SpeedText(highest));
        message.Replace("%3", "");
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    *mmPerMs = speed;
    return true;
}

// Sums the columns, the row header in column 0 included. It does not test the grid, so Create must
// have run.
int CPredictionSelectDlg::CandidateGridWidth() const
{
    int width = 2;   // the border
    for (int col = 0; col <= m_candidateGrid->GetColCount(); ++col)
        width += m_candidateGrid->GetColWidth(col);
    return width;
}

void CPredictionSelectDlg::LayOut()
{
    // Resize events can reach the pane before Create has made its controls.
    if (m_candidateGrid == nullptr)
        return;
    // Buttons in a row at the top, the titles under them, the candidate grid
    // on the left and the settings grid beside it (in its place in single
    // mode), the line-speed field under the settings grid.
    const int m = kPaneMargin;
    // Hidden buttons take no room, so the row closes up. isHidden() asks for the button's own
    // state; isVisible() would be false for all of them while the pane itself is hidden.
    int x = m;
    for (CEnhancedButton* button : {m_keepCopy, m_apply, m_delete, m_save, m_probes})
        if (!button->isHidden()) {
            button->setGeometry(x, m, kPaneButtonHeight, kPaneButtonHeight);
            x += kPaneButtonHeight + 4;
        }
    const int titleTop = m + kPaneButtonHeight + 6;
    const int gridTop = titleTop + 20;
    // Room left below each grid. The grids start at 58, so in a pane 400 high a list's settings
    // grid gets 400 - 58 - 44 = 298, and the candidate grid 330 without the file name or 284 with
    // it.
    const int speedBlock = IsListMode() ? 26 + 18 : 12;
    const int fileBlock = AreFileNamesShown() ? 2 * kPaneFileLineHeight + 3 + 19 : 12;
    const int candidateWidth = CandidateGridWidth();
    const int settingsLeft = IsListMode() ? m + candidateWidth + kPaneScrollBar + 10 : m;
    m_candidateTitle->setGeometry(m, titleTop, candidateWidth, 18);
    m_candidateGrid->setGeometry(m, gridTop, candidateWidth + kPaneScrollBar,
                                 std::max(height() - gridTop - fileBlock, 40));
    // Repeats the height given to the candidate grid, with its minimum of 40, so the file name
    // follows the grid's real lower edge in a very low pane.
    const int gridBottom = gridTop + std::max(height() - gridTop - fileBlock, 40);
    m_fileNameCaption->setGeometry(m, gridBottom + 6, candidateWidth, kPaneFileLineHeight);
    m_fileName->setGeometry(m, gridBottom + 6 + kPaneFileLineHeight + 3, candidateWidth, kPaneFileLineHeight);
    const int settingsWidth = std::max(m_panelWidth - settingsLeft - m, 60);
    m_settingsTitle->setGeometry(settingsLeft, titleTop, settingsWidth, 18);
    const int settingsHeight = std::max(height() - gridTop - speedBlock, 40);
    m_settingsGrid->setGeometry(settingsLeft, gridTop, settingsWidth, settingsHeight);
    const int speedTop = gridTop + settingsHeight + 8;
    // The caption is as wide as the zone column, which puts the edit field under the set-point
    // columns.
    const int captionWidth = std::max(m_settingsGrid->GetColWidth(0) - 1, 40);
    m_speedCaption->setGeometry(settingsLeft, speedTop, captionWidth, 22);
    m_speedEdit->setGeometry(settingsLeft + captionWidth + 2, speedTop - 1, std::max(settingsWidth - captionWidth - 2, 60),
                             23);
}

void CPredictionSelectDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    LayOut();
}

// Has to run before LayOut, which leaves room for the name according to whether the label is
// hidden. The name is shown without folder and last extension: "board.v2.abc" becomes "board.v2".
void CPredictionSelectDlg::ShowFileName(const CRecipe* candidate)
{
    const bool shown = IsListMode() && m_showFileNames != 0 && candidate != nullptr;
    m_fileName->setText(shown ? QFileInfo(kalvix::ui::ToQString(candidate->GetFilePath())).completeBaseName() : QString());
    m_fileName->setVisible(shown);
    m_fileNameCaption->setVisible(shown);
}

bool CPredictionSelectDlg::AreFileNamesShown() const
{
    // Tests the label's own hidden state, which gives the right answer even while the whole pane
    // is hidden.
    return m_fileName != nullptr && !m_fileName->isHidden();
}

QString CPredictionSelectDlg::GetShownFileName() const
{
    return AreFileNamesShown() ? m_fileName->text() : QString();
}

bool CPredictionSelectDlg::IsProbesButtonShown() const
{
    return m_probes != nullptr && !m_probes->isHidden();
}

void CPredictionSelectDlg::OnProbes()
{
    CRecipePredictionProcessLimits* limits = m_predictor != nullptr ? m_predictor->GetProcessLimits() : nullptr;
    if (limits == nullptr || m_run == nullptr)
        return;
    // One flag per probe of the run: the limits' own, and probes they do
    // not name are judged.
    const int count = std::min(m_run->GetProbeCount(), kPaneProbeListLimit);
    std::vector<int> flags(static_cast<std::size_t>(std::max(count, 0)), 1);
    // Copies as many flags as both lists have; the rest keep the 1 they were made with. Six probes
    // with limits of 1, 0, 1, 1 start as 1, 0, 1, 1, 1, 1.
    for (std::size_t i = 0; i < flags.size() && i < limits->m_selectedItems.size(); ++i)
        flags[i] = limits->m_selectedItems[i];
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    int rows = 0;
    int perRow = 0;
    GetProbeButtonLayout(count, rows, perRow);
    // The dialog works on the local flags, so a cancel leaves the limits as they were.
    CProbeListDlg dialog(this, rows, perRow, count, options != nullptr ? options->GetProbeColors() : nullptr, m_run,
                         nullptr, &flags, 1, nullptr, 0, 0);
    dialog.m_strCaption = PaneString(kIdsPaneProbesTip);
    dialog.m_nHelpId = kPaneProbeListHelp;
    if (dialog.DoModal() != IDOK)
        return;
    // Brings the list back to one flag per probe, whatever length it has after the dialog. Flags
    // the limits held beyond that count are dropped by the assignment below.
    flags.resize(static_cast<std::size_t>(std::max(count, 0)), 1);
    limits->m_selectedItems = flags;
    m_predictor->SetModified(1);
    // The pane does not act on the new selection itself; the view is told that the options have
    // changed.
    if (m_view != nullptr)
        SendMessage(m_view, RegisterWindowMessage(kMsgOptionsChanged), 0, 0);
}

// Answers the report's name as the predictor gives it, or an empty string outside search mode 3
// and when writing fails.
CString CPredictionSelectDlg::WriteCandidateReport()
{
    if (m_predictor == nullptr || m_searchMode != 3)
        return CString();
    CString name;
    try {
        name = m_predictor->WriteEasyRecipesReport();
    } catch (CException* e) {
        // A folder the user may not write to: said, nothing else happens.
        AfxMessageBox(e->GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        // The exception is caught by pointer and has to be released by hand, after its message has
        // been read.
        e->Delete();
        return CString();
    }
    AfxMessageBox(name, MB_OK | MB_ICONINFORMATION);
    return name;
}

void CPredictionSelectDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->pos();
    // Shift with a left double-click in the pane's top left corner, x from 1 to 39 and y below 40,
    // writes the report; any other double-click goes to the base class.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) != 0 && at.x() >= 1 &&
        at.x() < 40 && at.y() < 40) {
        WriteCandidateReport();
        return;
    }
    CDialog::mouseDoubleClickEvent(event);
}
