/*
 * Turns a source run, or a duration, a peak and a segment count, into one temperature profile held
 * as a tolerance curve, and wires up the wizard around it. The pages store their choices in the
 * wizard; BuildToleranceCurve reads them and replaces the wizard's curve with a new one. A curve
 * handed in for editing skips the pages that choose a source, so page numbers differ between the
 * two modes, and CreatePages and DefineSequence branch on the same test. The free function at the
 * end runs the dialog on a copy of the caller's curve.
 */
#include "kalvix/prediction/ui/pat_wizard.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/model/curves/profile_curve_edits.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/prediction/ui/pat_edit_page.h"
#include "kalvix/prediction/ui/pat_results_page.h"
#include "kalvix/prediction/ui/pat_wizard_pages.h"
#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"

#include <algorithm>
#include <memory>
#include <new>

namespace pat_wizard_local {
constexpr UINT kPatCaptionPrefix = 1732;
constexpr int kPatDefaultPicture = 1583;

// The usable temperature probes of the run: present, on, measuring
// temperature.
std::vector<int> PatUsableProbes(const CVekfile& run)
{
    // The result holds probe indexes in ascending order and is empty when no probe passes; an
    // index without a probe result is passed over.
    std::vector<int> usable;
    const int count = run.GetProbeCount();
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe != nullptr && probe->IsEnabled() && probe->GetMeasurementType() == 0)
            usable.push_back(i);
    }
    return usable;
}

// The profile of the run: its only usable probe or the mean of them all.
std::unique_ptr<CToleranceCurve> PatCurveFromRun(const CVekfile& source, int pointCount)
{
    // The mean probe, and if needed a process file and product, are added to this copy, so the
    // source run stays as it was.
    std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(source));
    if (!copy)
        return nullptr;
    const std::vector<int> usable = PatUsableProbes(*copy);
    if (usable.empty())
        return nullptr;
    // With one usable probe this is the trace to use; with two or more it is replaced by the mean
    // below.
    const CProbeResult* trace = copy->GetProbeResult(usable.back());
    if (usable.size() >= 2) {
        CVirtualProbeCalculationParameters included;
        included.m_nKind = CVirtualProbeCalculationParameters::kindMean;
        const int count = copy->GetProbeCount();
        // The entries follow the run's probe order, with 0 for a probe left out: of four probes
        // with 0 and 2 usable, the entries are 1, 0, 1, 0.
        for (int i = 0; i < count; ++i)
            included.AddProbeEntry(std::find(usable.begin(), usable.end(), i) != usable.end() ? 1 : 0);
        // The mean probe is made for a run with a product; a run without
        // one (an imported run) gets a plain one for the copy.
        if (copy->GetProcessFile() == nullptr) {
            copy->SetProcessFile(new CProcessFile);
            copy->SetProcessFileOwned(true);
        }
        if (copy->GetProcessFile()->GetProduct() == nullptr)
            copy->GetProcessFile()->SetProduct(new CProduct);
        // The new probe is looked for at the old count: with four probes before, index 4. If the
        // count has not grown, or that probe is not a mean, no curve is made.
        const int before = copy->GetProbeCount();
        copy->AddMeanProbe(&included);
        const CProbeResult* mean = copy->GetProbeCount() > before ? copy->GetProbeResult(before) : nullptr;
        if (mean == nullptr || !mean->IsMean())
            return nullptr;
        trace = mean;
    }
    // The trace belongs to the copied run, which is freed on return, so the curve is constructed
    // while the copy still exists.
    const CDegreesC none(0.0, kUnitCelsius);
    auto curve = std::make_unique<CToleranceCurve>(trace, pointCount, none, none, none, none, nullptr);
    return curve;
}
} // namespace pat_wizard_local

CProfileAdjustedTemperatureWizard::CProfileAdjustedTemperatureWizard(CCmdTarget* document, CToleranceCurve* curve,
                                                                     QWidget* parent)
    : CToleranceCurveWizard(document, curve, parent), m_peak(kDefaultPeak, kUnitCelsius)
{
    // Points are the ends of segments, so 10 segments need 11 points. The default duration of
    // 3600000 ms is one hour.
    m_nPointCount = kDefaultSegments + 1;
    m_duration = CMilliseconds(kDefaultProfileDuration);
    SetTitlePrefix(LoadWizardString(pat_wizard_local::kPatCaptionPrefix));
}

