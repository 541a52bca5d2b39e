/*
 * Turns typed file paths and grid cells into artefact runs, zone limits and recipes, and hands
 * them to the sheet, which holds the runs, the characterised oven and the predictions.
 * OnInitDialog builds the edits, grids and buttons, and the button handlers do the rest. The usual
 * order is OnLoadRuns, which puts runs into the sheet and calls Refresh to show them, then
 * OnCharacterise, which copies the edited cells back, then one of the two predictions. Both
 * predictions refuse to start without a characterised oven and read their line speed through
 * GetTypedLineSpeed, which also needs a first run with a recipe. Grid cells hold text, so numbers
 * pass through InputsNumberText on the way in and InputsCellNumber on the way out.
 */
#include "kalvix/prediction/ui/pred_test_inputs_page.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace pred_test_inputs_page {
namespace {

// The order matters: choice 0 is the heated type. Refresh selects by this index and OnCharacterise
// tests for 0, so a new type belongs at the end.
constexpr const char* kPredTestZoneTypes = "Active\r\nPassive\r\n";
constexpr double kPredTestDefaultAmbient = 23.0;
// Half width in degrees Celsius of the outer limits round a measured ideal profile. The inner
// limits come from the "Ideal band" edit.
constexpr double kPredTestOuterBand = 20.0;

void SayInputsPage(const char* text)
{
    AfxMessageBox(CString(text), MB_OK);
}

// Reads a leading number and ignores what follows it, so "12.5 C" gives 12.5. For an empty cell or
// one that does not start with a number it returns false and leaves *value as it was; callers rely
// on that to keep a default they stored beforehand.
bool InputsCellNumber(const CGXGrid* grid, DWORD row, DWORD col, double* value)
{
    const CString text = grid->GetCellCStringValue(row, col);
    char* end = nullptr;
    const double parsed = std::strtod(text.GetString(), &end);
    if (text.IsEmpty() || end == text.GetString())
        return false;
    *value = parsed;
    return true;
}

CString InputsNumberText(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// Null when the application services are not there, so callers must test the result.
CGlobalOptions* InputsOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

} // namespace
} // namespace pred_test_inputs_page

using namespace pred_test_inputs_page;

// The sheet is only pointed to, not owned: the destructor leaves it alone, so it must outlive the
// page's use of it.
CPPagePredTestInputs::CPPagePredTestInputs(CPSheetPredTest* sheet) : CPropertyPage(IDD), m_sheet(sheet)
{
    SetCaption("Inputs");
}

CPPagePredTestInputs::~CPPagePredTestInputs() = default;

// Finds the edit by its control id, which works only once OnInitDialog has registered it with
// AddControl. Handlers that can be called from outside therefore call EnsureBuilt first.
QLineEdit* CPPagePredTestInputs::Edit(int id) const
{
    return GetDlgItemAs<QLineEdit>(id);
}

// The index counts from 0, so artefact run 1 is index 0. Anything outside 0 to 2 gives null.
QCheckBox* CPPagePredTestInputs::RunUsed(int index) const
{
    const int ids[] = {IDC_RUN1_USED, IDC_RUN2_USED, IDC_RUN3_USED};
    return index >= 0 && index < 3 ? GetDlgItemAs<QCheckBox>(ids[index]) : nullptr;
}

