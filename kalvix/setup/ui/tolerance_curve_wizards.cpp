/*
 * Provides the wizards that create or edit furnace, reflow, oven, food and kiln tolerance curves,
 * with the kind-specific edit and save pages. A wizard adds its pages, links them by number, and
 * BuildToleranceCurve makes a curve from a run, a default shape, an imported file or, for reflow,
 * a specification. Oven, food and kiln wizards own an analysis parameter object that their edit
 * page changes through a raw pointer and their save page hands to the curve. The parameter objects
 * must therefore exist before the pages are created, and builds refill them in place. Page numbers
 * follow the order of the AddPage calls, so page lists and sequences must change together.
 */
#include "kalvix/setup/ui/tolerance_curve_wizards.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/curves/min_max_traces.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/qi_analysis_results.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/setup/ui/curve_wizard_page_parts.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/setup/ui/reflow_tolerance_curve_edit.h"
#include "kalvix/setup/ui/tolerance_curve_paste_spec.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/tolerance_curve_grid.h"
#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "platform/chart/graph.h"
#include "platform/gridkit/gx_range.h"
#include "platform/ui/data_exchange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <new>

namespace tolerance_curve_wizards_local {
constexpr UINT kCaptionPrefix = 1261;
constexpr UINT kKilnCaptionPrefix = 547;
constexpr int kDefaultPicture = 1583;
constexpr int kOvenPicture = 3038;
// Both string sets use the same order: analysis name, grid header format, title over the lethality
// fields. CFoodToleranceCurveWizardEdit::OnInitDialog picks one set and indexes it, so a
// reordering must be made in both.
constexpr UINT kShowPuStrings[3] = {565, 33903, 2861};
constexpr UINT kShowF0Strings[3] = {2637, 33501, 2860};
// The three type codes are what FindAnalysisParameters is asked for when a build looks in a
// recipe; each result is still checked with dynamic_cast before it is used.
constexpr int kFoodTypeCode = 10;
constexpr int kValueTypeCode = 7;
constexpr int kQITypeCode = 9;
// Start and peak values are degrees Celsius whatever unit is displayed, because CurveFromShape
// wraps them with kUnitCelsius.
constexpr double kStartTemperature = 20.0;
constexpr double kFoodPeak = 1000.0;
constexpr double kFurnacePeak = 1000.0;
constexpr double kOvenPeak = 210.0;
constexpr double kKilnPeak = 900.0;
// "The inversion at <temperature> <unit>" beside the quartz-inversion offsets.
constexpr UINT kKilnInversionNote = 33832;

// Returns an int flag for the parameter classes. A wizard without a formatter counts as Celsius,
// so default parameters can be made even then.
int DisplayIsCelsius(const CToleranceCurveWizard& wizard)
{
    const CUnitsFormatter* formatter = wizard.GetUnitsFormatter();
    return formatter == nullptr || formatter->GetTemperatureUnit() == 0 ? 1 : 0;
}

// The four widths as positive differences; the inner ones 0 below two bands.
struct SCurveWidths
{
    CDegreesC upperInner, lowerInner, upperOuter, lowerOuter;
};

// Besides returning the widths this writes the positive values back to the wizard: a lower width
// of -5 becomes 5 in both places. A nonzero innerFromBandCount clears the inner pair below two
// bands; the kiln wizard passes 0 because it also has a no-band case and clears the widths itself.
SCurveWidths AbsoluteWidths(CToleranceCurveWizard& wizard, int innerFromBandCount)
{
    auto positive = [](const CDegreesC& width) { return CDegreesC(std::fabs(width.GetCelsius()), kUnitCelsius); };
    wizard.SetUpperInnerWidth(positive(wizard.GetUpperInnerWidth()));
    wizard.SetLowerInnerWidth(positive(wizard.GetLowerInnerWidth()));
    wizard.SetUpperOuterWidth(positive(wizard.GetUpperOuterWidth()));
    wizard.SetLowerOuterWidth(positive(wizard.GetLowerOuterWidth()));
    SCurveWidths widths{wizard.GetUpperInnerWidth(), wizard.GetLowerInnerWidth(), wizard.GetUpperOuterWidth(),
                        wizard.GetLowerOuterWidth()};
    // Cleared in the returned copy alone. The wizard keeps its inner widths, so they are still
    // there if the user goes back and chooses two bands.
    if (innerFromBandCount && wizard.GetBandCount() < 2) {
        widths.upperInner = CDegreesC(0.0, kUnitCelsius);
        widths.lowerInner = CDegreesC(0.0, kUnitCelsius);
    }
    return widths;
}

// The five traces of the imported lines become the curve's band, with the
// file's own point spacing.
bool CopyImportedTraces(CVekfile* imported, CToleranceCurve& curve)
{
    if (imported == nullptr)
        return false;
    // Whatever traces the new curve starts with are removed first, so that it ends up with the
    // imported ones and nothing else.
    curve.RemoveAllProbes();
    return curve.LoadBandFromRun(imported) == 1;
}

// The band count a file's column layout gives: five columns two bands,
// three one band, one none.
int BandCountOfImport(int columnKind)
{
    return columnKind == 2 ? 2 : (columnKind == 1 ? 1 : 0);
}

// Made from the run: several probes give the spread, one probe its trace
// with the widths. The curve takes a copy of the run's process file.
template <typename TCurve>
std::unique_ptr<TCurve> CurveFromRun(CToleranceCurveWizard& wizard, const SCurveWidths& widths)
{
    // The result is null without a run, without the chosen probe or with fewer than three envelope
    // traces. Callers may pass that null on, since TakeBuiltCurve rejects it.
    CVekfile* run = wizard.GetRunFile();
    if (run == nullptr)
        return nullptr;
    std::unique_ptr<TCurve> curve;
    // Held by a unique_ptr until the curve exists, so the early returns below free the copy. It is
    // null when the run has no process file.
    std::unique_ptr<CProcessFile> process(CopyProcessFileWithoutCurves(*run));
    if (wizard.GetUseSeveralProbes()) {
        CMilliseconds start, end;
        GetCurveTimeWindow(*run, start, end);
        // Starts from the run's full zoom and narrows the time range alone, which leaves the other
        // limits of the window as the run has them.
        CZoom window(run->GetFullZoom());
        window.SetStartTime(start);
        window.SetEndTime(end);
        // Bit n of the mask chooses probe n (the first 32 only).
        const unsigned mask = wizard.GetProbeMask();
        // One flag per mask bit. A mask of 5 (binary 101) sets entries 0 and 2, choosing the first
        // and third probes. The vector's size also keeps the shift below 32, the width beyond
        // which shifting the unsigned mask would be undefined.
        std::vector<int> chosen(32, 0);
        for (std::size_t n = 0; n < chosen.size(); ++n)
            chosen[n] = (mask >> n) & 1u ? 1 : 0;
        // Minimum, middle and maximum of the chosen temperature probes.
        const std::vector<std::unique_ptr<CProbeResult>> traces = CPeakDifferenceAnalysisResults::BuildEnvelopeTraces(
            run, 0, &chosen, wizard.GetPointCount(), &window, 0);
        // The three entries are read by position below, so a shorter result must stop here.
        if (traces.size() < 3)
            return nullptr;
        const CProbeResult* minimum = traces[0].get();
        const CProbeResult* middle = traces[1].get();
        const CProbeResult* maximum = traces[2].get();
        const bool twoBands = wizard.GetBandCount() >= 2;
        // The middle trace takes the ideal curve's place. With two bands the same maximum and
        // minimum are passed for both pairs of limits, so the spread of the probes sets inner and
        // outer alike; with one band the first pair is null. The widths argument has no part in
        // this branch.
        curve = std::make_unique<TCurve>(middle, wizard.GetPointCount(), twoBands ? maximum : nullptr,
                                         twoBands ? minimum : nullptr, maximum, minimum, nullptr);
    } else {
        const CProbeResult* probe = run->GetProbeResult(wizard.GetSelectedProbe());
        if (probe == nullptr)
            return nullptr;
        // A single probe has no spread of its own, so the band comes from the four widths around
        // its trace.
        curve = std::make_unique<TCurve>(probe, wizard.GetPointCount(), widths.upperInner, widths.lowerInner,
                                         widths.upperOuter, widths.lowerOuter, nullptr);
    }
    // Ownership moves from the unique_ptr to the curve: release gives up the pointer and the owned
    // flag records that the curve now has to dispose of it. Setting one without the other would
    // leak the copy or leave its owner unclear.
    if (curve && process) {
        curve->SetProcessFile(process.release());
        curve->SetProcessFileOwned(true);
    }
    return curve;
}

// Declared ahead of the templates that call it. Their argument depends on TCurve, and
// argument-dependent lookup at instantiation searches the curve class's namespace, not this one,
// so the name must already be visible here.
void GiveDefaultProcessFile(CToleranceCurve& curve);

// The kind's default shape over the wizard's duration from 20 degrees C to
// the peak; with a default process file when asked.
template <typename TCurve>
std::unique_ptr<TCurve> CurveFromShape(CToleranceCurveWizard& wizard, const SCurveWidths& widths, double peak,
                                       bool withProcessFile)
{
    // The peak is in degrees Celsius. A 210 degree peak with a one hour duration gives a shape
    // that runs from 20 to 210 over that hour, with the widths laid around it.
    auto curve = std::make_unique<TCurve>();
    curve->BuildBandFromTemplate(wizard.GetDuration(), CDegreesC(kStartTemperature, kUnitCelsius),
                                 CDegreesC(peak, kUnitCelsius), widths.upperInner, widths.lowerInner,
                                 widths.upperOuter, widths.lowerOuter);
    if (withProcessFile)
        GiveDefaultProcessFile(*curve);
    return curve;
}

// The traces read from the CSV or text file, whose column layout gives the
// band count; null without a file read.
template <typename TCurve>
std::unique_ptr<TCurve> CurveFromImport(CToleranceCurveWizard& wizard, bool withProcessFile)
{
    // The band comes entirely from the file, so this function takes no widths.
    auto curve = std::make_unique<TCurve>();
    if (!CopyImportedTraces(wizard.GetImportedCurve(), *curve))
        return nullptr;
    // Changes the wizard's band count as a side effect. TakeBuiltCurve copies that count to the
    // curve afterwards, so it has to be set before the curve is handed over; a choice made earlier
    // on the bands page is overwritten.
    wizard.SetBandCount(BandCountOfImport(wizard.GetImportColumnKind()));
    if (withProcessFile)
        GiveDefaultProcessFile(*curve);
    return curve;
}

// A curve that holds data becomes the wizard's; one without is dropped.
int TakeBuiltCurve(CToleranceCurveWizard& wizard, std::unique_ptr<CToleranceCurve> curve)
{
    // Covers three failures with one test: no curve, no ideal trace, and an ideal trace without
    // samples. The unique_ptr then deletes the curve, and since the builders have already deleted
    // the old one the wizard is left without a curve.
    if (!curve || curve->GetIdealTrace() == nullptr || curve->GetIdealTrace()->GetSampleCount() == 0)
        return 0;
    // The curve is finished before the wizard gets it: time offset zero, full zoom worked out from
    // the new traces, band count from the wizard.
    curve->SetOvenStartOffset(CMilliseconds(0));
    curve->UpdateFullZoom();
    curve->SetBandCount(wizard.GetBandCount());
    // The wizard takes ownership through release, so the curve must not be touched here
    // afterwards.
    wizard.SetToleranceCurve(curve.release());
    return 1;
}

// Gives the curve a fresh process file with a plain oven and marks it as owned. A new file is made
// per call, so two curves do not share one.
void GiveDefaultProcessFile(CToleranceCurve& curve)
{
    curve.SetProcessFile(MakeDefaultCurveProcessFile());
    curve.SetProcessFileOwned(true);
}

// The process file is not stored with the curve.
void DropCurveProcessFile(CToleranceCurve& curve)
{
    curve.SetProcessFile(nullptr);
}

// The new-curve page list shared by the furnace, oven and food wizards:
// 1 method, 2 file, 3 run, 4 usage, 5 bands, 6 edit, 7 save.
void DefineNewCurveSequence(CWizard& wizard)
{
    // Page 1 branches to the run page, the bands page or the file page.
    wizard.SetNextPages3(1, 3, 5, 2);
    // An imported file brings its own band, so the bands page is skipped and the edit page follows
    // directly.
    wizard.SetNextPage(2, 6);
    wizard.SetNextPage(3, 4);
    // The usage page leads either to the bands page or straight to editing. The widths matter for
    // a single probe; with several probes CurveFromRun takes the limits from their spread.
    wizard.SetNextPages2(4, 5, 6);
    wizard.SetNextPage(5, 6);
    wizard.SetNextPage(6, 7);
    // A next page of -1 ends the sequence.
    wizard.SetNextPage(7, -1);
}

// When an existing curve is edited the creation pages are not added, so the edit page becomes
// number 1 and the save page number 2. The numbers used for a new curve do not apply here.
void DefineEditingSequence(CWizard& wizard)
{
    wizard.SetNextPage(1, 2);
    wizard.SetNextPage(2, -1);
}

// The furnace, oven and food wizards' sequences and picture.
void DefineProcessSequence(CToleranceCurveWizard& wizard, int picture)
{
    // The picture number is passed through GetIndustryResourceId first, so the picture shown can
    // depend on the industry. CReflowToleranceCurveWizard sets its picture directly instead.
    wizard.SetDefaultPicture(GetIndustryResourceId(picture, kIndustryResourcePicture));
    if (wizard.IsEditingExistingCurve())
        DefineEditingSequence(wizard);
    else
        DefineNewCurveSequence(wizard);
}

// These calls give the pages numbers 1 to 5; the caller then adds its edit page as 6 and its save
// page as 7. DefineNewCurveSequence relies on exactly this order, so a page inserted here shifts
// the numbers it uses.
void AddNewCurvePages(CToleranceCurveWizard& wizard)
{
    wizard.AddPage(new CToleranceCurveWizardSelectCreationMethod(&wizard), CToleranceCurveWizardSelectCreationMethod::IDD);
    wizard.AddPage(new CToleranceCurveWizardLoadCSVOrTextFile(&wizard), CToleranceCurveWizardLoadCSVOrTextFile::IDD);
    wizard.AddPage(new CToleranceCurveWizardSelectProfile(&wizard), CToleranceCurveWizardSelectProfile::IDD);
    wizard.AddPage(new CToleranceCurveWizardSelectVekfileUsage(&wizard), CToleranceCurveWizardSelectVekfileUsage::IDD);
    wizard.AddPage(new CToleranceCurveWizardSelectBandError(&wizard), CToleranceCurveWizardSelectBandError::IDD);
}

// The nothrow form turns a failed allocation of the wizard object into null, which is returned to
// the caller. Exceptions thrown inside a constructor still pass through. A family without a case
// of its own gets the furnace wizard.
CToleranceCurveWizard* MakeProcessWizard(int family, CCmdTarget* document, CToleranceCurve* curve)
{
    CToleranceCurveWizard* wizard = nullptr;
    switch (family) {
    case kFamilyReflow:
        // Reflow returns from inside the switch, so it keeps its own point count; the other
        // families are set to 100 points below.
        wizard = new (std::nothrow) CReflowToleranceCurveWizard(document, curve);
        if (wizard)
            wizard->SetProcessKind(0);
        return wizard;
    case kFamilyOven: wizard = new (std::nothrow) COvenToleranceCurveWizard(document, curve); break;
    case kFamilyFood: wizard = new (std::nothrow) CFoodToleranceCurveWizard(document, curve); break;
    case kFamilyKiln: wizard = new (std::nothrow) CKilnIdealCurveWizard(document, curve); break;
    default: wizard = new (std::nothrow) CFurnaceToleranceCurveWizard(document, curve); break;
    }
    if (wizard)
        wizard->SetPointCount(100);
    return wizard;
}

// The liquidus lives in the first reflow region of a target profile; a
// profile without one reads 0 degrees C and ignores a new value.
void SetProfileLiquidus(CTargetProfileEditParameters* profile, const CDegreesC& temperature)
{
    if (CReflowRegion* region = profile ? profile->GetReflowRegion() : nullptr)
        region->m_liquidus = temperature;
}

CDegreesC ProfileLiquidus(const CTargetProfileEditParameters* profile)
{
    const CReflowRegion* region = profile ? profile->GetReflowRegion() : nullptr;
    return region != nullptr ? region->m_liquidus : CDegreesC(0.0, kUnitCelsius);
}
} // namespace tolerance_curve_wizards_local

