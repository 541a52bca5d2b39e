/*
 * Holds the state and shared steps of a wizard that creates or edits a tolerance curve, plus
 * helpers that choose where the curve is saved and build the wizard. The base wizard adds no pages
 * of its own. The curve, a run marked as owned and an imported curve belong to the wizard and die
 * with it. An import is parsed, checked for range and band order, and kept only if it passes. Both
 * creation functions end at one registered factory and fall back to the base class when none is
 * set.
 */
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/ui/qt_convert.h"
#include "kalvix/dialogs/ui/file_prompts.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/import/csv_import.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/message_box.h"

#include <QFileInfo>

#include <algorithm>
#include <string>

#include <memory>
#include <new>

namespace tolerance_curve_wizard_base {
constexpr UINT kToleranceWizardTemplate = 309;
constexpr int kToleranceWizardPageRoom = 20;
constexpr UINT kToleranceWizardCaption = 1261;
constexpr int kToleranceWizardPicture = 1583;
constexpr UINT kImportRefusedFormat = 2561;
constexpr UINT kImportBandsOutOfOrder = 1368;
constexpr UINT kImportBadSampleFormat = 1393;
constexpr double kCelsiusFloor = -273.0;
constexpr double kCelsiusCeiling = 2000.0;
// The Fahrenheit limits are the Celsius ones converted, so the two pairs must change together:
// -273 * 1.8 + 32 = -459.4 and 2000 * 1.8 + 32 = 3632.
constexpr double kFahrenheitFloor = -459.4;
constexpr double kFahrenheitCeiling = 3632.0;

ToleranceCurveWizardFactory& RegisteredFactory()
{
    // A function-local static is built on the first call, so a factory can be registered even
    // while other static objects are still being initialised.
    static ToleranceCurveWizardFactory factory;
    return factory;
}
} // namespace tolerance_curve_wizard_base

// Passing a curve starts an edit, and passing null starts a new curve. The starting widths are 10
// degrees for the inner bands and 20 for the outer ones, so the outer bands enclose the inner ones
// from the beginning.
CToleranceCurveWizard::CToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent)
    : CWizard(tolerance_curve_wizard_base::kToleranceWizardTemplate, parent,
              tolerance_curve_wizard_base::kToleranceWizardPageRoom, -1),
      m_pDocument(document), m_pCurve(curve), m_upperInner(10.0, kUnitCelsius), m_lowerInner(10.0, kUnitCelsius),
      m_upperOuter(20.0, kUnitCelsius), m_lowerOuter(20.0, kUnitCelsius), m_duration(kDefaultDuration), m_liquidus(183.0, kUnitCelsius)
{
    if (curve != nullptr) {
        // This changes the caller's curve object at once, before any page is shown and whether or
        // not the wizard is finished.
        curve->SetOvenStartOffset(CMilliseconds(0));
        m_bEditing = 1;
    }
    SetTitlePrefix(LoadWizardString(tolerance_curve_wizard_base::kToleranceWizardCaption));
}

CToleranceCurveWizard::~CToleranceCurveWizard()
{
    // Whatever curve is still held here is deleted, so code that wants to keep it must take it out
    // of the wizard first. The run is deleted only when marked as owned; a preset run is left
    // alone.
    delete m_pCurve;
    if (m_bRunFileOwned)
        delete m_pRunFile;
    delete m_pImportedCurve;
}

int CToleranceCurveWizard::CreatePages()
{
    return 1;
}

int CToleranceCurveWizard::DefineSequence()
{
    SetShowSequenceNumber(0);
    SetDefaultPicture(tolerance_curve_wizard_base::kToleranceWizardPicture);
    return 1;
}

void CToleranceCurveWizard::OnFinish()
{
    CWizard::OnFinish();
}

void CToleranceCurveWizard::DeleteToleranceCurve()
{
    // The pointer is kept in a local because the next call clears the member. Detaching before
    // deleting means the wizard never holds a pointer to a dead curve.
    CToleranceCurve* curve = GetToleranceCurve();
    SetToleranceCurve(nullptr);
    delete curve;
}


void CToleranceCurveWizard::SetRunFile(CVekfile* run)
{
    // An owned run is deleted when another replaces it. Passing the run already held keeps it
    // alive but ends the wizard's ownership, since the flag is cleared below.
    if (m_bRunFileOwned && m_pRunFile != nullptr && m_pRunFile != run)
        delete m_pRunFile;
    m_pRunFile = run;
    m_bRunFileOwned = 0;
    m_strRunFilePath.Empty();
}

CVekfile* CToleranceCurveWizard::GetRunFile() const
{
    // The order decides which run wins: one the wizard owns, then the preset run, then the
    // application's current run. The result is null when there are no application services, and
    // may be null otherwise, so callers must test it.
    if (m_bRunFileOwned && m_pRunFile != nullptr)
        return m_pRunFile;
    if (m_pPresetRun != nullptr)
        return m_pPresetRun;
    IAppServices* app = GetAppServices();
    // The document's run is only read by the pages.
    return app != nullptr ? const_cast<CVekfile*>(app->GetCurrentVekfile()) : nullptr;
}