// Widgets are created with the page as parent, so Qt deletes them with it and nothing here needs a
// delete. The running line number places each row of the layout, so moving a block moves its
// controls on the page without further changes.
BOOL CPPagePredTestInputs::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* layout = new QGridLayout(this);
    int line = 0;
    // Adds one labelled edit on the current line and moves to the next. An empty browse function
    // means no "..." button, and browseId is then not used, which is why the plain edits pass 0
    // and nullptr.
    auto addEdit = [&](const char* label, int id, const char* text, int browseId, std::function<void()> browse) {
        layout->addWidget(new QLabel(QString::fromLatin1(label), this), line, 0);
        auto* edit = new QLineEdit(QString::fromLatin1(text), this);
        AddControl(edit, id);
        layout->addWidget(edit, line, 1, 1, 3);
        if (browse) {
            auto* button = new QPushButton(QStringLiteral("..."), this);
            AddControl(button, browseId);
            connect(button, &QPushButton::clicked, this, browse);
            layout->addWidget(button, line, 4);
        }
        ++line;
        return edit;
    };
    addEdit("Oven", IDC_OVEN_PATH, "", 2730,
            [this] { Browse(IDC_OVEN_PATH, PredTestIndustryText(361), PredTestIndustryText(362), kFolderOvens); });
    addEdit("Recipe", IDC_RECIPE_PATH, "", 2732, [this] { Browse(IDC_RECIPE_PATH, 371, 369, kFolderRecipes); });
    const int usedIds[] = {IDC_RUN1_USED, IDC_RUN2_USED, IDC_RUN3_USED};
    const int pathIds[] = {IDC_RUN1_PATH, IDC_RUN2_PATH, IDC_RUN3_PATH};
    for (int k = 0; k < 3; ++k) {
        auto* used = new QCheckBox(QStringLiteral("Artefact run %1").arg(k + 1), this);
        used->setChecked(true);
        AddControl(used, usedIds[k]);
        layout->addWidget(used, line, 0);
        auto* path = new QLineEdit(this);
        AddControl(path, pathIds[k]);
        layout->addWidget(path, line, 1, 1, 3);
        auto* button = new QPushButton(QStringLiteral("..."), this);
        AddControl(button, 2724 + k);
        // A copy for the lambda to capture by value: the handler runs long after this loop and its
        // array are gone.
        const int pathId = pathIds[k];
        connect(button, &QPushButton::clicked, this, [this, pathId] { Browse(pathId, 1063, 1062, kFolderRunFiles); });
        layout->addWidget(button, line, 4);
        ++line;
    }
    addEdit("Product", IDC_PRODUCT_PATH, "", 2761, [this] { Browse(IDC_PRODUCT_PATH, 372, 370, kFolderProducts); });
    addEdit("Ideal profile", IDC_IDEAL_PATH, "", 2811, [this] { Browse(IDC_IDEAL_PATH, 1063, 1062, kFolderRunFiles); });
    addEdit("Line speed", IDC_LINE_SPEED, "", 0, nullptr);
    addEdit("Probe order", IDC_PROBE_ORDER, "123", 0, nullptr);
    addEdit("Ideal band", IDC_IDEAL_BAND, "10", 0, nullptr);

    m_zones = new CGXGrid(this);
    AddControl(m_zones, IDC_ZONE_GRID);
    m_zones->Initialize();
    m_zones->SetRowCount(1);
    // The count leaves out column 0, which carries the zone numbers. Nine columns therefore need
    // ten titles and ten widths, and the loop below runs from 0 to 9.
    m_zones->SetColCount(9);
    const char* titles[] = {"Oven\nZone", "Type", "Start", "Length", "Min", "Max",
                            "Recipe 1", "Recipe 2", "Recipe 3", "Predicted"};
    const int widths[] = {50, 90, 53, 53, 45, 45, 67, 67, 67, 67};
    for (int col = 0; col <= 9; ++col) {
        m_zones->SetCellValue(0, static_cast<DWORD>(col), titles[col]);
        m_zones->SetColWidth(col, widths[col]);
    }
    m_zones->SetRowHeight(0, 30);
    layout->addWidget(m_zones, line++, 0, 1, 5);
    m_inputs = new CGXGrid(this);
    AddControl(m_inputs, IDC_INPUTS_GRID);
    m_inputs->Initialize();
    m_inputs->SetRowCount(4);
    m_inputs->SetColCount(2);
    // The rows are addressed by number elsewhere: ambient is row 2 and the sample interval row 3,
    // with values in column 2. Reordering these names means changing GetTypedAmbient,
    // OnAmbientStep, OnSampleInterval and Refresh as well.
    const char* inputs[] = {"Line Speed", "Ambient", "Sample Interval", "Oven Resolution"};
    for (DWORD row = 1; row <= 4; ++row)
        m_inputs->SetCellValue(row, 1, inputs[row - 1]);
    m_inputs->SetColWidth(1, 100);
    layout->addWidget(m_inputs, line++, 0, 1, 5);

    // One table drives the creation, ids and actions of the buttons. The array is local, but
    // connect keeps its own copy of each action, so the handlers stay valid after this method
    // returns.
    const struct
    {
        int id;
        const char* text;
        std::function<void()> action;
    } buttons[] = {
        {2741, "Load Runs", [this] { OnLoadRuns(); }},
        {2728, "Characterise", [this] { OnCharacterise(); }},
        {1755, "Predict Recipe", [this] { OnPredictRecipe(); }},
        {2824, "Predict Ideal", [this] { OnPredictIdealProfile(); }},
        {2734, "Add Zone", [this] { OnAddZone(); }},
        {2984, "Copy Recipe", [this] { OnCopyRecipeColumn(); }},
        {2737, "Ambient +1", [this] { OnAmbientStep(1); }},
        {2738, "Ambient -1", [this] { OnAmbientStep(-1); }},
        {2739, "0.2 s", [this] { OnSampleInterval(0.2); }},
        {2740, "1 s", [this] { OnSampleInterval(1.0); }},
        {2917, "Load Char. Oven", [this] { OnLoadCharacterizedOven(); }},
        {2918, "Save Char. Oven", [this] { OnSaveCharacterizedOven(); }},
    };
    int column = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        AddControl(button, b.id);
        connect(button, &QPushButton::clicked, this, b.action);
        layout->addWidget(button, line, column);
        // Five buttons to a line: with twelve entries the lines hold 5, 5 and 2.
        if (++column == 5) {
            column = 0;
            ++line;
        }
    }
    return TRUE;
}