// Registers MakeProcessWizard as the factory, so a wizard can be asked for by family number
// without the caller naming the wizard classes.
void InstallToleranceCurveWizards()
{
    SetToleranceCurveWizardFactory(&tolerance_curve_wizards_local::MakeProcessWizard);
}

// Runs the wizard modally and returns its dialog result, or IDCANCEL when no wizard could be made.
// The curve is taken over in either case: by the wizard, or deleted here with the unique_ptr. A
// null curve is accepted by the constructors.
int RunToleranceCurveWizard(int productFamily, std::unique_ptr<CToleranceCurve> curve, QWidget* parent)
{
    // The curve is lent with get() at first. If creation fails, the unique_ptr parameter still
    // owns it and deletes it on return.
    std::unique_ptr<CToleranceCurveWizard> wizard(
        CreateToleranceCurveWizard(productFamily, nullptr, curve.get()));
    if (!wizard)
        return IDCANCEL;
    curve.release();   // the wizard owns it now
    // The window flags are passed on explicitly because QWidget::setParent without them resets the
    // flags, which would turn the dialog into a child widget embedded in the parent.
    if (parent != nullptr)
        wizard->setParent(parent, wizard->windowFlags());
    // The wizard is destroyed when this function returns, so only the result code outlives the
    // call.
    return static_cast<int>(wizard->DoModal());
}

// Returns a raw pointer that the caller must own; GiveDefaultProcessFile passes it to a curve and
// sets the owned flag.
CProcessFile* MakeDefaultCurveProcessFile()
{
    auto* file = new CProcessFile;
    file->SetOven(new COven, 1);
    return file;
}

// The caller owns the copy, or gets null when the run has no process file. Removing the tolerance
// curves touches the copied recipe alone; otherwise a curve built from a run would carry along the
// curves already stored in that run's recipe.
CProcessFile* CopyProcessFileWithoutCurves(const CVekfile& run)
{
    const CProcessFile* source = run.GetProcessFile();
    if (source == nullptr)
        return nullptr;
    auto* copy = new CProcessFile(*source);
    if (CRecipe* recipe = copy->GetRecipe())
        recipe->RemoveAllToleranceCurves();
    return copy;
}

// ---------------------------------------------------------------------------
// Furnace

CFurnaceToleranceCurveWizard::CFurnaceToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve,
                                                           QWidget* parent)
    : CToleranceCurveWizard(document, curve, parent), m_pTargetProfile(std::make_unique<CTargetProfileEditParameters>())
{
    // Defaults are set first and the curve's stored parameters applied last, so that an existing
    // curve can override them.
    m_nProcessKind = 1;
    m_duration = CMilliseconds(kFurnaceDuration);
    m_bShowSubHeader = 1;
    // Works because the target profile was created in the initializer list. If the profile has no
    // reflow region the value is silently ignored.
    SetLiquidusTemperature(CDegreesC(CReflowToleranceCurveWizard::kDefaultLiquidus, kUnitCelsius));
    if (curve != nullptr)
        ApplyAdditionalParameters(curve);
}

// Defaulted here, where CTargetProfileEditParameters is a complete type; the unique_ptr member
// needs that to delete it.
CFurnaceToleranceCurveWizard::~CFurnaceToleranceCurveWizard() = default;

void CFurnaceToleranceCurveWizard::SetLiquidusTemperature(const CDegreesC& temperature)
{
    tolerance_curve_wizards_local::SetProfileLiquidus(m_pTargetProfile.get(), temperature);
}

CDegreesC CFurnaceToleranceCurveWizard::GetLiquidusTemperature() const
{
    return tolerance_curve_wizards_local::ProfileLiquidus(m_pTargetProfile.get());
}

// A new curve gets seven pages, an existing one just the edit and save pages. The edit page class
// is shared with reflow, which passes 1 instead of 0 as its second argument.
int CFurnaceToleranceCurveWizard::CreatePages()
{
    if (!IsEditingExistingCurve())
        tolerance_curve_wizards_local::AddNewCurvePages(*this);
    AddPage(new CReflowToleranceCurveWizardEdit(this, 0), CReflowToleranceCurveWizardEdit::IDD_REFLOW);
    AddPage(new CToleranceCurveWizardSave(this), CToleranceCurveWizardSave::IDD);
    return 1;
}

int CFurnaceToleranceCurveWizard::DefineSequence()
{
    CToleranceCurveWizard::DefineSequence();
    tolerance_curve_wizards_local::DefineProcessSequence(*this, tolerance_curve_wizards_local::kDefaultPicture);
    return 1;
}

int CFurnaceToleranceCurveWizard::BuildToleranceCurve()
{
    using namespace tolerance_curve_wizards_local;
    // Checked before the old curve is deleted, so this refusal leaves the wizard's current curve
    // in place. Later failures do not.
    if (GetUnitsFormatter() == nullptr)
        return 0;
    // The old curve goes before its replacement is built. From here on a return of 0 means that
    // the wizard has no curve.
    DeleteToleranceCurve();
    const SCurveWidths widths = AbsoluteWidths(*this, 1);
    std::unique_ptr<CToleranceCurve> curve;
    switch (GetCreationMethod()) {
    // A curve made from a run is a plain CToleranceCurve, while the shape and the import use the
    // furnace class, whose BuildBandFromTemplate supplies the shape.
    case kFromRun: curve = CurveFromRun<CToleranceCurve>(*this, widths); break;
    case kFromBandValues: curve = CurveFromShape<CFurnaceToleranceCurve>(*this, widths, kFurnacePeak, false); break;
    case kFromFile: curve = CurveFromImport<CFurnaceToleranceCurve>(*this, false); break;
    // A creation method this wizard does not offer, such as a specification, ends the build
    // without a curve.
    default: return 0;
    }
    return TakeBuiltCurve(*this, std::move(curve));
}

