/*
 * Turns the two passes of a legacy file into objects of the current model. Open has to succeed
 * first: the filling methods dereference pass 1 unchecked and rely on the test at the top of
 * Convert, which then picks the path by the target's class. Curves are filled like a run, after
 * which their probes are rearranged and their process file is dropped. Overlay and curve files
 * named by a run are read through a second, short-lived converter. The store adapter at the end
 * forwards to one converter of its own.
 */
#include "kalvix/model/legacy/v4_vek_converter.h"

#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/legacy/v4_vek_helper.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cstdlib>
#include <utility>

namespace {

// A converted curve or overlay keeps no process file of its own: an
// overlay shows on its base run's set-up, a curve belongs to a recipe.
// (Runs marked as overlays never delete theirs.)
void DropOwnProcessFile(CVekfile& run)
{
    // The run lets go of the process file before it is deleted, so it is not left pointing at
    // freed memory. Without a process file the delete acts on null and does nothing.
    CProcessFile* own = run.GetProcessFile();
    run.SetProcessFile(nullptr, false);
    delete own;
}

// Sub-code of the process record from which ComputeStampDate takes the trigger time.
constexpr unsigned kV4TriggerTime = 30;

}  // namespace

CV4VekConverter::CV4VekConverter() = default;

CV4VekConverter::~CV4VekConverter() = default;

CV4VekFile* CV4VekConverter::GetPass(int i) const
{
    return i >= 0 && i < GetPassCount() ? m_passes[static_cast<size_t>(i)].get() : nullptr;
}

bool CV4VekConverter::OpenFile(const char* path)
{
    // A run names other files (overlay, curves) that are opened through
    // here too: only regular files, never devices, pipes or folders.
    if (!CV4VekHelper::IsRegularFile(path))
        return false;
    // The members change only once the file is open, so a failed open leaves path, handle and open
    // flag as they were.
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    m_pFile = std::move(file);
    m_strPath = path;
    m_nOpen = 1;
    return true;
}

// Builds one CV4VekFile per pass number, each from a full read of the file. A converter serves one
// file, since passes are added to those already held.
bool CV4VekConverter::Open(const char* path, int summary)
{
    if (!OpenFile(path))
        return false;
    try {
        for (int i = 0;; ++i) {
            // Each pass filters the same records by its own number, so reading restarts at the
            // beginning. The path has to be set before IsValid, which refuses pass 1 without one.
            m_pFile->SeekToBegin();
            auto pass = std::make_unique<CV4VekFile>(summary);
            pass->SetPass(i);
            pass->SetPath(m_strPath);
            // No record for number i means the passes have ended. With passes 0 and 1 in the file,
            // i = 2 finds nothing and two passes are held, so the file is accepted; with pass 0
            // alone the loop ends at i = 1 and the file is refused.
            if (pass->ReadFile(*m_pFile) == 0)
                return m_passes.size() >= 2;
            // IsValid accepts no number above 1, so a file with records for pass 2 is refused
            // here.
            if (!pass->IsValid())
                return false;
            m_passes.push_back(std::move(pass));
        }
    } catch (CException* e) {
        // A damaged file is refused like any other unreadable one.
        e->Delete();
        return false;
    }
}

int CV4VekConverter::GetFileKind() const
{
    return CV4VekHelper::GetFileKind(m_strPath);
}

// The run, process and product names are all taken from pass 1; without that pass they are empty
// strings.
CString CV4VekConverter::GetRunName() const
{
    const CV4VekFile* pass = GetPass(1);
    return pass ? pass->GetRunTitle() : CString();
}

CString CV4VekConverter::GetProcessName() const
{
    const CV4VekFile* pass = GetPass(1);
    return pass ? pass->GetProcessName() : CString();
}

CString CV4VekConverter::GetProductName() const
{
    const CV4VekFile* pass = GetPass(1);
    return pass ? pass->GetProductName() : CString();
}

COleDateTime CV4VekConverter::GetFileDate() const
{
    if (GetFileKind() == CV4VekHelper::kindRun) {
        CString name = CV4VekHelper::GetFileName(m_strPath);
        // Upper case makes the date code read the same whatever the letter case of the stored file
        // name.
        name.MakeUpper();
        return CV4VekHelper::DateFromCode(name);
    }
    return ComputeStampDate(false);
}

