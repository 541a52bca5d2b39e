/*
 * Turns a pasted table into a run and moves that run's probes into an existing one.
 * BuildRunFromPaste makes the run; from there it is either marked as an imported run of its own or
 * handed to MergePastedProbes, which copies the probes, numbers them and looks for a time shift.
 * The SPasteMergeResult of that merge is then the input of PlaceMergedProbes, which comes after it
 * because the probe map has to follow probes already in the run. Times are compared in whole
 * seconds, while offsets are kept in milliseconds.
 */
#include "kalvix/dialogs/import/paste_run_builder.h"

#include "kalvix/dialogs/import/clipboard_measurements.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include <cmath>
#include <memory>

namespace paste_run_builder {

constexpr int kSourceImported = 2;
constexpr int kAuditOneProbePasted = 25;
constexpr int kAuditProbesPasted = 26;
constexpr unsigned kUntitledRunText = 149;

// A date and time with its milliseconds dropped, as seconds since its day 0.
long long WholeSeconds(const COleDateTime& t)
{
    // A DATE is a fraction of a day, so the product can land a hair below the whole second;
    // rounding to nearest keeps 10:00:00 from turning into 9:59:59.
    return std::llround(static_cast<double>(static_cast<DATE>(t)) * 86400.0);
}

// Start plus the full zoom's length, both in whole seconds.
long long EndInWholeSeconds(const CVekfile& run)
{
    const CZoom& zoom = run.GetFullZoom();
    // Integer division drops the rest of a second: a zoom of 3723400 ms counts as 3723 s.
    const long long length = (zoom.GetEndTime().GetMilliseconds() - zoom.GetStartTime().GetMilliseconds()) / 1000;
    return WholeSeconds(run.GetStartDateTime()) + length;
}

bool SameDay(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

}  // namespace paste_run_builder

using namespace paste_run_builder;

// The cells come in reading order and are dealt out by k % columns: with two columns, cells 0 and
// 2 go to probe 1, cells 1 and 3 to probe 2.
CVekfile* BuildRunFromPaste(const CImportClipBoardMeasurements& table, const SPasteImport& import, bool forMerge)
{
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    if (rows <= 0 || columns <= 0)
        return nullptr;
    auto run = std::make_unique<CVekfile>(0);
    run->SetKeepFilenameOnLoad(1);
    run->SetStartDateTime(import.start);

    std::vector<std::vector<double>> values(static_cast<std::size_t>(columns));
    for (auto& column : values)
        column.reserve(static_cast<std::size_t>(rows));
    CString text;
    const bool celsius = !import.fahrenheit;
    for (int k = 0; k < rows * columns; ++k) {
        // A cell the table cannot give becomes a marker value, so each column still gets one value
        // per row and the sample times stay in step.
        const double value =
            table.GetCellText(k, text) ? table.ConvertCellValue(text, celsius) : kUnsetNoValueAtTime;
        values[static_cast<std::size_t>(k % columns)].push_back(value);
    }
    for (int c = 0; c < columns; ++c) {
        auto* probe = new CProbeResult(c + 1);
        probe->SetEnabled(1);
        probe->SetMeasurementType(0);
        probe->SetProbeVariant(1);
        probe->SetMerged(forMerge);
        if (c < static_cast<int>(import.probeNames.size()))
            probe->SetLabel(import.probeNames[static_cast<std::size_t>(c)]);
        // One segment: the sample interval from time 0 and sample 0.
        const auto& column = values[static_cast<std::size_t>(c)];
        probe->SetData(column.data(), static_cast<int>(column.size()), import.interval, 0);
        run->AddProbeResult(probe);
    }
    run->UpdateFullZoom(0, 0, false, false);
    return run.release();
}

// BuildRunFromPaste sets none of this, so a run built just to feed a merge carries no import
// entry.
void MarkAsImportedRun(CVekfile& run)
{
    run.SetSourceType(kSourceImported);
    run.RecordImportEntry();
    run.SetFilename(CString(LoadStringText(kUntitledRunText)));
}

bool FindMergeTimeOffset(CVekfile* target, CVekfile* newRun, const SPasteImport& import, CMilliseconds& offset)
{
    if (!import.startEntered || !target || !newRun)
        return false;
    const COleDateTime targetStart = target->GetStartDateTime();
    const COleDateTime newStart = newRun->GetStartDateTime();
    if (!SameDay(targetStart, newStart))
        return false;
    // The new run's full zoom is brought up to date because its end is computed from it below; the
    // target's full zoom is read as it stands.
    newRun->UpdateFullZoom(0, 0, true, true);
    // Start and end in whole seconds: "equal" within half a second is equal
    // in whole seconds.
    const long long targetBegin = WholeSeconds(targetStart);
    const long long targetEnd = EndInWholeSeconds(*target);
    const long long newBegin = WholeSeconds(newStart);
    const long long newEnd = EndInWholeSeconds(*newRun);
    // Both comparisons are strict, so runs that merely touch still overlap: data starting at the
    // very second the target ends are accepted.
    if (targetBegin > newEnd || targetEnd < newBegin)
        return false;
    // Negative when the pasted data start later: a target from 10:00:00 and data from 10:05:07
    // give -307000 ms, which a 10 s interval rounds to -310000.
    const double shift = static_cast<double>((targetBegin - newBegin) * 1000);
    const long long step = import.interval.GetMilliseconds();
    // The rounding takes an int step, so an interval of zero, below zero or beyond the int range
    // leaves the shift unrounded.
    const double rounded = step > 0 && step <= 0x7fffffff ? RoundToNearestMultiple(shift, static_cast<int>(step)) : shift;
    offset = CMilliseconds(static_cast<__int64>(std::llround(rounded)));
    return true;
}

void AddMergeAuditEntry(CVekfile& run, int firstProbe, int lastProbe)
{
    std::vector<CAuditTrailExtra> extras;
    auto add = [&extras](int number) {
        // MakeInteger hands over an object to be freed; the list stores a copy of it and the
        // unique_ptr releases the original.
        std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeInteger(number));
        extras.push_back(*extra);
    };
    add(firstProbe);
    if (firstProbe != lastProbe)
        add(lastProbe);
    run.AddAuditTrailEntry(firstProbe == lastProbe ? kAuditOneProbePasted : kAuditProbesPasted,
                           CVekfile::GetUserName(), COleDateTime::GetCurrentTime(), &extras);
}