// ---------------------------------------------------------------------------
// Reflow

CReflowToleranceCurveWizard::CReflowToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve,
                                                         QWidget* parent)
    : CToleranceCurveWizard(document, curve, parent), m_pTargetProfile(std::make_unique<CTargetProfileEditParameters>())
{
    m_nProcessKind = 0;
    SetLiquidusTemperature(CDegreesC(kDefaultLiquidus, kUnitCelsius));
    // During construction a virtual call goes to this class's own ApplyAdditionalParameters. The
    // profile and the default liquidus are already in place, so a stored liquidus replaces the
    // default.
    if (curve != nullptr)
        ApplyAdditionalParameters(curve);
}

CReflowToleranceCurveWizard::~CReflowToleranceCurveWizard() = default;

void CReflowToleranceCurveWizard::SetLiquidusTemperature(const CDegreesC& temperature)
{
    tolerance_curve_wizards_local::SetProfileLiquidus(m_pTargetProfile.get(), temperature);
}

CDegreesC CReflowToleranceCurveWizard::GetLiquidusTemperature() const
{
    return tolerance_curve_wizards_local::ProfileLiquidus(m_pTargetProfile.get());
}

// Restores the wizard's settings from an existing curve. The return value is 0 on each path and
// says nothing about whether a record was found.
int CReflowToleranceCurveWizard::ApplyAdditionalParameters(CToleranceCurve* curve)
{
    if (curve == nullptr)
        return 0;
    CToleranceCurveWizard::ApplyAdditionalParameters(curve);
    // The record held by the curve is preferred; the one stored under the curve's file name is
    // read just when the curve has none.
    const CToleranceCurveAdditionalParameters* record = curve->GetAdditionalParameters();
    // Declared outside the if block because record may point into it until the liquidus has been
    // read. Moving it inside would leave record dangling.
    std::unique_ptr<CToleranceCurveAdditionalParameters> loaded;
    if (record == nullptr) {
        loaded = std::make_unique<CToleranceCurveAdditionalParameters>();
        if (LoadToleranceCurveAdditionalParameters(loaded.get(), curve->GetFilename(), 0))
            record = loaded.get();
    }
    // A record written before the liquidus was stored holds 0 there.
    if (record != nullptr && record->m_tempLiquidus.GetCelsius() != 0.0)
        SetLiquidusTemperature(record->m_tempLiquidus);
    // A pointwise curve comes from a specification, so a rebuild has to take the specification
    // branch of BuildToleranceCurve rather than another creation method.
    if (curve->GetCurveKind() == CToleranceCurve::kindReflowPointwise)
        SetCreationMethod(kFromSpecification);
    return 0;
}

int CReflowToleranceCurveWizard::CreatePages()
{
    // New curves number the pages 1 method, 2 file, 3 run, 4 usage, 5 liquidus, 6 bands, 7 edit, 8
    // pasted specification, 9 save. When editing, the first six are missing and the rest become 1,
    // 2 and 3.
    if (!IsEditingExistingCurve()) {
        AddPage(new CToleranceCurveWizardSelectCreationMethod(this), CToleranceCurveWizardSelectCreationMethod::IDD);
        AddPage(new CToleranceCurveWizardLoadCSVOrTextFile(this), CToleranceCurveWizardLoadCSVOrTextFile::IDD);
        AddPage(new CToleranceCurveWizardSelectProfile(this), CToleranceCurveWizardSelectProfile::IDD);
        AddPage(new CToleranceCurveWizardSelectVekfileUsage(this), CToleranceCurveWizardSelectVekfileUsage::IDD);
        AddPage(new CToleranceCurveWizardLiquidus(this), CToleranceCurveWizardLiquidus::IDD);
        AddPage(new CToleranceCurveWizardSelectBandError(this), CToleranceCurveWizardSelectBandError::IDD);
    }
    AddPage(new CReflowToleranceCurveWizardEdit(this, 1), CReflowToleranceCurveWizardEdit::IDD_REFLOW);
    AddPage(new CToleranceCurveWizardDefineFromPasteSpec(this, CReflowToleranceCurveWizardEdit::IDD_REFLOW),
            CToleranceCurveWizardDefineFromPasteSpec::IDD);
    AddPage(new CToleranceCurveWizardSave(this), CToleranceCurveWizardSave::IDD);
    return 1;
}

int CReflowToleranceCurveWizard::DefineSequence()
{
    CToleranceCurveWizard::DefineSequence();
    SetDefaultPicture(tolerance_curve_wizards_local::kDefaultPicture);
    if (IsEditingExistingCurve()) {
        // Links just the page that suits the curve: a pointwise curve goes from the specification
        // page (2) to save (3), any other from the edit page (1) to save, passing over page 2.
        const CToleranceCurve* curve = GetToleranceCurve();
        if (curve != nullptr && curve->GetCurveKind() == CToleranceCurve::kindReflowPointwise)
            SetNextPage(2, 3);
        else
            SetNextPage(1, 3);
        SetNextPage(3, -1);
        return 1;
    }
    SetNextPages3(1, 3, 5, 2);
    // Unlike the other wizards, the file path passes through page 5, because the liquidus is asked
    // for whichever way the curve is made.
    SetNextPage(2, 5);
    SetNextPage(3, 4);
    SetNextPage(4, 5);
    // The liquidus page is where the paths part again: to the bands page, straight to the edit
    // page, or to the pasted specification.
    SetNextPages3(5, 6, 7, 8);
    SetNextPage(6, 7);
    SetNextPage(7, 9);
    // The specification page takes the place of the edit page, so both lead to the save page.
    SetNextPage(8, 9);
    SetNextPage(9, -1);
    return 1;
}

int CReflowToleranceCurveWizard::BuildToleranceCurve()
{
    using namespace tolerance_curve_wizards_local;
    if (GetUnitsFormatter() == nullptr)
        return 0;
    DeleteToleranceCurve();
    const SCurveWidths widths = AbsoluteWidths(*this, 1);
    std::unique_ptr<CToleranceCurve> curve;
    switch (GetCreationMethod()) {
    case kFromRun: curve = CurveFromRun<CToleranceCurve>(*this, widths); break;
    case kFromSpecification: {
        // The specification window needs the duration alone; FillSpecificationWindow fills the
        // curve, and the band widths are not used.
        auto window = std::make_unique<CReflowToleranceCurve>();
        FillSpecificationWindow(*window, GetDuration().GetMilliseconds());
        curve = std::move(window);
        break;
    }
    case kFromBandValues: {
        // Spelled out instead of calling CurveFromShape because reflow has its own start
        // temperature, kShapeStart, where the shared function begins at 20 degrees.
        auto shape = std::make_unique<CReflowToleranceCurve>();
        shape->BuildBandFromTemplate(GetDuration(), CDegreesC(kShapeStart, kUnitCelsius),
                                     CDegreesC(kShapePeak, kUnitCelsius), widths.upperInner, widths.lowerInner,
                                     widths.upperOuter, widths.lowerOuter);
        curve = std::move(shape);
        break;
    }
    case kFromFile: curve = CurveFromImport<CReflowToleranceCurve>(*this, false); break;
    default: return 0;
    }
    return TakeBuiltCurve(*this, std::move(curve));
}

// ---------------------------------------------------------------------------
// Oven

COvenToleranceCurveWizard::COvenToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent)
    : CToleranceCurveWizard(document, curve, parent)
{
    m_nProcessKind = 2;
    m_duration = CMilliseconds(kOvenDuration);
    m_bShowSubHeader = 1;
    // The save page removes the process file from an oven curve, so an existing curve is given a
    // default one to work with while it is edited.
    if (curve != nullptr) {
        ApplyAdditionalParameters(curve);
        tolerance_curve_wizards_local::GiveDefaultProcessFile(*curve);
    }
}

COvenToleranceCurveWizard::~COvenToleranceCurveWizard() = default;

// Leaves exactly one cure schedule, in the displayed unit, and selects it. The edit page has a
// single cure row and works on schedule 0, so more schedules could not be reached there.
std::unique_ptr<CVantrelValueAnalysisParameters> COvenToleranceCurveWizard::CreateDefaultValueParameters() const
{
    auto parameters = std::make_unique<CVantrelValueAnalysisParameters>();
    parameters->RemoveAllCureSchedules();
    parameters->AddCureSchedule(CCureSchedule(tolerance_curve_wizards_local::DisplayIsCelsius(*this)));
    parameters->SetSelectedCureSchedule(0);
    parameters->DeleteAlarmParameters();
    return parameters;
}

// The value parameters are made before the pages because the edit page keeps the raw pointer. The
// wizard stays the owner, and later builds change the object with CopyFrom; replacing it would
// leave the page pointing at a deleted object.
int COvenToleranceCurveWizard::CreatePages()
{
    const auto* curve = dynamic_cast<const COvenToleranceCurve*>(GetToleranceCurve());
    if (IsEditingExistingCurve() && curve != nullptr && curve->GetValueParameters() != nullptr) {
        // An independent copy, so changes on the edit page reach the curve only when the save page
        // sets them.
        m_pValueParameters = std::make_unique<CVantrelValueAnalysisParameters>();
        m_pValueParameters->CopyFrom(curve->GetValueParameters());
        m_pValueParameters->DeleteAlarmParameters();
    } else {
        m_pValueParameters = CreateDefaultValueParameters();
    }
    if (!IsEditingExistingCurve())
        tolerance_curve_wizards_local::AddNewCurvePages(*this);
    AddPage(new COvenToleranceCurveWizardEdit(this, m_pValueParameters.get()), COvenToleranceCurveWizardEdit::IDD);
    AddPage(new COvenToleranceCurveWizardSave(this), CToleranceCurveWizardSave::IDD);
    return 1;
}

int COvenToleranceCurveWizard::DefineSequence()
{
    CToleranceCurveWizard::DefineSequence();
    tolerance_curve_wizards_local::DefineProcessSequence(*this, tolerance_curve_wizards_local::kOvenPicture);
    return 1;
}