// Prefers the trigger record of pass 1 when asked to, and otherwise builds the date from the
// global record of pass 0. The device type that decides how to build it comes from pass 1.
COleDateTime CV4VekConverter::ComputeStampDate(bool useTriggerRecord) const
{
    const CV4VekFile* run = GetPass(1);
    const CV4VekFile* file = GetPass(0);
    if (useTriggerRecord && run) {
        const CV4VekProcess* trigger = run->FindProcess(kV4TriggerTime, 1);
        // Five bytes are needed: byte 0 has to be 0 for the time to count, and bytes 1 to 4 hold
        // the time in seconds. A shorter record or another first byte leads to the stamp below.
        if (trigger && trigger->HasBytes(0, 5) && trigger->ByteAt(0) == 0)
            return CV4VekHelper::DateFromSeconds(trigger->I32At(1));
    }
    const CV4VekGlobal* global = file ? file->GetGlobal0() : nullptr;
    COleDateTime base = global ? global->DateTimeStamp() : CV4VekHelper::DateFromCode("B501000");
    const int deviceType = run && run->GetGlobal0() ? run->GetGlobal0()->GetDeviceType() : 0;
    // Device types 0 and 1 use the stamp as it stands, and a missing global record in pass 1
    // counts as type 0. Without a global record in pass 0 there are no offsets to add to the fixed
    // date.
    if (deviceType == 0 || deviceType == 1 || !global)
        return base;
    // Both offsets are in seconds: a stamp of 10:00:00 with offsets of 60 and 30 gives 10:01:30.
    COleDateTime result = base + CV4VekHelper::SpanFromSeconds(global->GetDeltaT0())
        + CV4VekHelper::SpanFromSeconds(global->GetStampSeconds());
    // Marks the sum as a valid date whatever status the additions left.
    result.SetStatus(COleDateTime::valid);
    return result;
}

COleDateTime CV4VekConverter::GetStartDateTime() const
{
    const CV4VekFile* run = GetPass(1);
    const CV4VekGlobal* global = run ? run->GetGlobal0() : nullptr;
    const int deviceType = global ? global->GetDeviceType() : 0;
    const double version = global ? std::strtod(global->GetVersion().GetString(), nullptr) : 0.0;
    switch (deviceType) {
    case 0:
        // The exact comparison works because strtod and the literal turn the same decimal text
        // into the same double. This version gets a default-constructed date instead of the stamp.
        return version == 1.99 ? COleDateTime() : ComputeStampDate(false);
    case 1:
        return GetFileKind() == CV4VekHelper::kindRun
            ? CV4VekHelper::DateFromCode(CV4VekHelper::GetFileName(m_strPath))
            : COleDateTime();
    case 6:
    case 7:
        // The cast drops the decimals, so version 4.9 counts as 4 and does not ask for the trigger
        // record, while 5.0 does.
        return ComputeStampDate(static_cast<int>(version) > 4);
    case 255:
        return ComputeStampDate(true);
    default:
        return ComputeStampDate(false);
    }
}

// Returns 0 with the target untouched when there is no target, no opened file, fewer than two
// passes or a class not listed here.
int CV4VekConverter::Convert(CObject* pTarget)
{
    if (!pTarget || !m_nOpen || GetPassCount() < 2)
        return 0;
    // By the exact class: a derived class (a curve) is not a plain run.
    const CRuntimeClass* cls = pTarget->GetRuntimeClass();
    if (cls == RUNTIME_CLASS(CIdealCurve)) {
        auto& curve = *static_cast<CIdealCurve*>(pTarget);
        // ConvertRun has to come first, because it adds the probe results that ApplyIdealCurve
        // then looks up and moves.
        ConvertRun(curve);
        ApplyIdealCurve(curve);
        DropOwnProcessFile(curve);
        return 1;
    }
    if (cls == RUNTIME_CLASS(CToleranceCurve) || cls == RUNTIME_CLASS(CKilnToleranceCurve)
        || cls == RUNTIME_CLASS(CMultiToleranceCurve) || cls == RUNTIME_CLASS(CFurnaceToleranceCurve)
        || cls == RUNTIME_CLASS(COvenToleranceCurve) || cls == RUNTIME_CLASS(CReflowToleranceCurve)) {
        auto& curve = *static_cast<CToleranceCurve*>(pTarget);
        ConvertRun(curve);
        ApplyToleranceCurve(curve);
        DropOwnProcessFile(curve);
        return 1;
    }
    if (cls == RUNTIME_CLASS(CVekfile))
        return ConvertRun(*static_cast<CVekfile*>(pTarget));
    if (cls == RUNTIME_CLASS(CProcessFile)) {
        ConvertProcessFile(*static_cast<CProcessFile*>(pTarget));
        return 1;
    }
    return 0;
}

