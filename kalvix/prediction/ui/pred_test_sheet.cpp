/*
 * Holds what the pages of the prediction bench share and carries out the steps they ask for.
 * Artefact runs are collected, an oven is characterised from them or loaded from file, and that
 * oven is handed to the predictor before a recipe is predicted or searched for. The runs, the oven
 * and the mass test run belong to the sheet; the predictor does only if the sheet created it.
 * Products, recipes and curves passed to the predict methods are taken over and then given to the
 * predictor. The free functions at the end open the sheet and serve its pages with industry texts
 * and file prompts.
 */
#include "kalvix/prediction/ui/pred_test_sheet.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/pred_test_adjustment_page.h"
#include "kalvix/prediction/ui/pred_test_characterisation_page.h"
#include "kalvix/prediction/ui/pred_test_inputs_page.h"
#include "kalvix/prediction/ui/pred_test_masses_page.h"
#include "kalvix/prediction/ui/pred_test_nodes_page.h"
#include "kalvix/prediction/ui/pred_test_recipes_page.h"
#include "kalvix/prediction/ui/pred_test_results_page.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace pred_test_sheet {
namespace {

// The oven-start marker the artefact runs carry in probe 1: an event mark.
constexpr double kPredTestStartMarker = kUnsetEventMark;

void SayPredTest(const char* text)
{
    AfxMessageBox(CString(text), MB_OK);
}

} // namespace
} // namespace pred_test_sheet

using namespace pred_test_sheet;

CPSheetPredTest::CPSheetPredTest(const CString& caption, CPredictor* predictor, QWidget* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage), m_predictor(dynamic_cast<CReflowPredictor*>(predictor))
{
    // A predictor of another kind is no reflow predictor to test: the sheet
    // makes its own.
    m_ownsPredictor = m_predictor == nullptr ? 1 : 0;
    // Equal message names give the same registered message number, so whoever announces the end of
    // a prediction must use exactly this text.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage("Prediction: Complete"), [](CWindowMessageEvent&) {
        SayPredTest("Prediction Complete");
        return LRESULT(1);
    });
}

CPSheetPredTest::~CPSheetPredTest()
{
    // The runs are held as plain pointers, so they have to be deleted explicitly.
    DeleteRuns();
    m_effectiveAir.reset();
    m_effectiveHeater.reset();
    // A predictor handed in by the caller is left alive. An owned one goes before the oven, to
    // which it may still point.
    if (m_ownsPredictor)
        delete m_predictor;
    m_predictor = nullptr;
    m_oven.reset();
}

// Any index out of range, negative ones included, gives null, so callers can ask for run 0 without
// checking the count.
CVekfile* CPSheetPredTest::GetRun(int index) const
{
    return index >= 0 && index < GetRunCount() ? m_runs[static_cast<std::size_t>(index)] : nullptr;
}

void CPSheetPredTest::AddRun(CVekfile* run)
{
    // Null is kept out so that the loops over the runs can use every entry without a test.
    if (run != nullptr)
        m_runs.push_back(run);
}

void CPSheetPredTest::DeleteRuns()
{
    for (CVekfile* run : m_runs)
        delete run;
    // Clearing must follow the deletes, or the list would be left holding dead pointers.
    m_runs.clear();
}

void CPSheetPredTest::SetMassTestRun(CVekfile* run)
{
    // The sheet takes the run over and the one it held before is deleted.
    m_massTestRun.reset(run);
}

void CPSheetPredTest::SetRecipeZoneTemperature(int runIndex, int zone, double celsius)
{
    CVekfile* run = GetRun(runIndex);
    COven* oven = run != nullptr ? run->GetOven() : nullptr;
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    // The zone has to exist in the run's oven and, further down, in the recipe's settings as well,
    // since the two counts may differ.
    if (oven == nullptr || recipe == nullptr || zone < 0 || zone >= oven->GetZoneCount(1, 1))
        return;
    COvenSettings& settings = recipe->GetOvenSettings();
    if (zone >= settings.GetZoneCount())
        return;
    const CDegreesC t(celsius, kUnitCelsius);
    settings.SetZoneTemperatures(zone, t, t);
}

// The predictor is made on first use, so a sheet that never predicts has none and readers of
// m_predictor must allow for null.
CReflowPredictor* CPSheetPredTest::Predictor()
{
    if (m_predictor == nullptr) {
        m_predictor = new CReflowPredictor;
        m_ownsPredictor = 1;
    }
    return m_predictor;
}

void CPSheetPredTest::HandOven()
{
    // The predictor borrows the sheet's oven: it must not delete it.
    CReflowPredictor* predictor = Predictor();
    // The ownership flag is cleared only after the predictor has accepted the oven; before that it
    // would refer to whichever oven it held.
    if (m_oven && predictor->SetOven(m_oven.get()))
        predictor->SetOwnsOven(0);
}