int COvenToleranceCurveWizard::BuildToleranceCurve()
{
    using namespace tolerance_curve_wizards_local;
    // No formatter is required here, since DisplayIsCelsius treats a missing one as Celsius.
    DeleteToleranceCurve();
    const SCurveWidths widths = AbsoluteWidths(*this, 1);
    std::unique_ptr<COvenToleranceCurve> curve;
    switch (GetCreationMethod()) {
    case kFromRun: {
        curve = CurveFromRun<COvenToleranceCurve>(*this, widths);
        // Stops before the curve is dereferenced to reach its recipe.
        if (!curve)
            return 0;
        // The recipe is read from the process file copied into the curve, not from the run itself.
        // It may be missing, in which case the default parameters are used.
        const CRecipe* recipe = curve->GetProcessFile() ? curve->GetProcessFile()->GetRecipe() : nullptr;
        const auto* found = recipe ? dynamic_cast<const CVantrelValueAnalysisParameters*>(
                                         recipe->FindAnalysisParameters(kValueTypeCode, 0))
                                   : nullptr;
        if (found != nullptr && m_pValueParameters) {
            m_pValueParameters->CopyFrom(found);
            // Reduces the schedules to the first, which is the one the edit page shows. Counting
            // down keeps the remaining indexes valid: with three schedules, 2 is removed, then 1,
            // and 0 stays.
            for (int i = m_pValueParameters->GetCureScheduleCount() - 1; i >= 1; --i)
                m_pValueParameters->RemoveCureSchedule(i);
            m_pValueParameters->DeleteAlarmParameters();
        } else if (m_pValueParameters) {
            // Without this reset, a run that has no value parameters would keep those left by an
            // earlier build, for instance from another run chosen before going back.
            m_pValueParameters->CopyFrom(CreateDefaultValueParameters().get());
        }
        break;
    }
    case kFromBandValues:
    case kFromFile:
        curve = GetCreationMethod() == kFromFile ? CurveFromImport<COvenToleranceCurve>(*this, true)
                                                 : CurveFromShape<COvenToleranceCurve>(*this, widths, kOvenPeak, true);
        // A shape or a file carries no cure schedule, so the parameters return to their defaults,
        // but not when the curve could not be made.
        if (curve && m_pValueParameters)
            m_pValueParameters->CopyFrom(CreateDefaultValueParameters().get());
        break;
    default: return 0;
    }
    return TakeBuiltCurve(*this, std::move(curve));
}

int COvenToleranceCurveWizardSave::IsPageComplete(BOOL isCurrent)
{
    auto* wizard = dynamic_cast<COvenToleranceCurveWizard*>(m_pCurveWizard);
    auto* curve = wizard ? dynamic_cast<COvenToleranceCurve*>(wizard->GetToleranceCurve()) : nullptr;
    // Acts just while this is the current page. The parameters are set and the process file
    // removed before the base class's own step, so that step sees the curve in its final form.
    if (isCurrent && curve != nullptr && wizard->GetValueParameters() != nullptr) {
        curve->SetValueParameters(wizard->GetValueParameters());
        tolerance_curve_wizards_local::DropCurveProcessFile(*curve);
    }
    return CToleranceCurveWizardSave::IsPageComplete(isCurrent);
}

// ---------------------------------------------------------------------------
// Food

CFoodToleranceCurveWizard::CFoodToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent)
    : CToleranceCurveWizard(document, curve, parent)
{
    m_nProcessKind = 3;
    m_duration = CMilliseconds(kFoodDuration);
    m_bShowSubHeader = 1;
    if (curve != nullptr) {
        ApplyAdditionalParameters(curve);
        // A food curve is stored without its process file: it gets a
        // default one to be shown with.
        tolerance_curve_wizards_local::GiveDefaultProcessFile(*curve);
    }
}

CFoodToleranceCurveWizard::~CFoodToleranceCurveWizard() = default;

// The type code is passed along with the unit flag, so the defaults are those for food in the unit
// being displayed.
std::unique_ptr<CF0AnalysisParameters> CFoodToleranceCurveWizard::CreateDefaultF0Parameters() const
{
    auto parameters = std::make_unique<CF0AnalysisParameters>();
    parameters->SetDefaultLethalityParameters(tolerance_curve_wizards_local::DisplayIsCelsius(*this),
                                              tolerance_curve_wizards_local::kFoodTypeCode);
    return parameters;
}

int CFoodToleranceCurveWizard::CreatePages()
{
    const auto* curve = dynamic_cast<const CMultiToleranceCurve*>(GetToleranceCurve());
    // Parameters found in the curve are copied, so that editing does not change the curve
    // directly. As in the oven wizard, this must come before the edit page is created with the
    // pointer.
    if (curve != nullptr && curve->GetF0Parameters() != nullptr) {
        m_pF0Parameters = std::make_unique<CF0AnalysisParameters>();
        m_pF0Parameters->CopyFrom(curve->GetF0Parameters());
    } else {
        m_pF0Parameters = CreateDefaultF0Parameters();
    }
    if (!IsEditingExistingCurve())
        tolerance_curve_wizards_local::AddNewCurvePages(*this);
    AddPage(new CFoodToleranceCurveWizardEdit(this, m_pF0Parameters.get()), CFoodToleranceCurveWizardEdit::IDD);
    AddPage(new CFoodToleranceCurveWizardSave(this), CToleranceCurveWizardSave::IDD);
    return 1;
}

int CFoodToleranceCurveWizard::DefineSequence()
{
    CToleranceCurveWizard::DefineSequence();
    tolerance_curve_wizards_local::DefineProcessSequence(*this, tolerance_curve_wizards_local::kDefaultPicture);
    return 1;
}

int CFoodToleranceCurveWizard::BuildToleranceCurve()
{
    using namespace tolerance_curve_wizards_local;
    if (GetUnitsFormatter() == nullptr)
        return 0;
    DeleteToleranceCurve();
    const SCurveWidths widths = AbsoluteWidths(*this, 1);
    std::unique_ptr<CMultiToleranceCurve> curve;
    switch (GetCreationMethod()) {
    case kFromRun: {
        curve = CurveFromRun<CMultiToleranceCurve>(*this, widths);
        // The curve may be null at this point, so it is tested in the expression; the null then
        // falls through to TakeBuiltCurve, which returns 0.
        const CRecipe* recipe = curve && curve->GetProcessFile() ? curve->GetProcessFile()->GetRecipe() : nullptr;
        const auto* found =
            recipe ? dynamic_cast<const CF0AnalysisParameters*>(recipe->FindAnalysisParameters(kFoodTypeCode, 0))
                   : nullptr;
        // The recipe's F0 parameters are taken over when there are some. Otherwise the current
        // ones stay as they are.
        if (found != nullptr && m_pF0Parameters)
            m_pF0Parameters->CopyFrom(found);
        break;
    }
    case kFromBandValues:
    case kFromFile:
        curve = GetCreationMethod() == kFromFile ? CurveFromImport<CMultiToleranceCurve>(*this, true)
                                                 : CurveFromShape<CMultiToleranceCurve>(*this, widths, kFoodPeak, true);
        // A default shape or an imported file says nothing about lethality, so reference
        // temperature, z value and time start from the defaults again.
        if (curve && m_pF0Parameters)
            m_pF0Parameters->CopyFrom(CreateDefaultF0Parameters().get());
        break;
    default: return 0;
    }
    return TakeBuiltCurve(*this, std::move(curve));
}

int CFoodToleranceCurveWizardSave::IsPageComplete(BOOL isCurrent)
{
    auto* wizard = dynamic_cast<CFoodToleranceCurveWizard*>(m_pCurveWizard);
    auto* curve = wizard ? dynamic_cast<CMultiToleranceCurve*>(wizard->GetToleranceCurve()) : nullptr;
    // The process file is removed even when there are no F0 parameters to set; the two steps are
    // independent.
    if (isCurrent && curve != nullptr) {
        if (wizard->GetF0Parameters() != nullptr)
            curve->SetF0Parameters(wizard->GetF0Parameters());
        tolerance_curve_wizards_local::DropCurveProcessFile(*curve);
    }
    return CToleranceCurveWizardSave::IsPageComplete(isCurrent);
}

// ---------------------------------------------------------------------------
// Kiln

CKilnIdealCurveWizard::CKilnIdealCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent)
    : CToleranceCurveWizard(document, curve, parent), m_pQIParameters(std::make_unique<CQIAnalysisParameters>(1))
{
    m_nProcessKind = 4;
    m_duration = CMilliseconds(kKilnDuration);
    // Kiln curves start without a band, a choice the other wizards in this code do not offer on
    // their bands page.
    m_nBandCount = 0;
    m_bShowSubHeader = 1;
    SetTitlePrefix(LoadWizardString(tolerance_curve_wizards_local::kKilnCaptionPrefix));
    if (curve != nullptr) {
        ApplyAdditionalParameters(curve);
        tolerance_curve_wizards_local::GiveDefaultProcessFile(*curve);
        // The parameters object exists since the initializer list and is filled, not replaced.
        // Curves of another class, or without QI parameters, leave the initial values.
        if (const auto* kiln = dynamic_cast<const CKilnToleranceCurve*>(curve))
            if (kiln->GetQIParameters() != nullptr)
                m_pQIParameters->CopyFrom(kiln->GetQIParameters());
    }
}

CKilnIdealCurveWizard::~CKilnIdealCurveWizard() = default;

int CKilnIdealCurveWizard::CreatePages()
{
    // The pages have the same numbers, 1 to 7, as in the shared list, but the usage, bands, edit
    // and save pages are kiln versions, so AddNewCurvePages cannot be used.
    if (!IsEditingExistingCurve()) {
        AddPage(new CToleranceCurveWizardSelectCreationMethod(this, 3078), 3078);
        AddPage(new CToleranceCurveWizardLoadCSVOrTextFile(this), CToleranceCurveWizardLoadCSVOrTextFile::IDD);
        AddPage(new CToleranceCurveWizardSelectProfile(this), CToleranceCurveWizardSelectProfile::IDD);
        AddPage(new CKilnIdealCurveWizardSelectVekfileUsage(this), CKilnIdealCurveWizardSelectVekfileUsage::IDD);
        AddPage(new CKilnIdealCurveWizardSelectBandError(this), CKilnIdealCurveWizardSelectBandError::IDD_KILN);
    }
    AddPage(new CKilnIdealCurveWizardEdit(this, m_pQIParameters.get()), CKilnIdealCurveWizardEdit::IDD);
    AddPage(new CKilnIdealCurveWizardSave(this), CToleranceCurveWizardSave::IDD);
    return 1;
}

int CKilnIdealCurveWizard::DefineSequence()
{
    CToleranceCurveWizard::DefineSequence();
    SetDefaultPicture(GetIndustryResourceId(tolerance_curve_wizards_local::kDefaultPicture, kIndustryResourcePicture));
    if (IsEditingExistingCurve()) {
        tolerance_curve_wizards_local::DefineEditingSequence(*this);
        return 1;
    }
    SetNextPages3(1, 3, 5, 2);
    SetNextPage(2, 6);
    SetNextPage(3, 4);
    // This is where the order differs from DefineNewCurveSequence: the usage page goes on to the
    // bands page in both cases, because oven settings and a single probe both take their band from
    // the widths.
    SetNextPage(4, 5);
    SetNextPage(5, 6);
    SetNextPage(6, 7);
    SetNextPage(7, -1);
    return 1;
}