// A cancelled prompt leaves the edit's text unchanged.
void CPPagePredTestInputs::Browse(int editId, UINT filterId, UINT extensionId, int folderKind)
{
    CString path;
    if (PromptPredTestFile(this, filterId, extensionId, folderKind, path))
        Edit(editId)->setText(kalvix::ui::ToQString(path));
}

// Replaces the sheet's runs with those of the ticked path edits. Each run keeps its measured
// traces but gets a copy of the process file that the oven and recipe give for its artefact
// recipe. A run file that fails to load is reported and skipped, and the others still go in.
void CPPagePredTestInputs::OnLoadRuns()
{
    EnsureBuilt();
    COven oven;
    if (!LoadOven(&oven, kalvix::ui::ToCString(Edit(IDC_OVEN_PATH)->text()), 0, 0)) {
        SayInputsPage("Couldn't load oven");
        return;
    }
    CRecipe recipe;
    if (!LoadRecipe(&recipe, kalvix::ui::ToCString(Edit(IDC_RECIPE_PATH)->text()), 0, 0)) {
        SayInputsPage("Couldn't load recipe");
        return;
    }
    // A working oven that lives only for this call. It derives the artefact recipes from the typed
    // recipe and makes the runs whose process files are copied below.
    CCharacterizedOven setup;
    setup.CopyOvenDescription(&oven);
    const std::vector<std::unique_ptr<CRecipe>> recipes = setup.CreateCharacterisationRecipes(&recipe);
    // Done only after the oven and the recipe have loaded, so a wrong path for either leaves the
    // sheet's present runs in place.
    m_sheet->DeleteRuns();
    const int pathIds[] = {IDC_RUN1_PATH, IDC_RUN2_PATH, IDC_RUN3_PATH};
    for (int k = 0; k < 3; ++k) {
        const QString path = Edit(pathIds[k])->text().trimmed();
        // Skipping does not renumber the edits: k stays the number of the path edit, so with run 1
        // unticked, run 2 still takes the second artefact recipe.
        if (!RunUsed(k)->isChecked() || path.isEmpty())
            continue;
        auto run = std::make_unique<CVekfile>();
        CString error;
        if (!LoadVekfile(run.get(), kalvix::ui::ToCString(path), error, 0)) {
            SayInputsPage(error.IsEmpty() ? "Couldn't load run" : error.GetString());
            continue;
        }
        // Only the readings count: the run takes the set-up of its
        // artefact recipe.
        run->ResetToTraces(true);
        // When fewer recipes were derived than there are runs, the typed recipe itself serves. The
        // pointer is borrowed from the vector or the local recipe, and both live until the method
        // ends.
        const CRecipe* artefactRecipe =
            static_cast<std::size_t>(k) < recipes.size() ? recipes[static_cast<std::size_t>(k)].get() : &recipe;
        // This run exists just for its process file and is destroyed at the end of the pass, hence
        // the copy given to the loaded run.
        std::unique_ptr<CVekfile> made(setup.CreateArtefactRun(artefactRecipe));
        if (made && made->GetProcessFile() != nullptr)
            run->SetProcessFile(new CProcessFile(*made->GetProcessFile()));
        // From here the sheet holds the run; the unique_ptr has given it up.
        m_sheet->AddRun(run.release());
    }
    Refresh();
}