int CPSheetPredTest::Characterise()
{
    if (m_runs.empty()) {
        SayPredTest("No Vekfiles Setup");
        return 0;
    }
    // The assignment below destroys the present oven. If the predictor holds that same one, it
    // must give up ownership first, or it would later delete it a second time.
    if (m_predictor != nullptr && m_predictor->GetOven() == m_oven.get())
        m_predictor->SetOwnsOven(0);
    m_oven = std::make_unique<CCharacterizedOven>();
    for (CVekfile* run : m_runs)
        m_oven->AddArtefactRun(*run);
    // The first run's oven describes them all. This comes before the loop, which asks the new oven
    // for its zones.
    m_oven->CopyOvenDescription(m_runs.front()->GetOven());
    // Each zone takes its own type and set-point range from the inputs; the
    // oven's own range, which its recipe check uses, spans the heated zones'.
    bool anyHeated = false;
    // These two mean nothing until anyHeated is set.
    double lowest = 0.0;
    double highest = 0.0;
    // The index is shared by the three input lists and the oven's zones. The loop ends at the
    // first zone the oven does not have, so surplus inputs are ignored.
    for (std::size_t i = 0; i < m_zoneHeated.size(); ++i) {
        CZone* zone = m_oven->GetZone(static_cast<int>(i));
        if (zone == nullptr)
            break;
        m_oven->SetZoneHeated(static_cast<int>(i), m_zoneHeated[i]);
        // The limit lists may be shorter than the list of heated flags; a zone without an entry
        // gets no new limit.
        if (i < m_zoneMinimum.size())
            zone->SetMinimumTemperature(CDegreesC(m_zoneMinimum[i], kUnitCelsius));
        if (i < m_zoneMaximum.size())
            zone->SetMaximumTemperature(CDegreesC(m_zoneMaximum[i], kUnitCelsius));
        // Only a heated zone with both limits widens the oven's range. Heated zones of 60 to 300
        // and 80 to 350 give 60 to 350, whatever an unheated zone says.
        if (!m_zoneHeated[i] || i >= m_zoneMinimum.size() || i >= m_zoneMaximum.size())
            continue;
        // The first heated zone sets the range outright. Comparing it with the initial 0.0 would
        // hold the lower end at 0.
        lowest = anyHeated ? std::min(lowest, m_zoneMinimum[i]) : m_zoneMinimum[i];
        highest = anyHeated ? std::max(highest, m_zoneMaximum[i]) : m_zoneMaximum[i];
        anyHeated = true;
    }
    // An empty or reversed range is not passed on, and the oven keeps the one it has.
    if (anyHeated && highest > lowest)
        m_oven->SetSetTemperatureRange(CDegreesC(lowest, kUnitCelsius), CDegreesC(highest, kUnitCelsius));
    // A sensor is created only if the oven has none yet, and before Characterise runs.
    if (m_oven->GetSensor() == nullptr)
        m_oven->CreateSensor();
    if (m_oven->Characterise())
        return 1;
    SayPredTest("Could not characterize");
    return 0;
}

void CPSheetPredTest::LoadCharacterizedOven(const CString& path)
{
    // As in Characterise, the predictor must let go of the old oven before it is replaced.
    if (m_predictor != nullptr && m_predictor->GetOven() == m_oven.get())
        m_predictor->SetOwnsOven(0);
    m_oven = std::make_unique<CCharacterizedOven>();
    if (!LoadOven(m_oven.get(), path, 0, 0)) {
        SayPredTest("Could not load characterised oven.");
        return;
    }
    // The sheet's runs are replaced only once the file has loaded, so a failed load keeps them.
    DeleteRuns();
    for (int i = 0; i < m_oven->GetArtefactRunCount(); ++i)
        if (const CVekfile* run = m_oven->GetArtefactRun(i))
            AddRun(CVekfile::CreateIndependentCopy(*run));
}

double CPSheetPredTest::GetStepSeconds(const CCharacterizedOven& oven)
{
    CMilliseconds interval;
    // The interval of the coefficients comes first if it is known and above 0, else the oven's
    // sample interval is used. An interval of 250 ms gives 0.25.
    if (oven.GetCoefficientSampleInterval(&interval) && interval.GetMilliseconds() > 0)
        return MillisecondsToSeconds(static_cast<double>(interval.GetMilliseconds()));
    return MillisecondsToSeconds(oven.GetSampleInterval());
}