int CKilnIdealCurveWizard::BuildToleranceCurve()
{
    using namespace tolerance_curve_wizards_local;
    if (GetUnitsFormatter() == nullptr)
        return 0;
    DeleteToleranceCurve();
    // Passes 0 so that the widths come back untouched by the band count, which is sorted out next.
    SCurveWidths widths = AbsoluteWidths(*this, 0);
    const CDegreesC none(0.0, kUnitCelsius);
    // Two bands keep the four widths and one band keeps the outer pair. Any other count means no
    // band and clears them all: outer widths of 10 become 0 with a count of 0.
    if (GetBandCount() == 1) {
        widths.upperInner = none;
        widths.lowerInner = none;
    } else if (GetBandCount() != 2) {
        widths = SCurveWidths{none, none, none, none};
    }
    std::unique_ptr<CKilnToleranceCurve> curve;
    switch (GetCreationMethod()) {
    case kFromRun: {
        CVekfile* run = GetRunFile();
        const CProbeResult* probe = run ? run->GetProbeResult(GetSelectedProbe()) : nullptr;
        // Ends the build before run is dereferenced below. The selected probe has to exist even
        // when the curve is to come from the oven settings.
        if (probe == nullptr)
            return 0;
        // Here the constructor is given the run itself instead of one probe's trace, and the curve
        // gets a default process file. The probe branch keeps a copy of the run's own process
        // file.
        if (m_bFromOvenSettings) {
            curve = std::make_unique<CKilnToleranceCurve>(run, GetPointCount(), widths.upperInner, widths.lowerInner,
                                                          widths.upperOuter, widths.lowerOuter);
            GiveDefaultProcessFile(*curve);
        } else {
            curve = std::make_unique<CKilnToleranceCurve>(probe, GetPointCount(), widths.upperInner,
                                                          widths.lowerInner, widths.upperOuter, widths.lowerOuter,
                                                          nullptr);
            if (CProcessFile* copy = CopyProcessFileWithoutCurves(*run)) {
                curve->SetProcessFile(copy);
                curve->SetProcessFileOwned(true);
            }
        }
        // Looks in the run's recipe directly, since the curve may hold a default process file that
        // knows nothing of the run's parameters.
        const CRecipe* recipe = run->GetRecipe();
        if (const auto* qi = recipe ? dynamic_cast<const CQIAnalysisParameters*>(
                                          recipe->FindAnalysisParameters(kQITypeCode, 0))
                                    : nullptr)
            m_pQIParameters->CopyFrom(qi);
        // Alarm settings belong to the run they came from; removing them works on the wizard's
        // copy and leaves the recipe alone.
        m_pQIParameters->DeleteAlarmParameters();
        break;
    }
    case kFromBandValues:
    case kFromFile:
        curve = GetCreationMethod() == kFromFile ? CurveFromImport<CKilnToleranceCurve>(*this, true)
                                                 : CurveFromShape<CKilnToleranceCurve>(*this, widths, kKilnPeak, true);
        // The QI offsets already in the wizard are kept for a shape or an import, in contrast to
        // the oven and food wizards, which go back to defaults.
        m_pQIParameters->DeleteAlarmParameters();
        break;
    default: return 0;
    }
    return TakeBuiltCurve(*this, std::move(curve));
}

CKilnIdealCurveWizardSave::CKilnIdealCurveWizardSave(CKilnIdealCurveWizard* wizard)
    : CToleranceCurveWizardSave(wizard, 3084), m_pKilnWizard(wizard)
{
}

int CKilnIdealCurveWizardSave::IsPageComplete(BOOL isCurrent)
{
    // The typed wizard pointer kept by the constructor saves a cast of the wizard, but the curve
    // still has to prove to be a kiln curve.
    auto* curve = m_pKilnWizard ? dynamic_cast<CKilnToleranceCurve*>(m_pKilnWizard->GetToleranceCurve()) : nullptr;
    if (isCurrent && curve != nullptr) {
        curve->SetQIParameters(m_pKilnWizard->GetQIParameters());
        tolerance_curve_wizards_local::DropCurveProcessFile(*curve);
    }
    return CToleranceCurveWizardSave::IsPageComplete(isCurrent);
}

// ---------------------------------------------------------------------------
// Oven edit page

namespace tolerance_curve_wizards_local {
// Rows 0 and 1 hold the headings, so the values are in row 2, which is also the row count given to
// the grid.
constexpr int kCureRow = 2;
// Columns 1, 4 and 7 hold temperatures and 2, 5 and 8 the times beside them. Columns 3, 6 and 9
// are dividers; 10 and 11 are the lower and upper limit. The switch in ApplyCureScheduleChange
// depends on these positions.
constexpr int kCureColumns = 11;
// One second in milliseconds, the smallest gap kept between neighbouring cure times.
constexpr __int64 kCureTimeStep = 1000;
constexpr int kLimitSteps = 10;
// One degree Fahrenheit as a difference in degrees Celsius, so that a corrected neighbour moves by
// a whole displayed degree.
constexpr double kFahrenheitStep = 5.0 / 9.0;

// The cells of the one cure schedule row: temperatures (degrees C) and times.
struct SCureCells
{
    // The rules that ApplyCureScheduleChange keeps are lower <= t3 < t2 < t1 <= upper and m3 > m2
    // > m1: the coolest cure point needs the longest time.
    double t3, t2, t1, lower, upper;
    __int64 m3, m2, m1;
};

SCureCells ReadCureCells(const CCureSchedule& s)
{
    // Aggregate initialization fills the members in the order of their declaration, so this list
    // must follow SCureCells exactly. A swap among the doubles would compile without complaint.
    return {s.GetTemperature3().GetCelsius(), s.GetTemperature2().GetCelsius(), s.GetTemperature1().GetCelsius(),
            s.GetLowerTemperatureLimit().GetCelsius(), s.GetUpperTemperatureLimit().GetCelsius(),
            s.GetTime3().GetMilliseconds(), s.GetTime2().GetMilliseconds(), s.GetTime1().GetMilliseconds()};
}

void WriteCureCells(CCureSchedule& s, const SCureCells& c)
{
    s.SetTemperature3(CDegreesC(c.t3, kUnitCelsius));
    s.SetTemperature2(CDegreesC(c.t2, kUnitCelsius));
    s.SetTemperature1(CDegreesC(c.t1, kUnitCelsius));
    s.SetLowerTemperatureLimit(CDegreesC(c.lower, kUnitCelsius));
    s.SetUpperTemperatureLimit(CDegreesC(c.upper, kUnitCelsius));
    s.SetTime3(CMilliseconds(c.m3));
    s.SetTime2(CMilliseconds(c.m2));
    s.SetTime1(CMilliseconds(c.m1));
}

// Keeps t3 and moves the higher points out of its way. With t3 = 150, t2 = 140, t1 = 145 and a
// step of 1, t2 becomes 151 and then t1 becomes 152. The middle point must go first, because t1 is
// compared with its new value.
void PushCureTemperaturesUp(SCureCells& c, double step)
{
    if (c.t3 >= c.t2)
        c.t2 = c.t3 + step;
    if (c.t2 >= c.t1)
        c.t1 = c.t2 + step;
}

// The mirror case keeps t1 and moves the others down: t1 = 130, t2 = 140, t3 = 135 gives t2 = 129
// and then t3 = 128 for a step of 1.
void PushCureTemperaturesDown(SCureCells& c, double step)
{
    if (c.t1 <= c.t2)
        c.t2 = c.t1 - step;
    if (c.t2 <= c.t3)
        c.t3 = c.t2 - step;
}

// The limits give way to the cure points here. They are only widened, so limits that already
// enclose the points stay as typed.
void KeepLimitsAroundCure(SCureCells& c)
{
    if (c.lower > c.t3)
        c.lower = c.t3;
    if (c.upper < c.t1)
        c.upper = c.t1;
}
} // namespace tolerance_curve_wizards_local

COvenToleranceCurveWizardEdit::COvenToleranceCurveWizardEdit(CToleranceCurveWizard* wizard,
                                                             CVantrelValueAnalysisParameters* parameters)
    : CToleranceCurveWizardEdit(IDD, wizard), m_pParameters(parameters)
{
    m_nHelpId = IDD;
    auto* grid = new COvenToleranceCurveGrid;
    // The curve grid and the cure row work on the same parameters object, so a change in the cure
    // row shows in the grid after RefreshValues.
    grid->SetValueParameters(parameters);
    CreateCurveControls("ToleranceCurveWizardEditGraph", grid, "ToleranceCurveWizardEditAxes");
    m_pCureGrid = new CGXGrid;
    m_pCureGrid->Initialize();
    m_pCureGrid->SetRowCount(tolerance_curve_wizards_local::kCureRow);
    m_pCureGrid->SetColCount(tolerance_curve_wizards_local::kCureColumns);
    // A stored cell tells the page (the rows' own refill is not reported).
    m_pCureGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(AddControl(m_pCureGrid, IDC_CURE_GRID), 3, 0, 1, 3);
    connect(m_pCureGrid, &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
                // FillCureScheduleRow writes to the same cells. Without the m_bFilling test those
                // writes would call OnCureScheduleChanged, which fills the row again.
                if (record != nullptr && !m_bFilling)
                    OnCureScheduleChanged(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
            });
}

int COvenToleranceCurveWizardEdit::GetNextChoice()
{
    return m_pCurveWizard && m_pCurveWizard->GetCreationMethod() == 0 && m_pCurveWizard->GetUseSeveralProbes() ? 1 : 0;
}

// Restores the order of the schedule after one cell was changed. The changed value stands and its
// neighbours move, each by the smallest allowed gap. The step is one displayed degree in Celsius.
void COvenToleranceCurveWizardEdit::ApplyCureScheduleChange(CCureSchedule& schedule, int column, double step)
{
    using namespace tolerance_curve_wizards_local;
    SCureCells c = ReadCureCells(schedule);
    switch (column) {
    case 1: PushCureTemperaturesUp(c, step); break;
    // The middle point can collide with one neighbour at a time, provided the other two were in
    // order before, so a single branch is enough.
    case 4:
        if (c.t2 <= c.t3)
            c.t3 = c.t2 - step;
        else if (c.t2 >= c.t1)
            c.t1 = c.t2 + step;
        break;
    case 7: PushCureTemperaturesDown(c, step); break;
    // The longest time was changed. With m3 = 60000, m2 = 90000 and m1 = 45000, m2 drops to 59000
    // and m1 can stay.
    case 2:
        if (c.m3 <= c.m2)
            c.m2 = c.m3 - kCureTimeStep;
        if (c.m2 <= c.m1)
            c.m1 = c.m2 - kCureTimeStep;
        break;
    case 5:
        if (c.m2 <= c.m1)
            c.m1 = c.m2 - kCureTimeStep;
        else if (c.m2 >= c.m3)
            c.m3 = c.m2 + kCureTimeStep;
        break;
    // The shortest time was changed, so longer times are pushed up, the middle one before the
    // longest, which is compared with the new m2.
    case 8:
        if (c.m1 >= c.m2)
            c.m2 = c.m1 + kCureTimeStep;
        if (c.m2 >= c.m3)
            c.m3 = c.m2 + kCureTimeStep;
        break;
    case 10:
        // A crossing of the limits is settled first, then the points are lifted to the new lower
        // limit. With lower = 200, upper = 190 and points 180, 190, 200 at a step of 1, upper
        // becomes 210 and the points 200, 201, 202.
        if (c.lower >= c.upper)
            c.upper = c.lower + kLimitSteps * step;
        if (c.lower > c.t3) {
            c.t3 = c.lower;
            PushCureTemperaturesUp(c, step);
            // Lifting the points can carry t1 above an upper limit that was itself fine, so it is
            // checked again after the push.
            if (c.upper < c.t1)
                c.upper = c.t1;
        }
        break;
    case 11:
        // The same for the upper limit, downwards: the lower limit yields first, then the points,
        // and the lower limit is checked once more because t3 may have sunk below it.
        if (c.upper <= c.lower)
            c.lower = c.upper - kLimitSteps * step;
        if (c.upper < c.t1) {
            c.t1 = c.upper;
            PushCureTemperaturesDown(c, step);
            if (c.lower > c.t3)
                c.lower = c.t3;
        }
        break;
    default: break;
    }
    // After a change of a cure temperature the limits follow the points. Columns 10 and 11 are
    // left out because there the typed limit has priority and the points were moved instead.
    if (column == 1 || column == 4 || column == 7)
        KeepLimitsAroundCure(c);
    WriteCureCells(schedule, c);
}