// Shows the sheet's runs in both grids. The first run sets the zone count, types, positions and
// lengths; later runs must have the same zone count and add just their recipe column. On a
// mismatch the method stops after the message, with the zone grid already rewritten but the probes
// not reordered and the inputs grid untouched. Without runs the zone grid keeps its rows.
void CPPagePredTestInputs::Refresh()
{
    EnsureBuilt();
    bool error = false;
    int zones = 0;
    for (int k = 0; k < m_sheet->GetRunCount() && k < 3; ++k) {
        CVekfile* run = m_sheet->GetRun(k);
        const COven* oven = run->GetOven();
        const int count = oven != nullptr ? oven->GetZoneCount(1, 1) : 0;
        if (k == 0) {
            zones = count;
            m_zones->SetRowCount(static_cast<ROWCOL>(zones));
            for (int z = 0; z < zones; ++z) {
                // Grid rows count from 1 because row 0 is the heading, while the oven counts its
                // zones from 0.
                const DWORD row = static_cast<DWORD>(z + 1);
                const CZone* zone = oven->GetZone(z);
                m_zones->SetCellValue(row, 0, z + 1);
                m_zones->MakeCellAnEnhancedDropDown(row, kColType, kPredTestZoneTypes,
                                                    zone != nullptr && zone->IsHeated() ? 0 : 1);
                // The limits start again from 20 and 400 on each refresh, replacing what was
                // typed. OnCharacterise uses the same two numbers for new entries, so change them
                // together.
                m_zones->SetCellValue(row, kColMin, "20");
                m_zones->SetCellValue(row, kColMax, "400");
                if (zone != nullptr) {
                    m_zones->SetCellValue(row, kColStart, InputsNumberText("%.3f", zone->GetStartPosition().GetValue(2)));
                    m_zones->SetCellValue(row, kColLength, InputsNumberText("%.3f", zone->GetLength().GetValue(2)));
                }
            }
        } else if (count != zones) {
            error = true;
        }
        const CRecipe* recipe = run->GetRecipe();
        // Uses the first run's zone count, so that the values line up with the rows made for it. A
        // zone without temperatures ends this run's column and marks the error.
        for (int z = 0; z < zones; ++z) {
            CDegreesC a;
            CDegreesC b;
            if (recipe == nullptr || !recipe->GetOvenSettings().GetZoneTemperatures(z, a, b)) {
                error = true;
                break;
            }
            // Run k goes to column 6 + k, so the three runs fill columns 6, 7 and 8. Of the zone's
            // two temperatures just the first is shown.
            m_zones->SetCellValue(static_cast<DWORD>(z + 1), static_cast<DWORD>(kColRecipe1 + k),
                                  InputsNumberText("%.1f", a.GetCelsius()));
        }
    }
    if (error) {
        SayInputsPage("Error in Recipes");
        return;
    }
    // The digits give probe numbers from 1 and the sheet takes indexes from 0: "312" becomes 2, 0,
    // 1. "123" is the order the probes already have, so it is left out, as is text of any other
    // length.
    const QString order = Edit(IDC_PROBE_ORDER)->text();
    if (order.size() == 3 && order != QLatin1String("123")) {
        const QByteArray c = order.toLatin1();
        m_sheet->ReorderProbes(c[0] - '1', c[1] - '1', c[2] - '1');
    }
    if (CVekfile* first = m_sheet->GetRun(0)) {
        double speed = 0.0;
        if (first->GetLineSpeed(speed, 0))
            m_inputs->SetCellValue(1, 2, InputsNumberText("%.5f", speed));
        m_inputs->SetCellValue(2, 2, InputsNumberText("%.0f", kPredTestDefaultAmbient));
        // Milliseconds to seconds with one decimal: 200 ms shows as "0.2".
        m_inputs->SetCellValue(
            3, 2, InputsNumberText("%.1f", static_cast<double>(first->GetProbeSampleInterval(0).GetMilliseconds()) / 1000.0));
        m_inputs->SetCellValue(4, 2, "1");
    }
}