// Fills a run, or the run part of a curve. Objects built here are handed over as raw pointers, and
// from then on the run is responsible for them.
int CV4VekConverter::ConvertRun(CVekfile& run)
{
    const CV4VekFile& pass = *GetPass(1);
    auto reset = std::make_unique<CResetParameters>();
    FillResetParameters(*reset);
    run.SetResetParameters(reset.release());
    run.SetOwnsResetParameters(1);
    ConvertProbeResults(run);
    auto processFile = std::make_unique<CProcessFile>();
    ConvertProcessFile(*processFile);
    CProcessFile* file = processFile.release();
    run.SetProcessFile(file, false);
    // For an overlay this test and the one in ConvertOverlay keep further files closed. The curves
    // are stored in the recipe, so the process file has to be converted before them.
    if (!run.IsOverlay() && file->GetRecipe()) {
        AddToleranceCurveFromFile(*file->GetRecipe());
        AddIdealCurveFromFile(*file->GetRecipe());
    }
    run.SetOvenStartOffset(pass.GetOvenEntryTime(), true, false, false);
    ConvertZoom(run);
    ConvertMemos(run);
    ConvertOverlay(run);
    // The total runs over the probes together: three probes with 100 samples each count as 300.
    run.SetReadingCount(static_cast<int>(pass.GetTotalSampleCount()), 0);
    run.SetLegacyImport(1);
    if (const CV4VekGlobal2* global2 = pass.GetGlobal2())
        run.SetLoggerInternalTemperature(global2->GetAuxTemperature());
    // The file name is made from the run title, not from the path of the legacy file.
    run.SetFilename(CV4VekHelper::MakeValidFileName(pass.GetRunTitle()));
    run.SetNotes(pass.GetNotes());
    const CString loggerName = pass.GetLoggerName();
    run.SetLoggerName(loggerName);
    const int32_t id = pass.GetGlobal0() ? pass.GetGlobal0()->GetIDNumber() : 0;
    // The two special ID numbers count only when the logger name is empty. An empty name with 9998
    // gives source type 4 and edit kind 1; a named logger with the same number keeps 0 and 2.
    int sourceType = 0, origin = 2;
    if (loggerName.IsEmpty() && id == 9999) {
        sourceType = 3;
        origin = 0;
    } else if (loggerName.IsEmpty() && id == 9998) {
        sourceType = 4;
        origin = 1;
    }
    run.SetSourceType(sourceType);
    run.SetEditKind(origin);
    run.SetOperatorName(pass.GetOperatorName());
    run.SetDownloadDateTime(GetFileDate());
    run.SetStartDateTime(GetStartDateTime());
    run.SetSeparateLoggerTabs(pass.IsRTInfoMarked() ? 1 : 0, false);
    run.SetSeparateLoggerTabs(0, false);
    run.SetLegacyRealTimeInfo(static_cast<int>(pass.GetRTInfoValue()));
    run.SetKeepFilenameOnLoad(1);
    run.SetHasFilename(0);
    return 1;
}

// Used for the probes of the reset parameters and for the probe results, so both carry the same
// label and type. The argument is the position in the list, counted from 0, not the probe number.
void CV4VekConverter::FillProbe(int probe, CProbe& target) const
{
    const CV4VekFile& pass = *GetPass(1);
    target.SetLabel(pass.GetProbeLabel(probe));
    target.SetIntervalMaskBit(0, pass.IsProbeChannelUsed(probe) ? 1 : 0);
    target.SetProbeType(pass.GetGlobal1() ? pass.GetGlobal1()->GetProbeType() : 0);
    target.SetMeasurementType(0);
    target.SetProbeVariant(1);
}