void COvenToleranceCurveWizardEdit::FillCureScheduleHeaders(const std::string& unit)
{
    // The three cure points (lowest first) each over a temperature and a
    // time column, narrow dividers between them, then the two limits.
    const CString unitText(unit.c_str());
    CString temperature = LoadWizardString(33957);
    temperature.Replace("%1", unitText);
    const CString time = LoadWizardString(33958);
    const UINT points[3] = {33953, 33954, 33955};
    for (int k = 0; k < 3; ++k) {
        // Gives columns 1, 4 and 7 for k = 0, 1 and 2, with the time column next to each.
        const auto column = static_cast<ROWCOL>(3 * k + 1);
        // The point's name in row 0 spans its temperature and time columns, whose own headings
        // stand in row 1.
        m_pCureGrid->SetCoveredCellsRowCol(0, column, 0, column + 1);
        m_pCureGrid->SetValueRange(CGXRange(0, column), LoadWizardString(points[k]));
        m_pCureGrid->SetValueRange(CGXRange(1, column), temperature);
        m_pCureGrid->SetValueRange(CGXRange(1, column + 1), time);
        // The loop makes the dividers in columns 3 and 6. The one in column 9, before the limits,
        // is made after it.
        if (k < 2) {
            m_pCureGrid->SetCoveredCellsRowCol(0, column + 2, tolerance_curve_wizards_local::kCureRow, column + 2);
            m_pCureGrid->SetStyleRange(CGXRange(0, column + 2),
                                       CGXStyle().SetInterior(RGB(0xFF, 0xFB, 0xF0)).SetReadOnly(TRUE));
            m_pCureGrid->SetColWidth(column + 2, column + 2, 3);
        }
    }
    m_pCureGrid->SetCoveredCellsRowCol(0, 9, tolerance_curve_wizards_local::kCureRow, 9);
    m_pCureGrid->SetStyleRange(CGXRange(0, 9), CGXStyle().SetInterior(RGB(0xFF, 0xFB, 0xF0)).SetReadOnly(TRUE));
    m_pCureGrid->SetColWidth(9, 9, 3);
    for (const auto& [column, id] : {std::pair<ROWCOL, UINT>{10, 33991}, std::pair<ROWCOL, UINT>{11, 33993}}) {
        // A limit has one column and no second heading, so its text covers both heading rows.
        m_pCureGrid->SetCoveredCellsRowCol(0, column, 1, column);
        m_pCureGrid->SetValueRange(CGXRange(0, column), LoadWizardString(id) + " (" + unitText + ")");
    }
    // The widths were measured for another font.
    GrowGridColumnsToHeadings(m_pCureGrid, 0, static_cast<DWORD>(m_pCureGrid->GetColCount()), 2);
}

void COvenToleranceCurveWizardEdit::FillCureScheduleRow()
{
    using namespace tolerance_curve_wizards_local;
    if (m_pParameters == nullptr || m_pCureGrid == nullptr)
        return;
    // An empty parameters object gets a default schedule in the displayed unit, so that schedule 0
    // exists for the read below.
    if (m_pParameters->GetCureScheduleCount() == 0) {
        const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
        m_pParameters->AddCureSchedule(CCureSchedule(formatter == nullptr || formatter->GetTemperatureUnit() == 0));
        m_pParameters->SetSelectedCureSchedule(0);
    }
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    const SCureCells c = ReadCureCells(*m_pParameters->GetCureSchedule(0));
    // Set before the first cell is written and cleared after the last, so that the grid's change
    // notifications from this refill are ignored. An early return between the two would leave the
    // row deaf to typing.
    m_bFilling = 1;
    FillCureScheduleHeaders(formatter.GetTemperatureUnitText());
    // Typed values stay within the product's limits; the three cure times
    // keep a second between them, the third point's the longest.
    const CProductLimits* limits = formatter.GetProductLimits();
    // The limits are converted to the displayed unit because the cell compares them with the
    // number as typed. Without product limits the range is -273 to 2000 degrees C.
    const double lowest = formatter.ConvertTemperatureForDisplay(limits ? limits->GetMinimumTemperature() : -273.0);
    const double highest = formatter.ConvertTemperatureForDisplay(limits ? limits->GetMaximumTemperature() : 2000.0);
    const long long shortest = limits ? limits->GetMinimumTime() : 0;
    // The fallback for the longest time, 864000000 ms, is ten days.
    const long long longest = limits ? limits->GetMaximumTime() : 864000000;
    const int timeType = TimeFormatToGridTimeType(formatter.GetTimeUnit());
    auto temperature = [&](int column, double celsius) {
        // The cell is made a number edit before its decimals, range and text are set, as those
        // belong to the edit.
        m_pCureGrid->MakeCellANumberEdit(kCureRow, column, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                         GX_NUMBER_DOUBLE);
        m_pCureGrid->SetNumberEditDecimalPlaces(kCureRow, column, static_cast<WORD>(formatter.GetTemperatureDecimals()));
        m_pCureGrid->SetNumberEditRange(kCureRow, column, lowest, highest);
        m_pCureGrid->SetValueRange(CGXRange(kCureRow, column), CString(formatter.FormatDegreesC(celsius).c_str()));
    };
    auto time = [&](int column, __int64 ms, long long fromShortest) {
        m_pCureGrid->MakeCellATime(kCureRow, column, 1, timeType);
        m_pCureGrid->SetCellValue(kCureRow, column, static_cast<long long>(ms), 0LL, 0LL);
        // The min keeps the lower bound from passing the upper one when the product's longest time
        // is very short.
        m_pCureGrid->SetTimeEditRange(kCureRow, column, std::min(shortest + fromShortest, longest), longest);
    };
    temperature(1, c.t3);
    // The extra 2000 and 1000 ms leave room below for the shorter times. With a shortest time of
    // 0, point 3 takes at least 2 s, so pushing the others down by a second each still ends at 0
    // or above.
    time(2, c.m3, 2000);
    temperature(4, c.t2);
    time(5, c.m2, 1000);
    temperature(7, c.t1);
    time(8, c.m1, 0);
    temperature(10, c.lower);
    temperature(11, c.upper);
    m_bFilling = 0;
}

// Reads the whole row back into the parameters. A cell that cannot be read takes the value from a
// default schedule, not the value it had before.
void COvenToleranceCurveWizardEdit::ReadCureSchedule()
{
    using namespace tolerance_curve_wizards_local;
    if (m_pParameters == nullptr || m_pCureGrid == nullptr)
        return;
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    const CCureSchedule defaults;
    // Begins with a copy of the current schedule so that anything the row does not show is kept.
    // It has to be a copy, because the stored schedules are removed before this one is added.
    CCureSchedule schedule = m_pParameters->GetCureScheduleCount() > 0 ? *m_pParameters->GetCureSchedule(0) : defaults;
    auto temperature = [&](int column, const CDegreesC& fallback) {
        double celsius = fallback.GetCelsius();
        const CString text = m_pCureGrid->GetValueRowCol(kCureRow, column);
        // The false asks for an actual temperature rather than a difference. The fallback is set
        // again on failure in case the parse changed the variable.
        if (!formatter.ParseTemperature(text.GetString(), celsius, false))
            celsius = fallback.GetCelsius();
        return CDegreesC(celsius, kUnitCelsius);
    };
    auto time = [&](int column, const CMilliseconds& fallback) {
        long long ms = 0;
        if (!m_pCureGrid->GetCellTimeValue(kCureRow, column, ms))
            ms = fallback.GetMilliseconds();
        return CMilliseconds(ms);
    };
    schedule.SetTemperature3(temperature(1, defaults.GetTemperature3()));
    schedule.SetTime3(time(2, defaults.GetTime3()));
    schedule.SetTemperature2(temperature(4, defaults.GetTemperature2()));
    schedule.SetTime2(time(5, defaults.GetTime2()));
    schedule.SetTemperature1(temperature(7, defaults.GetTemperature1()));
    schedule.SetTime1(time(8, defaults.GetTime1()));
    schedule.SetLowerTemperatureLimit(temperature(10, defaults.GetLowerTemperatureLimit()));
    schedule.SetUpperTemperatureLimit(temperature(11, defaults.GetUpperTemperatureLimit()));
    // Removing and adding leaves a single schedule at index 0, where the other methods of this
    // page look for it.
    m_pParameters->RemoveAllCureSchedules();
    m_pParameters->AddCureSchedule(schedule);
}

void COvenToleranceCurveWizardEdit::OnCureScheduleChanged(int row, int column)
{
    // Changes in the heading rows are of no interest; only the value row describes the schedule.
    if (row != tolerance_curve_wizards_local::kCureRow || m_pParameters == nullptr)
        return;
    // The order matters: the typed cells are stored, the schedule is put in order around the
    // changed column, the row is refilled to show neighbours that moved, and the grid and chart
    // are refreshed last.
    ReadCureSchedule();
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    const double step =
        formatter != nullptr && formatter->GetTemperatureUnit() == 1 ? tolerance_curve_wizards_local::kFahrenheitStep : 1.0;
    ApplyCureScheduleChange(*m_pParameters->GetCureSchedule(0), column, step);
    FillCureScheduleRow();
    OnCurveChanged();
}

void COvenToleranceCurveWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    CToleranceCurveWizardEdit::OnActivatePage(show, forward);
    // Leaving in either direction stores the cure row through DoDataExchange.
    if (!show) {
        UpdateData(TRUE);
        return;
    }
    // The curve is prepared when the page is reached going forward. Coming back from a later page
    // keeps the curve and any changes made to it.
    if (forward && PrepareCurve()) {
        if (auto* grid = dynamic_cast<COvenToleranceCurveGrid*>(m_pGrid))
            grid->SetTwoBands(m_pCurveWizard->GetBandCount() > 1);
        ShowCurve();
    }
    // Filled after PrepareCurve because BuildToleranceCurve can load another cure schedule into
    // the shared parameters.
    FillCureScheduleRow();
}

void COvenToleranceCurveWizardEdit::OnCurveChanged()
{
    if (m_pGrid != nullptr)
        m_pGrid->RefreshValues();
    RefreshCurveElement();
}

void COvenToleranceCurveWizardEdit::DoDataExchange(CDataExchange* pDX)
{
    CToleranceCurveWizardEdit::DoDataExchange(pDX);
    // Loading needs nothing here, as FillCureScheduleRow does the display side.
    if (!pDX->m_bSaveAndValidate)
        return;
    // A cure cell still being typed is stored as if it had been left.
    if (m_pCureGrid != nullptr)
        DDV_Grid(pDX, m_pCureGrid);
    ReadCureSchedule();
}