bool CPSheetPredTest::GetLineSpeed(double* speed) const
{
    if (speed == nullptr)
        return false;
    // An override of 0 means none is set; the small tolerance stands in for an exact comparison.
    if (std::fabs(m_lineSpeedOverride) > 1e-9) {
        *speed = m_lineSpeedOverride;
        return true;
    }
    // The fallback speed is that of the first artefact run in the predictor's oven, not in m_oven.
    // The predict methods therefore call HandOven before asking for the speed.
    const auto* oven = m_predictor != nullptr ? dynamic_cast<const CCharacterizedOven*>(m_predictor->GetOven()) : nullptr;
    const CVekfile* run = oven != nullptr ? oven->GetArtefactRun(0) : nullptr;
    return run != nullptr && run->GetLineSpeed(*speed, 0);
}

void CPSheetPredTest::PredictRecipe(CObject* product, CRecipe* recipe)
{
    // Both arguments are owned from the first line, so every early return deletes what has not
    // been passed on.
    std::unique_ptr<CRecipe> owned(recipe);
    std::unique_ptr<CObject> ownedProduct(product);
    if (!m_oven || recipe == nullptr)
        return;
    // The air temperatures come first because the radiant ones are calculated from them. Both use
    // the recipe while the sheet still owns it.
    m_effectiveAir.reset(m_oven->PredictAirTemperatures(recipe));
    m_effectiveHeater.reset(m_oven->PredictRadiantTemperatures(recipe, m_effectiveAir.get()));
    CReflowPredictor* predictor = Predictor();
    HandOven();
    predictor->SetSingleRecipe(owned.release());
    // Ownership is given up only after the cast has succeeded. A product of another kind is
    // deleted at the end, and the predictor keeps the product it had.
    if (auto* noded = dynamic_cast<CNodedProduct*>(ownedProduct.get())) {
        ownedProduct.release();
        predictor->SetProduct(noded);
    }
    double speed = 0.0;
    // Without a line speed nothing is predicted, though the predictor already has the new recipe
    // and product.
    if (!GetLineSpeed(&speed))
        return;
    predictor->SetLineSpeed(speed);
    predictor->SetStartTemperature(CDegreesC(m_ambientTemperature, kUnitCelsius));
    // The shown run is replaced only when the prediction succeeds.
    if (predictor->PredictStraight())
        m_predictedRun = predictor->GetPredictedRun();
}

void CPSheetPredTest::PredictToleranceCurve(CObject* product, CToleranceCurve* curve)
{
    std::unique_ptr<CToleranceCurve> ownedCurve(curve);
    std::unique_ptr<CObject> ownedProduct(product);
    CReflowPredictor* predictor = Predictor();
    HandOven();
    if (auto* noded = dynamic_cast<CNodedProduct*>(ownedProduct.get())) {
        ownedProduct.release();
        predictor->SetProduct(noded);
    }
    // A null curve leaves the predictor's present ideal profile in use for the search.
    if (ownedCurve)
        predictor->SetIdealProfile(ownedCurve.release());
    double speed = 0.0;
    if (!GetLineSpeed(&speed))
        return;
    predictor->SetLineSpeed(speed);
    predictor->SetStartTemperature(CDegreesC(m_ambientTemperature, kUnitCelsius));
    predictor->SetSearchMode(0);
    // The search comes last, since oven, product, profile, speed and start temperature must all be
    // in place by then.
    predictor->RunSearch();
}

void CPSheetPredTest::PredictMasses()
{
    if (!m_massTestRun)
        return;
    CReflowPredictor* predictor = Predictor();
    CProduct* product = m_massTestRun->GetProduct();
    if (product == nullptr)
        return;
    // Two boards are needed: the measured run must hold a noded one, and so must the predictor,
    // whose board is the one that gets changed.
    if (dynamic_cast<CNodedPcb*>(product) == nullptr) {
        SayPredTest("This Vekfile does not contain a noded PCB");
        return;
    }
    auto* board = dynamic_cast<CNodedPcb*>(predictor->GetProduct());
    if (board == nullptr) {
        SayPredTest("Perform a profile prediction to load the product.");
        return;
    }
    if (CPcb* pcb = board->GetPcb()) {
        // Node masses come from the areal masses being fitted to the run:
        // the predictor works on a copy of its own (it deletes the run it
        // holds), the sheet keeps its run for the masses page.
        pcb->SetHasComponentData(0);
        predictor->SetMeasuredRun(CVekfile::CreateIndependentCopy(*m_massTestRun));
        predictor->FitArealMasses();
    }
}