// One interval from sample 0 and time 0 covers the whole run. Without the second global record the
// interval is 0 ms.
void CV4VekConverter::FillSampleInterval(CSampleInterval& interval) const
{
    const CV4VekFile& pass = *GetPass(1);
    interval.SetInterval(pass.GetGlobal1() ? pass.GetGlobal1()->GetSampleInterval() : CMilliseconds(0));
    interval.SetFirstSampleIndex(0);
    interval.SetStartTime(CMilliseconds(0));
}

void CV4VekConverter::FillResetParameters(CResetParameters& parameters) const
{
    const CV4VekFile& pass = *GetPass(1);
    const CV4VekGlobal2* global2 = pass.GetGlobal2();
    CProbeProfile probes;
    CSampleProfile samples;
    CTriggerProfile triggers;
    samples.SetSamplingMode(pass.IsRTInfoMarked() ? 2 : 0);
    // One trigger is built before the loop and copied to each probe, so the probes of a legacy run
    // share start mode, level and time.
    CTriggerQuantity quantity;
    quantity.SetTriggerType(pass.GetStartMode());
    quantity.SetTriggerLevel(global2 ? global2->GetStartTemperature().GetCelsius() : 0.0);
    quantity.SetTriggerTime(ComputeStampDate(true));
    quantity.SetDefinedFlag(1);
    // Each turn adds one entry to each of the three profiles, so index i means the same probe in
    // all of them.
    for (int i = 0; i < pass.GetProbeCount(); ++i) {
        CProbe probe;
        FillProbe(i, probe);
        probes.AddProbe(probe);
        CSampleInterval interval;
        FillSampleInterval(interval);
        CProbeSampleIntervals intervals;
        intervals.AddInterval(interval);
        samples.AddProbeSampleIntervals(intervals);
        CTriggerDefinitions definitions;
        definitions.AddTriggerQuantity(quantity);
        triggers.AddTriggerDefinitions(definitions);
    }
    parameters.SetProbeProfile(probes);
    parameters.SetSampleProfile(samples);
    parameters.SetTriggerProfile(triggers);
}

// Creates one result per legacy probe in list order and hands it to the run, converting raw
// samples to Celsius on the way.
void CV4VekConverter::ConvertProbeResults(CVekfile& run) const
{
    const CV4VekFile& pass = *GetPass(1);
    const CMilliseconds interval = pass.GetGlobal1() ? pass.GetGlobal1()->GetSampleInterval() : CMilliseconds(0);
    for (int i = 0; i < pass.GetProbeCount(); ++i) {
        auto probe = std::make_unique<CProbeResult>(pass.GetProbeNumber(i));
        const unsigned count = pass.GetProbe(i)->GetSampleCount();
        // GetSample returns a marker temperature where there is no reading, so nothing is left out
        // and index j still counts sample intervals from the start.
        std::vector<double> values(count);
        for (unsigned j = 0; j < count; ++j)
            values[j] = pass.GetSample(i, j).GetCelsius();
        probe->SetData(values.data(), static_cast<int>(count), interval, 0);
        FillProbe(i, *probe);
        probe->SetProbeNumber(pass.GetProbeNumber(i));
        probe->SetEnabled(pass.IsProbeChannelUsed(i) ? 1 : 0);
        probe->SetAlignmentOffset(pass.GetProbeTimeOffset(i));
        probe->SetStartTime(pass.GetOvenEntryTime());
        // Works on the offset set above, so it has to follow SetAlignmentOffset.
        probe->RoundAlignmentOffset(CMilliseconds(0));
        run.AddProbeResult(probe.release());
    }
}

CMemo CV4VekConverter::MakeMemo(int n) const
{
    const CV4VekFile& pass = *GetPass(1);
    CMemo memo;
    memo.SetText(pass.GetMemoText(n));
    CMilliseconds time;
    double value = 0.0;
    pass.GetMemoPosition(n, time, value);
    // Has to be stored before GetMemoPoint, which reuses the same two variables for the end point.
    memo.SetPosition(time, value);
    pass.GetMemoPoint(n, time, value);
    memo.SetEndPoint(time, value);
    memo.SetSecondColour(static_cast<unsigned>(pass.GetMemoLongValue(n)));
    memo.SetColour(static_cast<unsigned>(pass.GetMemoColour(n)));
    memo.SetPointerHidden(0);
    // The legacy memo's short value is not used: the pointer style ends at 1.
    memo.SetPointerStyle(1);
    return memo;
}