// ---------------------------------------------------------------------------
// Food edit page

CFoodToleranceCurveWizardEdit::CFoodToleranceCurveWizardEdit(CToleranceCurveWizard* wizard,
                                                             CF0AnalysisParameters* parameters)
    : CToleranceCurveWizardEdit(IDD, wizard), m_pParameters(parameters)
{
    m_nHelpId = IDD;
    auto* grid = new CFoodToleranceCurveGrid;
    grid->SetF0Parameters(parameters);
    CreateCurveControls("FoodToleranceCurveWizardEditGraph", grid, "ToleranceCurveWizardEditAxes");
    // The grid layout comes from CreateCurveControls, so this has to follow that call.
    auto* layout = qobject_cast<QGridLayout*>(this->layout());
    auto* title = new QLabel;
    layout->addWidget(AddControl(title, IDC_LETHALITY_TITLE), 3, 0, 1, 3);
    const int edits[3] = {IDC_REFERENCE, IDC_Z_VALUE, IDC_LETHALITY_TIME};
    for (int k = 0; k < 3; ++k) {
        auto* edit = new QLineEdit;
        layout->addWidget(AddControl(edit, edits[k]), 4, k);
        const int id = edits[k];
        // textEdited reports typing but not text set by the program, so loading the fields does
        // not come back here as an edit. The id is captured by value since it belongs to one pass
        // of the loop.
        connect(edit, &QLineEdit::textEdited, this, [this, id] { OnFieldEdited(id); });
    }
}

BOOL CFoodToleranceCurveWizardEdit::OnInitDialog()
{
    CToleranceCurveWizardEdit::OnInitDialog();
    const CGlobalOptions* options = m_pCurveWizard ? m_pCurveWizard->GetGlobalOptions() : nullptr;
    // The options decide whether the page speaks of Pu or F0. The choice affects texts alone; the
    // calculation uses the same parameters. Without options the F0 texts are used.
    const bool pu = options != nullptr && options->GetShowPuForFo();
    const UINT* texts = pu ? tolerance_curve_wizards_local::kShowPuStrings : tolerance_curve_wizards_local::kShowF0Strings;
    m_strAnalysisName = LoadWizardString(texts[0]);
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    // The header format takes the name of the displayed time unit and is passed to the grid, which
    // shows it over the calculated values.
    m_strF0Header = FillWizardFormat(LoadWizardString(texts[1]),
                                     {CString(formatter.GetTimeUnitName(false, 0, true).c_str())});
    if (auto* grid = dynamic_cast<CFoodToleranceCurveGrid*>(m_pGrid))
        grid->SetF0Header(m_strF0Header);
    SetDlgItemText(IDC_LETHALITY_TITLE, LoadWizardString(texts[2]));
    GetDlgItem(IDC_REFERENCE)->setFocus(Qt::OtherFocusReason);
    // FALSE tells the dialog code that the focus has been set here; TRUE would let it move the
    // focus to the first control.
    return FALSE;
}

void CFoodToleranceCurveWizardEdit::UpdateF0()
{
    if (auto* grid = dynamic_cast<CFoodToleranceCurveGrid*>(m_pGrid)) {
        // The number of bands is set before the calculation so that the grid works with the bands
        // the curve has now.
        grid->SetTwoBands(m_pCurveWizard && m_pCurveWizard->GetBandCount() > 1);
        grid->UpdateF0();
    }
}

void CFoodToleranceCurveWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    CToleranceCurveWizardEdit::OnActivatePage(show, forward);
    if (show && forward) {
        // Without a curve there is nothing to show, and the fields are not loaded either.
        if (!PrepareCurve())
            return;
        if (auto* grid = dynamic_cast<CFoodToleranceCurveGrid*>(m_pGrid))
            grid->SetTwoBands(m_pCurveWizard->GetBandCount() > 1);
        ShowCurve();
    }
    // Fields are loaded on entry and stored with range checks when going forward. Going back skips
    // the checks, so a half-typed value does not hold the user on the page; values in range were
    // already stored by OnFieldEdited.
    if (show)
        UpdateData(FALSE);
    else if (forward)
        UpdateData(TRUE);
}

void CFoodToleranceCurveWizardEdit::OnCurveChanged()
{
    UpdateF0();
    RefreshCurveElement();
}

// Recalculates while the user types. Text that cannot be read or lies outside the range is ignored
// without a message, since it may be half typed; DoDataExchange makes the real check when the page
// is left forward.
void CFoodToleranceCurveWizardEdit::OnFieldEdited(int id)
{
    if (m_pParameters == nullptr || m_pParameters->GetLethalityParametersCount() == 0)
        return;
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    const std::string text = GetDlgItemText(id).GetString();
    if (id == IDC_LETHALITY_TIME) {
        std::int64_t ms = 0;
        if (!formatter.ParseTimeText(text, ms, true, 0) || ms < kShortestLethality || ms > kLongestLethality)
            return;
        m_pParameters->SetDValue(0, CMilliseconds(ms));
    } else {
        // The z value is a temperature difference, so its conversion must leave out the 32 degree
        // offset: 18 degrees F is a difference of 10 degrees C, but as a temperature it is about
        // -7.8 degrees C.
        const bool difference = id == IDC_Z_VALUE;
        double celsius = 0.0;
        if (!formatter.ParseTemperature(text, celsius, difference))
            return;
        // The ranges are held in degrees Celsius, which is why the text is parsed before it is
        // compared.
        const double low = difference ? kLowestZ : kLowestReference;
        const double high = difference ? kHighestZ : kHighestReference;
        if (celsius < low || celsius > high)
            return;
        if (difference)
            m_pParameters->SetZValue(0, CDegreesC(celsius, kUnitCelsius));
        else
            m_pParameters->SetReferenceTemperature(0, CDegreesC(celsius, kUnitCelsius));
    }
    UpdateF0();
}

void CFoodToleranceCurveWizardEdit::DoDataExchange(CDataExchange* pDX)
{
    CToleranceCurveWizardEdit::DoDataExchange(pDX);
    // The fields show lethality entry 0, so there must be at least one.
    if (m_pParameters == nullptr || m_pParameters->GetLethalityParametersCount() == 0)
        return;
    CDegreesC reference = m_pParameters->GetReferenceTemperature(0);
    CDegreesC z = m_pParameters->GetZValue(0);
    CMilliseconds lethality = m_pParameters->GetDValue(0);
    // The last argument is true for a temperature and false for a difference, the reverse of the
    // flag that ParseTemperature takes. Swapping them would shift Fahrenheit values by 32 degrees.
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, reference, true);
    CUnitsExchange::DDX_Temperature(pDX, IDC_Z_VALUE, z, false);
    CUnitsExchange::DDX_Time(pDX, IDC_LETHALITY_TIME, lethality);
    // The range checks and the storing below apply when the page is saved, not when the fields are
    // loaded.
    if (!pDX->m_bSaveAndValidate)
        return;
    CUnitsExchange::DDV_Temperature(pDX, reference.GetCelsius(), CDegreesC(kLowestReference, kUnitCelsius),
                                    CDegreesC(kHighestReference, kUnitCelsius), true);
    CUnitsExchange::DDV_Temperature(pDX, z.GetCelsius(), CDegreesC(kLowestZ, kUnitCelsius), CDegreesC(kHighestZ, kUnitCelsius), false);
    CUnitsExchange::DDV_Time(pDX, lethality.GetMilliseconds(), CMilliseconds(kShortestLethality),
                             CMilliseconds(kLongestLethality));
    // The values are held in locals until the three range checks have been made, so the parameters
    // are not changed piece by piece in between.
    m_pParameters->SetReferenceTemperature(0, reference);
    m_pParameters->SetZValue(0, z);
    m_pParameters->SetDValue(0, lethality);
}

// ---------------------------------------------------------------------------
// Kiln pages

CKilnIdealCurveWizardSelectVekfileUsage::CKilnIdealCurveWizardSelectVekfileUsage(CKilnIdealCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pKilnWizard(wizard)
{
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(1257);
    auto* layout = new QGridLayout(this);
    auto* fromOven = new QRadioButton(QStringLiteral("From the oven's zone settings"));
    layout->addWidget(AddControl(fromOven, IDC_FROM_OVEN), 0, 0);
    auto* fromProbe = new QRadioButton(QStringLiteral("From one probe"));
    layout->addWidget(AddControl(fromProbe, IDC_FROM_PROBE), 1, 0);
    layout->addWidget(AddControl(new CProbeColourComboBox, IDC_PROBE_COMBO), 1, 1);
    // The run previewed below the choices, without a legend.
    m_pPreview = new CSimpleGraphView;
    m_pPreview->setMinimumSize(320, 160);
    m_pPreview->SetPanelMargins(4, 7, 4, 9);
    m_pPreview->SetLegendVisible(FALSE);
    m_pPreview->Create(this, IDC_PREVIEW);
    layout->addWidget(AddControl(m_pPreview, IDC_PREVIEW), 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    // clicked comes from the user and not from CheckDlgButton, so OnActivatePage has to call
    // OnSourceRadio itself after it sets the buttons.
    connect(fromOven, &QRadioButton::clicked, this, [this] { OnSourceRadio(); });
    connect(fromProbe, &QRadioButton::clicked, this, [this] { OnSourceRadio(); });
}

void CKilnIdealCurveWizardSelectVekfileUsage::OnActivatePage(BOOL show, BOOL forward)
{
    CVekfile* run = m_pKilnWizard ? m_pKilnWizard->GetRunFile() : nullptr;
    // Nothing is reset when the user comes back to this page, so the choices made there stay. A
    // run without a process file leaves the page as it is.
    if (!show || !forward || run == nullptr || run->GetProcessFile() == nullptr)
        return;
    EnableDlgItem(IDC_FROM_OVEN, TRUE);
    EnableDlgItem(IDC_FROM_PROBE, TRUE);
    const COven* oven = run->GetOven();
    // Zone settings describe a temperature profile only with two or more zones. With fewer, or
    // with oven type code 1, the oven choice is disabled and the probe choice selected.
    const bool noOvenChoice = run->CountOvenZones(0) < 2 || (oven != nullptr && oven->GetOvenTypeCode() == 1);
    if (noOvenChoice) {
        EnableDlgItem(IDC_FROM_OVEN, FALSE);
        CheckDlgButton(IDC_FROM_OVEN, 0);
        CheckDlgButton(IDC_FROM_PROBE, 1);
    } else {
        const bool fromOven = m_pKilnWizard->GetFromOvenSettings() != 0;
        CheckDlgButton(IDC_FROM_OVEN, fromOven);
        CheckDlgButton(IDC_FROM_PROBE, !fromOven);
    }
    m_pPreview->SetVekfile(run);
    curve_wizard_page_parts::FillRunProbeCombo(GetDlgItemAs<CProbeColourComboBox>(IDC_PROBE_COMBO),
                                               m_pKilnWizard->GetGlobalOptions(), run,
                                               m_pKilnWizard->GetSelectedProbe());
    // Brings the probe list in line with the button just checked: it is enabled only for the probe
    // choice.
    OnSourceRadio();
}

void CKilnIdealCurveWizardSelectVekfileUsage::OnSourceRadio()
{
    EnableDlgItem(IDC_PROBE_COMBO, IsDlgButtonChecked(IDC_FROM_PROBE) ? TRUE : FALSE);
}

void CKilnIdealCurveWizardSelectVekfileUsage::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pKilnWizard == nullptr)
        return;
    auto* combo = GetDlgItemAs<QComboBox>(IDC_PROBE_COMBO);
    // The item's data holds the probe number, which need not equal the position in the list. With
    // nothing selected the index is -1 and the wizard keeps its earlier probe.
    if (combo->currentIndex() >= 0)
        m_pKilnWizard->SetSelectedProbe(combo->currentData().toInt());
    m_pKilnWizard->SetFromOvenSettings(IsDlgButtonChecked(IDC_FROM_PROBE) ? 0 : 1);
}