int CToleranceCurveWizard::IsProbeSelected(int probe) const
{
    // The selection is a 32-bit mask with one bit per probe, numbered from 0. Probe 3 is bit value
    // 8. Numbers outside 0 to 31 count as not selected, which also avoids an undefined shift.
    if (probe < 0 || probe >= 32)
        return 0;
    return (m_nProbeMask >> probe) & 1u ? 1 : 0;
}

void CToleranceCurveWizard::SelectProbe(int probe, int on)
{
    if (probe < 0 || probe >= 32)
        return;
    if (on)
        m_nProbeMask |= 1u << probe;
    else
        m_nProbeMask &= ~(1u << probe);
}

CUnitsFormatter* CToleranceCurveWizard::GetUnitsFormatter() const
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}

CGlobalOptions* CToleranceCurveWizard::GetGlobalOptions() const
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}

int CToleranceCurveWizard::ApplyAdditionalParameters(CToleranceCurve* curve)
{
    if (curve == nullptr)
        return 0;
    // Declared outside the block below because record may point into it until the last setter has
    // run. A record already attached to the curve is preferred, and the file is read only when
    // there is none.
    std::unique_ptr<CToleranceCurveAdditionalParameters> loaded;
    const CToleranceCurveAdditionalParameters* record = curve->GetAdditionalParameters();
    if (record == nullptr) {
        loaded.reset(new (std::nothrow) CToleranceCurveAdditionalParameters);
        if (!loaded)
            return 0;
        // A file without the record leaves the defaults.
        LoadToleranceCurveAdditionalParameters(loaded.get(), curve->GetFilename(), 0);
        record = loaded.get();
    }
    SetBandCount(record->m_nBandCount);
    // Only the exact value 1 selects kFromRun; any other value, nonzero ones included, gives
    // kFromBandValues.
    SetCreationMethod(record->m_bFromRun == 1 ? kFromRun : kFromBandValues);
    SetUpperInnerWidth(record->m_tempInnerUpper);
    SetLowerInnerWidth(record->m_tempInnerLower);
    SetUpperOuterWidth(record->m_tempOuterUpper);
    SetLowerOuterWidth(record->m_tempOuterLower);
    SetBandWidthsKnown(record->m_bHasOffsets);
    SetUseSeveralProbes(record->m_bUseProbeStatistics);
    return 0;
}

// Returns 1 when the five traces are usable. On refusal, firstBadSample is the 1-based number of
// the sample that breaks the band order, or -1 when the cause is something else, such as a wrong
// trace count or a value out of range. LoadFromFile picks its message by that difference.
int CToleranceCurveWizard::CheckImportedBands(const CVekfile* curve, int celsius, int& firstBadSample)
{
    using namespace tolerance_curve_wizard_base;
    firstBadSample = -1;
    if (curve == nullptr || curve->GetProbeCount(true) != 5)
        return 0;
    const CProbeResult* traces[5];
    for (int k = 0; k < 5; ++k)
        traces[k] = curve->GetProbeResult(k, false, true);
    // The limits must be in the unit of the values: 2500 passes as Fahrenheit but is refused as
    // Celsius.
    const double floor = celsius ? kCelsiusFloor : kFahrenheitFloor;
    const double ceiling = celsius ? kCelsiusCeiling : kFahrenheitCeiling;
    if (traces[2] == nullptr)
        return 0;
    const int idealCount = traces[2]->GetSampleCount();
    // Only the outermost traces are tested against the limits. The order check below then ties the
    // traces between them to their neighbours.
    for (int k : {0, 4}) {
        if (traces[k] == nullptr)
            return 0;
        // Each trace is walked over its own samples, so that a shorter
        // trace is never read past its end.
        const int count = std::min(idealCount, traces[k]->GetSampleCount());
        for (int j = 0; j < count; ++j) {
            const double value = traces[k]->GetValue(static_cast<unsigned>(j));
            if (value > ceiling || value < floor)
                return 0;
        }
    }
    // The traces run from highest (0) to lowest (4). Checking 1 and 3 against both neighbours
    // covers all four adjacent pairs. Equal values are accepted, so bands may touch.
    for (int k : {1, 3}) {
        const CProbeResult* above = traces[k - 1];
        const CProbeResult* middle = traces[k];
        const CProbeResult* below = traces[k + 1];
        if (above == nullptr || middle == nullptr || below == nullptr)
            return 0;
        // The lower neighbour sets the length. If it has 100 samples and the middle trace 99, the
        // loop stops at j = 99 and reports sample 100.
        const int count = below->GetSampleCount();
        for (int j = 0; j < count; ++j) {
            // A trace that ends before its neighbour has no value to keep
            // in order: the sample is named.
            if (j >= middle->GetSampleCount() || j >= above->GetSampleCount()) {
                firstBadSample = j + 1;
                return 0;
            }
            const double value = middle->GetValue(static_cast<unsigned>(j));
            if (value < below->GetValue(static_cast<unsigned>(j)) || value > above->GetValue(static_cast<unsigned>(j))) {
                firstBadSample = j + 1;
                return 0;
            }
        }
    }
    return 1;
}