// The arguments are positions counted from 0 and become probes 1, 2 and 3 in that order; the
// remaining probes follow in their old order.
void CPSheetPredTest::ReorderProbes(int first, int second, int third)
{
    // A probe named twice would take another probe's place and lose it.
    if (first == second || first == third || second == third)
        return;
    for (CVekfile* run : m_runs) {
        CProbeResult* a = run->GetProbeResult(first);
        CProbeResult* b = run->GetProbeResult(second);
        CProbeResult* c = run->GetProbeResult(third);
        CProbeResult* probe0 = run->GetProbeResult(0);
        // A run lacking one of the probes is left wholly unchanged, while the other runs are still
        // reordered.
        if (a == nullptr || b == nullptr || c == nullptr || probe0 == nullptr)
            continue;
        auto copyA = std::make_unique<CProbeResult>(*a);
        copyA->SetProbeNumber(1);
        // The oven-start markers of probe 1 go with the new probe 1; probe 1
        // keeps the reading before each.
        int markers = 0;
        // At most two markers are moved; any later one stays in probe 1 as it is.
        for (int k = 0; k < probe0->GetSampleCount() && markers < 2; ++k) {
            if (std::fabs(probe0->GetValue(static_cast<unsigned>(k)) - kPredTestStartMarker) > 1e-9)
                continue;
            ++markers;
            CMilliseconds at;
            double value = 0.0;
            int index = -1;
            // The place is found by time and not by sample index, so the marker lands correctly
            // even if the two probes are sampled differently.
            if (probe0->CalculateSampleTime(k, at) && copyA->GetValueAtTime(at, value, index) && index >= 0)
                copyA->SetValueAt(index, kPredTestStartMarker);
            // The first sample has no reading before it and is left alone. Going upwards matters:
            // for 25.0, marker, marker, the second marker takes the value just repaired, giving
            // 25.0 throughout.
            if (k > 0)
                probe0->SetValueAt(k, probe0->GetValue(static_cast<unsigned>(k - 1)));
        }
        // These copies must be made after the marker loop. If the old probe 1 becomes probe 2 or
        // 3, its copy then has the repaired readings and not the markers.
        auto copyB = std::make_unique<CProbeResult>(*b);
        copyB->SetProbeNumber(2);
        auto copyC = std::make_unique<CProbeResult>(*c);
        copyC->SetProbeNumber(3);
        run->InsertProbeResult(0, copyA.release());
        run->InsertProbeResult(1, copyB.release());
        run->InsertProbeResult(2, copyC.release());
        // The originals now stand three places further on; the highest first.
        int originals[] = {first + 3, second + 3, third + 3};
        // Removing the highest first keeps the lower positions valid. For 2, 0, 1 the originals
        // stand at 5, 3, 4 and go in the order 5, 4, 3; a fourth probe ends at position 3.
        std::sort(std::begin(originals), std::end(originals), std::greater<int>());
        for (int index : originals)
            run->RemoveProbeResult(index);
    }
}

int RunPredictionTestSheet(CPredictor* predictor, QWidget* parent)
{
    // The sheet is declared before its pages, so it is destroyed after them and their pointers to
    // it hold throughout.
    CPSheetPredTest sheet(CString("Prediction Test"), predictor, parent, 0);
    CPPagePredTestInputs inputs(&sheet);
    CPPagePredTestCharacterization characterisation(&sheet);
    CPPagePredTestResults results(&sheet);
    CPPagePredTestRecipes recipes(&sheet);
    CPPagePredTestMasses masses(&sheet);
    CPPagePredTestNodes nodes(&sheet);
    CPPagePredTestRecipeAdjustment adjustment(&sheet);
    // The order of these calls, not that of the declarations, sets the order of the pages.
    sheet.AddPage(&inputs);
    sheet.AddPage(&characterisation);
    sheet.AddPage(&results);
    sheet.AddPage(&masses);
    sheet.AddPage(&recipes);
    sheet.AddPage(&nodes);
    sheet.AddPage(&adjustment);
    return static_cast<int>(sheet.DoModal());
}

UINT PredTestIndustryText(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

bool PromptPredTestFile(QWidget* parent, UINT filterId, UINT extensionId, int folderKind, CString& path,
                        const char* className, const char* rootPath)
{
    SFilePromptRequest request;
    request.filterId = filterId;
    request.defaultExtensionId = extensionId;
    // The request points at the caller's string, so the chosen name arrives there directly.
    request.path = &path;
    request.open = 1;
    request.folderKind = folderKind;
    // A null class name or root path leaves the request's own default in force.
    if (className != nullptr)
        request.className = className;
    if (rootPath != nullptr)
        request.rootPath = rootPath;
    request.parent = parent;
    IAppServices* services = GetAppServices();
    // Without application services the prompt goes ahead with no global options.
    request.options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    return PromptFileName(request) != 0;
}