CKilnIdealCurveWizardSelectBandError::CKilnIdealCurveWizardSelectBandError(CToleranceCurveWizard* wizard)
    : CToleranceCurveWizardSelectBandError(wizard)
{
    m_nHelpId = IDD_KILN;
    auto* none = new QRadioButton(QStringLiteral("No band"));
    // Adds a third choice beside those of the base page and sends it to the same handler, which is
    // why this class needs no click handling of its own.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(AddControl(none, IDC_NO_BAND), 0, 2);
    connect(none, &QRadioButton::clicked, this, [this] { OnBandCountRadio(); });
}

void CKilnIdealCurveWizardSelectBandError::OnActivatePage(BOOL show, BOOL forward)
{
    // The base class goes first, and the three buttons are set afterwards so that the no-band
    // state is also shown correctly.
    CToleranceCurveWizardSelectBandError::OnActivatePage(show, forward);
    if (!show || m_pBandWizard == nullptr)
        return;
    const int count = m_pBandWizard->GetBandCount();
    // Any count other than 1 or 2 shows as no band, matching how
    // CKilnIdealCurveWizard::BuildToleranceCurve reads the count.
    CheckDlgButton(IDC_NO_BAND, count != 1 && count != 2);
    CheckDlgButton(IDC_ONE_BAND, count == 1);
    CheckDlgButton(IDC_TWO_BANDS, count == 2);
}

CKilnIdealCurveWizardEdit::CKilnIdealCurveWizardEdit(CKilnIdealCurveWizard* wizard, CQIAnalysisParameters* parameters)
    : CToleranceCurveWizardEdit(IDD, wizard), m_pParameters(parameters)
{
    m_nHelpId = IDD;
    m_nFitButtonId = IDC_REFRESH;
    // No grid is passed, as this page edits the curve in the chart alone.
    CreateCurveControls("KilnIdealWizardEditGraph", nullptr, "KilnIdealWizardEditAxes");
    auto* layout = qobject_cast<QGridLayout*>(this->layout());
    auto* upper = new QLineEdit;
    auto* lower = new QLineEdit;
    // Each offset with its unit, and what the band is about beside them.
    for (auto [edit, unit, column] : {std::tuple{upper, IDC_QI_UPPER_UNIT, 0}, std::tuple{lower, IDC_QI_LOWER_UNIT, 1}}) {
        auto* field = new QHBoxLayout;
        field->addWidget(AddControl(edit, edit == upper ? IDC_QI_UPPER : IDC_QI_LOWER), 1);
        field->addWidget(AddControl(new QLabel, unit));
        layout->addLayout(field, 3, column);
    }
    layout->addWidget(AddControl(new QLabel, IDC_QI_NOTE), 3, 2);
    layout->addWidget(AddControl(new QLabel, IDC_QI_UPPER_TEXT), 4, 0);
    layout->addWidget(AddControl(new QLabel, IDC_QI_LOWER_TEXT), 4, 1);
    m_pResults = new CGXGrid;
    m_pResults->Initialize();
    // Row 0 holds the headings and row 1 the results: the heating index in column 1, the cooling
    // index in column 2. UpdateQIResults writes to these cells.
    m_pResults->SetRowCount(1);
    m_pResults->SetColCount(2);
    m_pResults->SetValueRange(CGXRange(0, 1), LoadWizardString(33838));
    m_pResults->SetValueRange(CGXRange(0, 2), LoadWizardString(33840));
    m_pResults->SetReadOnly(TRUE);
    layout->addWidget(AddControl(m_pResults, IDC_QI_RESULTS), 5, 0, 1, 3);
    layout->addWidget(AddControl(new QLabel, IDC_MOUSE_TIME), 6, 0);
    layout->addWidget(AddControl(new QLabel, IDC_MOUSE_TEMPERATURE), 6, 1);
    // textChanged also reports text set by the program, unlike textEdited on the food page. That
    // is why the handlers test m_bExchanging.
    connect(upper, &QLineEdit::textChanged, this, [this] { OnUpperOffsetEdited(); });
    connect(lower, &QLineEdit::textChanged, this, [this] { OnLowerOffsetEdited(); });
    if (m_pChart != nullptr)
        m_pChart->SetOnMouseMove([this](const SChartMouseEvent& event) {
            ShowMousePosition(event.x, event.y);
            return 0;
        });
}

void CKilnIdealCurveWizardEdit::ShowMousePosition(long x, long y)
{
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (m_pChart == nullptr || formatter == nullptr)
        return;
    // The chart shows temperatures in the display unit already.
    const double time = m_pChart->GetAxis(atBottom).CalcPosPoint(x);
    const double temperature = m_pChart->GetAxis(atLeft).CalcPosPoint(y);
    // Left of the time axis the position turns negative, and it is shown as 0: -250 ms becomes 0.
    SetDlgItemText(IDC_MOUSE_TIME, CString(formatter->FormatTime(static_cast<std::int64_t>(std::max(0.0, time))).c_str()));
    SetDlgItemText(IDC_MOUSE_TEMPERATURE,
                   CString((formatter->FormatValue(temperature, 1) + " " + formatter->GetTemperatureUnitText()).c_str()));
}

void CKilnIdealCurveWizardEdit::OnCurveChanged()
{
    // The chart is redrawn first, then the indexes are recalculated, because they depend on the
    // shape of the curve as well as on the offsets.
    RefreshCurveElement();
    UpdateQIResults();
}

void CKilnIdealCurveWizardEdit::OnUpperOffsetEdited()
{
    if (m_bExchanging)
        return;
    // The band is symmetric unless the lower offset is typed afterwards.
    m_bExchanging = 1;
    // Setting the lower field raises its textChanged signal. The flag keeps that from storing the
    // values too early; the explicit call below stores both offsets once.
    SetDlgItemText(IDC_QI_LOWER, GetDlgItemText(IDC_QI_UPPER));
    m_bExchanging = 0;
    OnLowerOffsetEdited();
}

void CKilnIdealCurveWizardEdit::OnLowerOffsetEdited()
{
    if (m_bExchanging)
        return;
    // Runs DoDataExchange in the saving direction, which stores both offsets and updates the limit
    // texts and the results.
    UpdateData(TRUE);
}

void CKilnIdealCurveWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    CToleranceCurveWizardEdit::OnActivatePage(show, forward);
    if (show && forward && PrepareCurve())
        ShowCurve();
    if (show) {
        // Clears the position left from an earlier visit until the mouse moves over the chart
        // again.
        SetDlgItemText(IDC_MOUSE_TIME, CString());
        SetDlgItemText(IDC_MOUSE_TEMPERATURE, CString());
        if (const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr) {
            const std::string unit = formatter->GetTemperatureUnitText();
            for (int id : {IDC_QI_UPPER_UNIT, IDC_QI_LOWER_UNIT})
                SetDlgItemText(id, CString(unit.c_str()));
            // The inversion temperature is a Celsius constant, formatted in the displayed unit for
            // the note.
            const std::string inversion = formatter->FormatTemperature(CQIAnalysisParameters::kInversionTemperature);
            SetDlgItemText(IDC_QI_NOTE, CString(FormatMessageText(LoadStringText(tolerance_curve_wizards_local::kKilnInversionNote), {inversion, unit}).c_str()));
        }
        m_bExchanging = 1;
        // Loading the fields raises textChanged. Without the flag, the first field written would
        // start a save in the middle of the load.
        UpdateData(FALSE);
        m_bExchanging = 0;
    }
}

void CKilnIdealCurveWizardEdit::DoDataExchange(CDataExchange* pDX)
{
    CToleranceCurveWizardEdit::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    // Both offsets are distances from the inversion temperature, exchanged as differences (false),
    // not as temperatures.
    CDegreesC upper = m_pParameters->GetHighTemperature();
    CDegreesC lower = m_pParameters->GetLowTemperature();
    CUnitsExchange::DDX_Temperature(pDX, IDC_QI_UPPER, upper, false);
    CUnitsExchange::DDX_Temperature(pDX, IDC_QI_LOWER, lower, false);
    if (pDX->m_bSaveAndValidate) {
        m_pParameters->SetHighTemperature(upper);
        m_pParameters->SetLowTemperature(lower);
    }
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    const double inversion = CQIAnalysisParameters::kInversionTemperature;
    // The upper offset is added and the lower one subtracted, so both are entered as positive
    // numbers: 10 and 5 give a band from 5 degrees below the inversion to 10 above. The texts are
    // updated on loading and on saving.
    SetDlgItemText(IDC_QI_UPPER_TEXT, CString(formatter.FormatDegreesC(inversion + upper.GetCelsius()).c_str()));
    SetDlgItemText(IDC_QI_LOWER_TEXT, CString(formatter.FormatDegreesC(inversion - lower.GetCelsius()).c_str()));
    UpdateQIResults();
}

void CKilnIdealCurveWizardEdit::UpdateQIResults()
{
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr || m_pParameters == nullptr || m_pResults == nullptr)
        return;
    CQIAnalysis analysis;
    // The analysis gets its own copy of the parameters, so a calculation cannot change the values
    // being edited.
    analysis.SetParameters(new CQIAnalysisParameters(*m_pParameters));
    // The curve takes the place of a measured run, so the indexes are those of the ideal curve.
    analysis.SetVekfile(curve);
    const bool calculated = analysis.CanCalculate() && analysis.Calculate();
    const auto* results = dynamic_cast<const CQIAnalysisResults*>(analysis.GetResults());
    // Stays null if the calculation was not possible or failed, so an entry is read only after a
    // successful one.
    const CQIResult* result = calculated && results != nullptr ? results->GetTableEntry(0, 0) : nullptr;
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    const bool valid = result != nullptr && result->IsValid();
    // An invalid result empties the cells; otherwise the numbers of the previous curve would
    // remain and look current.
    m_pResults->SetValueRange(CGXRange(1, 1), valid ? CString(formatter.FormatValue(result->GetHeatingIndex()).c_str())
                                                    : CString());
    m_pResults->SetValueRange(CGXRange(1, 2), valid ? CString(formatter.FormatValue(result->GetCoolingIndex()).c_str())
                                                    : CString());
    // Detaches the curve before the local analysis object is destroyed, since the wizard goes on
    // owning it. The result pointers above are not used after this.
    analysis.SetVekfile(nullptr);
}