// Copies the zone grid into the sheet before asking it to characterise, so that edits made since
// the last Refresh count. Without runs the copying is skipped, but the sheet is still asked.
void CPPagePredTestInputs::OnCharacterise()
{
    EnsureBuilt();
    if (m_sheet->GetRunCount() > 0) {
        const std::size_t rows = m_zones->GetRowCount();
        // The three vectors run parallel, one entry for each grid row. Resize gives the defaults
        // to new entries only, so an unreadable limit keeps the value from an earlier call, or 20
        // and 400 on the first.
        m_sheet->m_zoneHeated.resize(rows, 1);
        m_sheet->m_zoneMinimum.resize(rows, 20.0);
        m_sheet->m_zoneMaximum.resize(rows, 400.0);
        for (std::size_t i = 0; i < rows; ++i) {
            const DWORD row = static_cast<DWORD>(i + 1);
            m_sheet->m_zoneHeated[i] = m_zones->GetDropDownCurSel(row, kColType) == 0 ? 1 : 0;
            InputsCellNumber(m_zones, row, kColMin, &m_sheet->m_zoneMinimum[i]);
            InputsCellNumber(m_zones, row, kColMax, &m_sheet->m_zoneMaximum[i]);
        }
        for (std::size_t i = 0; i < rows; ++i) {
            const DWORD row = static_cast<DWORD>(i + 1);
            for (int k = 0; k < 3 && k < m_sheet->GetRunCount(); ++k) {
                double value = 0.0;
                // An empty or unreadable cell leaves the run's recipe temperature for that zone as
                // it is.
                if (InputsCellNumber(m_zones, row, static_cast<DWORD>(kColRecipe1 + k), &value))
                    m_sheet->SetRecipeZoneTemperature(k, static_cast<int>(i), value);
            }
        }
    }
    m_sheet->Characterise();
}

// Success says that the sheet is ready, not that a number was typed: atof turns an empty edit into
// 0 and the method still returns true. OnPredictRecipe reads such a 0 as "keep the recipe's own
// speed".
bool CPPagePredTestInputs::GetTypedLineSpeed(double* speed) const
{
    const CCharacterizedOven* oven = m_sheet->GetCharacterizedOven();
    const CVekfile* first = m_sheet->GetRun(0);
    if (m_sheet->GetRunCount() == 0 || oven == nullptr || !oven->IsCharacterised() || first == nullptr ||
        first->GetRecipe() == nullptr)
        return false;
    *speed = std::atof(kalvix::ui::ToCString(Edit(IDC_LINE_SPEED)->text()).GetString());
    return true;
}

bool CPPagePredTestInputs::GetTypedAmbient(double* celsius) const
{
    return InputsCellNumber(m_inputs, 2, 2, celsius);
}