int CToleranceCurveWizard::LoadFromFile(const CString& path)
{
    using namespace tolerance_curve_wizard_base;
    CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr)
        return 1;
    CCSVImport import(path);
    import.SetUnitsFormatter(formatter);
    int celsius = 1;
    int firstBad = -1;
    // The import works on a copy, so a refused file leaves the stored column kind as it was.
    int columnKind = m_nImportColumnKind;
    std::unique_ptr<CVekfile> read = import.ImportToleranceLines(columnKind, celsius);
    CString text;
    if (read) {
        if (CheckImportedBands(read.get(), celsius, firstBad)) {
            // The previous import is dropped only after the new one has passed, so a failed
            // attempt keeps the earlier curve. release() hands the new one to the member, which
            // the destructor frees.
            delete m_pImportedCurve;
            m_pImportedCurve = read.release();
            m_nImportColumnKind = columnKind;
            return 1;
        }
        CString argument;
        if (firstBad < 0)
            argument = LoadWizardString(kImportBandsOutOfOrder);
        else
            argument = FillWizardFormat(LoadWizardString(kImportBadSampleFormat), {CString(std::to_string(firstBad).c_str())});
        text = FillWizardFormat(LoadWizardString(kImportRefusedFormat), {argument});
    } else {
        text = FillWizardFormat(LoadWizardString(kImportRefusedFormat), {import.GetErrorText()});
    }
    ShowMessageBoxText(text, MB_ICONEXCLAMATION);
    return 0;
}

CString ToleranceCurveSaveFolder(const CGlobalOptions* options)
{
    return UserFolderProposal(options, kFolderToleranceCurves, options != nullptr ? options->GetToleranceDir() : CString());
}

// Returns 1 and fills path only when both a name and a folder are present; on failure path is left
// untouched. Strict mode reports a bad name to the user, while the other mode fails silently and
// does not check the characters.
int ResolveToleranceCurveSavePath(const CString& typedName, const CString& folder, const CString& extension,
                                  int strict, UINT emptyNameMessage, CString& path)
{
    constexpr UINT kBadNameMessage = 1182;
    CString name = RemoveFileExtension(typedName);
    if (strict) {
        // Spaces are removed from a copy just to detect a name made of nothing else. The name that
        // goes into the path keeps its spaces.
        CString bare = name;
        bare.Remove(' ');
        if (bare.IsEmpty()) {
            ShowMessageBoxText(LoadWizardString(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(emptyNameMessage), kIndustryResourceText))),
                               MB_ICONEXCLAMATION);
            return 0;
        }
        if (!IsValidFileTitle(name)) {
            ShowMessageBoxText(LoadWizardString(kBadNameMessage), MB_ICONEXCLAMATION);
            return 0;
        }
    } else if (name.IsEmpty()) {
        return 0;
    }
    if (folder.IsEmpty())
        return 0;
    CString base = folder;
    AppendBackslash(base);
    // The extension is appended as given, so the caller must include the dot.
    path = base + name + extension;
    return 1;
}

// Asks the user only when the file exists and is not the one being edited. The comparison with
// ownPath ignores case, so a name retyped in other capitals still counts as the same file. Any
// answer but Yes refuses the write.
int MayWriteToleranceCurveFile(const CString& path, const CString& ownPath, int editing, UINT question)
{
    if (!QFileInfo::exists(kalvix::ui::ToQString(path)))
        return 1;
    if (editing && path.CompareNoCase(ownPath) == 0)
        return 1;
    const CString text = LoadWizardString(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(question), kIndustryResourceText)));
    return ShowMessageBoxText(text, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

void SetToleranceCurveWizardFactory(ToleranceCurveWizardFactory factory)
{
    tolerance_curve_wizard_base::RegisteredFactory() = std::move(factory);
}

CToleranceCurveWizard* CreateToleranceCurveWizard(int productFamily, CCmdTarget* document, CToleranceCurve* curve)
{
    const ToleranceCurveWizardFactory& factory = tolerance_curve_wizard_base::RegisteredFactory();
    if (factory)
        return factory(productFamily, document, curve);
    // The nothrow form yields null when memory runs out, so callers must test the result.
    return new (std::nothrow) CToleranceCurveWizard(document, curve);
}

CToleranceCurveWizard* CreateToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve)
{
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // Without application services or options the family falls back to kFamilyNone, and the
    // factory is still asked.
    return CreateToleranceCurveWizard(options ? options->GetProductFamily() : kFamilyNone, document, curve);
}