void CV4VekConverter::ConvertMemos(CVekfile& run)
{
    // Set-up files get no run memos. For other kinds the loop below counts from 1 up to and
    // including the memo count.
    if (GetFileKind() == CV4VekHelper::kindSetup)
        return;
    const CV4VekFile& pass = *GetPass(1);
    for (int n = 1; n <= pass.GetMemoCount(); ++n)
        run.AddMemo(MakeMemo(n));
}

void CV4VekConverter::ConvertZoom(CVekfile& run)
{
    // The full zoom is brought up to date first because the branch without a stored zoom copies it
    // as the user zoom.
    run.UpdateFullZoom(0, 0, true, true);
    run.UpdateProcessZoom(false);
    CMilliseconds start, end;
    double lower = 0.0, upper = 0.0;
    if (GetPass(1)->GetZoom(start, end, lower, upper)) {
        const CZoom zoom(start, end, lower, upper);
        run.AddSavedZoom(zoom);
        run.SetUserZoom(zoom);
        run.SetZoomMode(2);
    } else {
        run.SetUserZoom(run.GetFullZoom());
        run.SetZoomMode(0);
    }
}

namespace {

// A run or curve converted from a file another legacy run names; it is
// marked as an overlay first, so that its own conversion names no further
// files (one level deep). Null when the file does not open or convert.
template <class Run>
std::unique_ptr<Run> ConvertReferencedRun(const CString& storedPath)
{
    if (storedPath.IsEmpty())
        return nullptr;
    CV4VekConverter other;
    // Reads in full mode, since the conversion needs probes and global records that summary mode
    // skips. The converter and its passes are gone when this function returns, so the run must not
    // keep pointers into them.
    if (!other.Open(ToLocalPath(storedPath), 0))
        return nullptr;
    auto run = std::make_unique<Run>();
    // Has to come before Convert, where ConvertRun and ConvertOverlay read the mark. If run A
    // names B and B names C, then B is opened and C is not; a run that names itself as its overlay
    // is opened just once more.
    run->SetIsOverlay(1);
    if (!other.Convert(run.get())) {
        delete run->GetProcessFile();
        return nullptr;
    }
    return run;
}

}  // namespace

void CV4VekConverter::ConvertOverlay(CVekfile& run) const
{
    if (run.IsOverlay())
        return;
    std::unique_ptr<CVekfile> overlay = ConvertReferencedRun<CVekfile>(GetPass(1)->GetOverlayFileName());
    if (!overlay)
        return;
    // The overlay's own set-up fills its overlay parameters (line speed,
    // probe copies) as it is taken on; then it shows on this run's.
    std::unique_ptr<CProcessFile> own(overlay->GetProcessFile());
    // A result of 0 or more means the run has taken the overlay. Otherwise the overlay is
    // destroyed here, and as "own" is declared later and so frees the process file first, the
    // overlay has to let go of that file beforehand.
    if (run.AddOverlay(overlay.get(), true) >= 0)
        overlay.release();
    else
        overlay->SetProcessFile(nullptr, false);
}

// Tolerance and ideal curve names come from the same record and are told apart by file kind, so a
// missing name here is normal and leaves the recipe unchanged.
void CV4VekConverter::AddToleranceCurveFromFile(CRecipe& recipe) const
{
    std::unique_ptr<CToleranceCurve> curve =
        ConvertReferencedRun<CToleranceCurve>(GetPass(1)->GetToleranceCurveFileName());
    if (!curve)
        return;
    DropOwnProcessFile(*curve);
    recipe.AddToleranceCurve(curve.release());
}

void CV4VekConverter::AddIdealCurveFromFile(CRecipe& recipe) const
{
    std::unique_ptr<CIdealCurve> curve = ConvertReferencedRun<CIdealCurve>(GetPass(1)->GetIdealCurveFileName());
    if (!curve)
        return;
    DropOwnProcessFile(*curve);
    recipe.AddIdealCurve(curve.release());
}