// Works on a clone of the first run's recipe, so the artefact run itself is not changed. The
// "Predicted" column and the typed speed are written into the clone, and board and clone then go
// to the sheet together. Nothing in the sheet is set until the board has loaded.
void CPPagePredTestInputs::OnPredictRecipe()
{
    EnsureBuilt();
    if (m_sheet->GetRunCount() == 0) {
        SayInputsPage("Please specify the artefact runs and run the characterisation.");
        return;
    }
    const CCharacterizedOven* oven = m_sheet->GetCharacterizedOven();
    if (oven == nullptr || !oven->IsCharacterised()) {
        SayInputsPage("Please characterise your oven first.");
        return;
    }
    const CRecipe* source = m_sheet->GetRun(0) != nullptr ? m_sheet->GetRun(0)->GetRecipe() : nullptr;
    if (source == nullptr)
        return;
    std::unique_ptr<CRecipe> copy(source->Clone());
    if (!copy) {
        SayInputsPage("Could not create prediction recipe.");
        return;
    }
    COvenSettings& settings = copy->GetOvenSettings();
    for (int row = 1; row <= m_zones->GetRowCount(); ++row) {
        // The grid can have more rows than the recipe has zones, since OnAddZone appends rows; the
        // extra ones are ignored.
        if (static_cast<int>(row) > settings.GetZoneCount())
            break;
        double value = 0.0;
        // An unreadable cell is reported but does not stop the prediction: that zone keeps the
        // temperature of the first run's recipe.
        if (!InputsCellNumber(m_zones, static_cast<DWORD>(row), kColPredicted, &value)) {
            SayInputsPage("Invalid value for predicted recipe setting.");
            continue;
        }
        const CDegreesC t(value, kUnitCelsius);
        // Both temperatures of the zone get the same value.
        settings.SetZoneTemperatures(static_cast<int>(row) - 1, t, t);
    }
    double speed = 0.0;
    if (!GetTypedLineSpeed(&speed)) {
        SayInputsPage("Could not get a valid line speed, please characterize");
        return;
    }
    // Close to 0 means that no speed was typed, and the clone keeps its own. Otherwise the first
    // speed is replaced, or added when the recipe has none.
    if (std::fabs(speed) > 1e-12) {
        if (copy->GetLineSpeed().GetSpeedCount() == 0)
            copy->GetLineSpeed().AddSpeed(speed);
        else
            copy->GetLineSpeed().SetFirstSpeed(speed);
    }
    const CString productPath = kalvix::ui::ToCString(Edit(IDC_PRODUCT_PATH)->text());
    if (productPath.IsEmpty()) {
        SayInputsPage("Please specify a product to use for the prediction.");
        return;
    }
    auto product = std::make_unique<CNodedPcb>();
    if (!LoadProduct(product.get(), productPath, 0, 0)) {
        SayInputsPage("Could not load product file.");
        return;
    }
    m_sheet->m_lineSpeedOverride = speed;
    double ambient = 0.0;
    // The sheet keeps its earlier ambient temperature when the cell holds no number.
    if (GetTypedAmbient(&ambient))
        m_sheet->m_ambientTemperature = ambient;
    // Both objects pass out of the page's hands here. Until this call the unique_ptrs free them on
    // each early return.
    m_sheet->PredictRecipe(product.release(), copy.release());
}

// Both branches give the curve its own copy of a process file: a curve file borrows the set-up of
// the first artefact run, a measured run uses its own.
std::unique_ptr<CToleranceCurve> CPPagePredTestInputs::BuildIdealProfile()
{
    EnsureBuilt();
    const QString path = Edit(IDC_IDEAL_PATH)->text().trimmed();
    if (path.isEmpty()) {
        SayInputsPage("Please specify an ideal profile to use for the prediction.");
        return nullptr;
    }
    if (!path.right(3).toUpper().endsWith(QLatin1String("VEK"))) {
        auto curve = std::make_unique<CToleranceCurve>();
        if (!LoadToleranceCurve(curve.get(), kalvix::ui::ToCString(path), 0))
            return nullptr;
        const CVekfile* first = m_sheet->GetRun(0);
        if (first == nullptr) {
            SayInputsPage("Set-up artefact runs.");
            return nullptr;
        }
        if (first->GetProcessFile() == nullptr) {
            SayInputsPage("Corrupted artefact run process file.");
            return nullptr;
        }
        curve->SetProcessFile(new CProcessFile(*first->GetProcessFile()));
        // Marks the copy just made as belonging to the curve. The flag goes with the new above;
        // without it nothing here would say who has to delete the copy.
        curve->SetProcessFileOwned(true);
        return curve;
    }
    CVekfile run;
    CString error;
    if (!LoadVekfile(&run, kalvix::ui::ToCString(path), error, 0)) {
        SayInputsPage(error.IsEmpty() ? "Couldn't load run" : error.GetString());
        return nullptr;
    }
    const CProbeResult* ideal = run.GetProbeResult(0);
    if (ideal == nullptr) {
        SayInputsPage("Corrupted Ideal Profile");
        return nullptr;
    }
    // Whole degrees, sign dropped: "-10" and "10" both give limits of +10 and -10, and "7.5" gives
    // 7.
    const double band = std::fabs(static_cast<double>(std::atoi(kalvix::ui::ToCString(Edit(IDC_IDEAL_BAND)->text()).GetString())));
    auto curve = std::make_unique<CToleranceCurve>(
        ideal, ideal->GetSampleCount(), CDegreesC(band, kUnitCelsius), CDegreesC(-band, kUnitCelsius),
        CDegreesC(kPredTestOuterBand, kUnitCelsius), CDegreesC(-kPredTestOuterBand, kUnitCelsius), nullptr);
    // The run is a local object and takes its process file with it when the method returns, so the
    // curve needs a copy.
    if (run.GetProcessFile() != nullptr) {
        curve->SetProcessFile(new CProcessFile(*run.GetProcessFile()));
        curve->SetProcessFileOwned(true);
    }
    return curve;
}