// The page numbers used in DefineSequence follow the order of these calls, so a page added or
// moved here needs its links changed there.
int CProfileAdjustedTemperatureWizard::CreatePages()
{
    if (!IsEditingExistingCurve()) {
        AddPage(new CProfileAdjustedTemperatureWizardSelectCreationMethod(this),
                CProfileAdjustedTemperatureWizardSelectCreationMethod::IDD);
        auto* profile = new CToleranceCurveWizardSelectProfile(this);
        profile->SetHideHelp(1);
        AddPage(profile, CToleranceCurveWizardSelectProfile::IDD);
        AddPage(new CProfileAdjustedTemperatureWizardDisplayResults(this),
                CProfileAdjustedTemperatureWizardDisplayResults::IDD);
    }
    AddPage(new CProfileAdjustedTemperatureWizardEdit(this), CProfileAdjustedTemperatureWizardEdit::IDD_PAT);
    AddPage(new CProfileAdjustedTemperatureWizardSave(this), CProfileAdjustedTemperatureWizardSave::IDD);
    return 1;
}

int CProfileAdjustedTemperatureWizard::DefineSequence()
{
    // The base sequence comes first, so that the picture and links set after it are the ones that
    // stand.
    CToleranceCurveWizard::DefineSequence();
    SetDefaultPicture(GetIndustryResourceId(pat_wizard_local::kPatDefaultPicture, kIndustryResourcePicture));
    if (IsEditingExistingCurve()) {
        SetNextPage(1, 2);
        SetNextPage(2, -1);
        return 1;
    }
    // The method page's GetNextChoice picks the target: 0 goes to the run on page 2, 1 straight to
    // the edit page 4, past the run and its results.
    SetNextPages2(1, 2, 4);
    SetNextPage(2, 3);
    SetNextPage(3, 4);
    SetNextPage(4, 5);
    SetNextPage(5, -1);
    return 1;
}

int CProfileAdjustedTemperatureWizard::BuildToleranceCurve()
{
    using namespace pat_wizard_local;
    // The old curve goes before anything can fail, so a return of 0 leaves the wizard with no
    // curve rather than one made from earlier choices.
    DeleteToleranceCurve();
    const CDegreesC none(0.0, kUnitCelsius);
    SetUpperInnerWidth(none);
    SetLowerInnerWidth(none);
    SetUpperOuterWidth(none);
    SetLowerOuterWidth(none);
    std::unique_ptr<CToleranceCurve> curve;
    if (GetCreationMethod() == kFromRun) {
        const CVekfile* run = GetRunFile();
        if (run == nullptr)
            return 0;
        // The segment count applies to a run as well as to the bell: 20 segments give 21 points
        // along the probe's trace.
        SetPointCount(m_nSegments + 1);
        curve = PatCurveFromRun(*run, GetPointCount());
    } else {
        SetPointCount(m_nSegments + 1);
        curve = MakeBellProfileCurve(m_nSegments, GetDuration().GetMilliseconds(), m_peak.GetCelsius());
    }
    if (!curve || curve->GetIdealTrace() == nullptr || curve->GetIdealTrace()->GetSampleCount() == 0 ||
        !curve->GetBuildStatus())
        return 0;
    // Each point its own segment, so that every point moves by itself.
    CopyIdealToProfileTraces(*curve);
    curve->SetOvenStartOffset(CMilliseconds(0));
    curve->UpdateFullZoom();
    curve->SetBandCount(GetBandCount());
    // Ownership passes to the wizard here; up to this point a failed check frees the new curve
    // through the unique_ptr.
    SetToleranceCurve(curve.release());
    return 1;
}

int RunProfileAdjustedTemperatureWizard(const CToleranceCurve* curve, CVekfile* run, QWidget* parent)
{
    CToleranceCurve* copy = nullptr;
    if (curve != nullptr) {
        // The wizard owns the curve it is given, so it gets a copy and the caller's curve is not
        // edited. The caller gets back the dialog result alone.
        copy = new (std::nothrow) CToleranceCurve(*curve);
        if (copy == nullptr)
            return IDCANCEL;
        copy->SetFilename(curve->GetFilename());
    }
    CProfileAdjustedTemperatureWizard wizard(nullptr, copy, parent);
    if (run != nullptr)
        wizard.SetPresetRunFile(run);
    return static_cast<int>(wizard.DoModal());
}