namespace {

// Puts the probe at the list index by exchanging it with the probe there,
// so that no probe is lost or held twice; nothing past the end of the list
// or without a probe.
void V4PlaceProbe(CVekfile& run, int index, CProbeResult* probe)
{
    if (!probe || index < 0 || index >= static_cast<int>(run.m_aProbeResults.size()))
        return;
    auto& list = run.m_aProbeResults;
    // The search compares pointers, not probe numbers, so renumbering a probe beforehand does no
    // harm. A probe already in place is exchanged with itself.
    for (std::size_t from = 0; from < list.size(); ++from) {
        if (list[from] == probe) {
            std::swap(list[from], list[static_cast<std::size_t>(index)]);
            return;
        }
    }
}

CProbeResult* V4ProbeByNumber(const CVekfile& run, int number)
{
    const int index = run.FindProbeIndex(number);
    return index >= 0 ? run.GetProbeResult(index) : nullptr;
}

}  // namespace

// Moves probe 1 to list index 2 under the number 3, and the probe that was at index 2 to index 0.
void CV4VekConverter::ApplyIdealCurve(CIdealCurve& curve) const
{
    const CV4VekFile& pass = *GetPass(1);
    curve.SetPointCount(static_cast<int>(pass.GetTotalSampleCount()));
    curve.SetInterval(pass.GetSampleInterval());
    CProbeResult* p = V4ProbeByNumber(curve, 1);
    if (p)
        p->SetProbeNumber(3);
    // Taken before the first exchange, which puts p at this index. Starting from old probes 2, 1,
    // 3, the first exchange gives 2, 3, 1 and the second 3, 2, 1.
    CProbeResult* q = curve.GetProbeResult(2);
    V4PlaceProbe(curve, 2, p);
    V4PlaceProbe(curve, 0, q);
}

// Turns a list of probes 1, 2, 3 into five: old 3 goes to the middle with a copy on either side,
// and old 2 goes to the end.
void CV4VekConverter::ApplyToleranceCurve(CToleranceCurve& curve) const
{
    const CV4VekFile& pass = *GetPass(1);
    curve.SetPointCount(static_cast<int>(pass.GetTotalSampleCount()));
    curve.SetInterval(pass.GetSampleInterval());
    // Both are looked up before any renumbering, because the copy made below takes over number 2.
    CProbeResult* a = V4ProbeByNumber(curve, 2);
    CProbeResult* b = V4ProbeByNumber(curve, 3);
    // Without probe 3 there is nothing to copy, so the probes keep their order and no additional
    // parameters are set.
    if (!b)
        return;
    // From 1, 2, 3 the exchange gives 1, 3, 2. Inserting the copies at 1 and 3 then gives 1, copy,
    // 3, copy, 2, which end up numbered 1 to 5.
    V4PlaceProbe(curve, 2, a);
    V4PlaceProbe(curve, 1, b);
    auto upper = std::make_unique<CProbeResult>(*b);
    upper->SetProbeNumber(2);
    // The curve owns the copy only if the insertion succeeds; otherwise the unique_ptr frees it.
    if (curve.InsertProbeResult(1, upper.get()))
        upper.release();
    auto lower = std::make_unique<CProbeResult>(*b);
    lower->SetProbeNumber(4);
    if (curve.InsertProbeResult(3, lower.get()))
        lower.release();
    if (a)
        a->SetProbeNumber(5);
    auto parameters = std::make_unique<CToleranceCurveAdditionalParameters>();
    parameters->m_nBandCount = 1;
    parameters->m_bHasOffsets = 1;
    curve.SetAdditionalParameters(parameters.release());
}

// Full mode, because the same converter has to serve a later Convert call.
int CV4VekStoreLegacy::Open(const char* path)
{
    return m_converter.Open(path, 0) ? 1 : 0;
}

int CV4VekStoreLegacy::Convert(CObject* pRecord)
{
    return m_converter.Convert(pRecord);
}

int CV4VekStoreLegacy::GetFileKind() const
{
    return m_converter.GetFileKind();
}

namespace {

CVekStoreLegacy* MakeV4VekStoreLegacy()
{
    return new CV4VekStoreLegacy;
}

}  // namespace

// The store gets a function rather than an object, so each reader it makes has its own converter
// and shares no passes with another.
void RegisterV4VekConverter()
{
    SetVekStoreLegacyFactory(&MakeV4VekStoreLegacy);
}