// Checks the board path, the oven and the board file before it builds the ideal profile, so
// messages about the profile come last but for the line speed. Here a speed of 0 goes to the sheet
// as the override unchanged.
void CPPagePredTestInputs::OnPredictIdealProfile()
{
    EnsureBuilt();
    const CString productPath = kalvix::ui::ToCString(Edit(IDC_PRODUCT_PATH)->text());
    if (productPath.IsEmpty()) {
        SayInputsPage("Please specify a product to use for the prediction.");
        return;
    }
    const CCharacterizedOven* oven = m_sheet->GetCharacterizedOven();
    if (oven == nullptr || !oven->IsCharacterised()) {
        SayInputsPage("Please characterise your oven first.");
        return;
    }
    auto product = std::make_unique<CNodedPcb>();
    if (!LoadProduct(product.get(), productPath, 0, 0)) {
        SayInputsPage("Could not load product file.");
        return;
    }
    std::unique_ptr<CToleranceCurve> curve = BuildIdealProfile();
    // BuildIdealProfile speaks for itself, so no second message is shown here.
    if (!curve)
        return;
    double speed = 0.0;
    if (!GetTypedLineSpeed(&speed)) {
        SayInputsPage("Could not get a valid line speed, please characterize");
        return;
    }
    m_sheet->m_lineSpeedOverride = speed;
    double ambient = 0.0;
    if (GetTypedAmbient(&ambient))
        m_sheet->m_ambientTemperature = ambient;
    m_sheet->PredictToleranceCurve(product.release(), curve.release());
}

void CPPagePredTestInputs::OnAddZone()
{
    EnsureBuilt();
    m_zones->SetRowCount(m_zones->GetRowCount() + 1);
}

// Fills "Predicted" from the third recipe, column 8, or from the first recipe when the third has
// no value. Row 1 alone decides for the whole column, and empty source cells are copied as empty.
void CPPagePredTestInputs::OnCopyRecipeColumn()
{
    EnsureBuilt();
    const DWORD source = m_zones->GetCellCStringValue(1, 8).IsEmpty() ? kColRecipe1 : 8;
    for (int row = 1; row <= m_zones->GetRowCount(); ++row)
        m_zones->SetCellValue(static_cast<DWORD>(row), kColPredicted,
                              m_zones->GetCellCStringValue(static_cast<DWORD>(row), source));
}

// An unreadable cell is set to the default of 23 without taking the step; otherwise "23" with a
// step of 1 becomes "24". The text has no decimals, so a typed fraction is rounded away.
void CPPagePredTestInputs::OnAmbientStep(int degrees)
{
    EnsureBuilt();
    double ambient = 0.0;
    if (!GetTypedAmbient(&ambient))
        ambient = kPredTestDefaultAmbient;
    else
        ambient += degrees;
    m_inputs->SetCellValue(2, 2, InputsNumberText("%.0f", ambient));
}

void CPPagePredTestInputs::OnSampleInterval(double seconds)
{
    EnsureBuilt();
    m_inputs->SetCellValue(3, 2, InputsNumberText("%.1f", seconds));
}

void CPPagePredTestInputs::OnLoadCharacterizedOven()
{
    CString path;
    if (!PromptPredTestFile(this, PredTestIndustryText(361), PredTestIndustryText(362), kFolderOvens, path))
        return;
    m_sheet->LoadCharacterizedOven(path);
    // The grids do not follow the sheet by themselves, so they are filled again after the load.
    Refresh();
}

// Saves without a prompt to one fixed file name in the oven folder of the options. Without an oven
// or options it does nothing.
void CPPagePredTestInputs::OnSaveCharacterizedOven()
{
    CCharacterizedOven* oven = m_sheet->GetCharacterizedOven();
    CGlobalOptions* options = InputsOptions();
    if (oven == nullptr || options == nullptr)
        return;
    SaveOven(oven, options->GetOvenDir() + "/charoven.ovn");
}