SPasteMergeResult MergePastedProbes(CVekfile& target, CVekfile& newRun, const SPasteImport& import)
{
    SPasteMergeResult result;
    CVekfile* mergeRun = &target;
    // The count includes the target itself and overlays are numbered from 0, so the last of three
    // runs is overlay 1, hence loggers - 2.
    const int loggers = target.CountMultiLoggerRuns(false);
    if (target.IsMultiLoggerRun() && loggers > 1)
        if (CVekfile* last = target.GetOverlay(loggers - 2))
            mergeRun = last;
    result.mergeRun = mergeRun;
    result.aligned = FindMergeTimeOffset(mergeRun, &newRun, import, result.offset);
    if (result.aligned) {
        // Milliseconds times metres per second gives millimetres: -300000 ms at 0.01 is -3000 mm.
        // Without a positive speed the position stays 0.
        double speed = 0.0;
        if (mergeRun->GetLineSpeed(speed) && speed > 0.0)
            result.position = result.offset.GetMillisecondsAsDouble() * speed;
    }
    // Read before the loop, since the added probes would raise it. With a last probe 8, the first
    // copy becomes 9.
    const int base = mergeRun->GetLastProbeNumber();
    const int count = newRun.GetProbeCount(true);
    for (int i = 0; i < count; ++i) {
        const CProbeResult* source = newRun.GetProbeResult(i, false, true);
        if (!source)
            continue;
        auto* copy = new CProbeResult(*source, 0.0);
        copy->SetProbeNumber(base + i + 1);
        if (result.aligned)
            copy->SetAlignmentOffset(result.offset);
        mergeRun->AddProbeResult(copy);
        if (result.probeCount++ == 0)
            result.firstProbe = base + i + 1;
        result.lastProbe = base + i + 1;
    }
    // The entry goes to the run that received the probes, which need not be the target, and is
    // left out when nothing was copied.
    if (result.probeCount > 0)
        AddMergeAuditEntry(*mergeRun, result.firstProbe, result.lastProbe);
    if (result.aligned) {
        const int overlays = target.GetOverlayCount(true, false);
        for (int i = 0; i < overlays; ++i)
            if (CVekfile* overlay = target.GetOverlay(i))
                if (CVekfileOverlayParameters* parameters = overlay->GetOverlayParameters())
                    parameters->SetProbeAlignmentMode(1);
    }
    return result;
}

bool ApplyCorrectionFile(CVekfile& run, const CString& path, bool celsius)
{
    auto correction = std::make_unique<CMeasurementCorrection>();
    // On failure the unique_ptr frees the correction and the run has not been touched yet.
    if (path.IsEmpty() || LoadMeasurementCorrection(correction.get(), path, 0) != 1)
        return false;
    run.SetMeasurementCorrection(correction.release(), true);
    run.ApplyMeasurementCorrections(celsius ? 1 : 0);
    return true;
}

void PlaceMergedProbes(CVekfile& target, const SPasteMergeResult& merge,
                       const std::function<void(CProduct*, CVekfile*)>& syncMap)
{
    CProduct* product = target.GetProduct();
    if (!product)
        return;
    // The map must have entries for the new probes before their labels can be copied into it.
    if (syncMap)
        syncMap(product, &target);
    target.CopyProbeLabels(false);
    if (!merge.aligned)
        return;
    product->SetProbeAlignmentMode(1);
    product->SetProbeAlignmentParameter(0);
    // Synchronised again under the new alignment mode, and before the positions are set, because
    // the callback may write positions of its own.
    if (syncMap)
        syncMap(product, &target);
    // The merged probes are the last entries of the map; they are placed
    // only while the product aligns its probes by position.
    const int entries = product->GetProbeMapEntryCount();
    if (product->GetAlignmentOption() != 0)
        for (int i = std::max(entries - merge.probeCount, 0); i < entries; ++i)
            if (CProbeMapEntry* entry = product->GetProbeMapEntry(i))
                entry->SetX(CMillimeters(merge.position, kLengthMillimeters));
    // Positions may be negative here: entries at 0 and -3000 mm end up at 3000 and 0.
    product->NormaliseXPositions();
}
