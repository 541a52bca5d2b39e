// The characterised oven's members, simple operations and stored form.
#include "kalvix/prediction/oven/characterized_oven.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cfloat>
#include <cstdio>

// Holds what was learned of one oven and moves it to and from an archive. Artefact runs enter
// through AddArtefactRun, which keeps each one twice: a working copy that gives the sample axis,
// and a recorded copy from which Reset(FALSE) restores the working one. New coefficient series
// take their length and interval from probe 0 of working run 0, so a run must be present before
// values are set. Storing writes the recorded runs, and loading sends them back through
// AddArtefactRun, so both copies start equal again.
IMPLEMENT_SERIAL(CCharacterizedOven, COven, VERSIONABLE_SCHEMA | 3)

namespace
{
// Indexed by the Series values seriesF to seriesK (0 to 5), so the order must follow the enum. The
// letters become part of stored child names; changing one would make existing records unreadable.
// seriesConvection (6) lies past the end and is named separately.
const char* const kCoefficientLetters[] = {"f", "g", "h", "i", "j", "k"};

// A sub-storage the record names; missing while loading fails the load.
std::unique_ptr<CStructuredStorage> OpenOvenSub(CStructuredStorage* parent, const char* name)
{
    auto sub = CModelStorage::OpenSub(parent, name);
    // The storing branch of Serialize comes through here too, so a null result also ends a store.
    // Callers can use the returned storage without checking it.
    if (!sub)
        AfxThrowArchiveException(CArchiveException::genericException);
    return sub;
}

// Lets a count or flag be read inside an expression.
int ReadOvenInt(CArchive& ar)
{
    int value = 0;
    ar >> value;
    return value;
}
}  // namespace

CCharacterizedOven::CCharacterizedOven()
{
    // Set once here, so that SetError needs to pass only the small detail code.
    m_error.SetFacility(kFacility);
}

// Defined here rather than in the header because the unique_ptr members need the complete CVekfile
// and CProbeResult types to delete them.
CCharacterizedOven::~CCharacterizedOven()
{
    Reset(TRUE);
}

// The oven keeps ownership. Null for an index out of range, which the methods built on this one
// use as their test for a missing run.
CVekfile* CCharacterizedOven::GetArtefactRun(int i) const
{
    return i >= 0 && i < GetArtefactRunCount() ? m_workingRuns[static_cast<std::size_t>(i)].get() : nullptr;
}

CVekfile* CCharacterizedOven::GetRecordedArtefactRun(int i) const
{
    return i >= 0 && i < static_cast<int>(m_recordedRuns.size()) ? m_recordedRuns[static_cast<std::size_t>(i)].get()
                                                                  : nullptr;
}

CRecipe* CCharacterizedOven::GetArtefactRecipe(int i) const
{
    const CVekfile* run = GetArtefactRun(i);
    return run ? run->GetRecipe() : nullptr;
}

// Working run 0 speaks for the oven. The speed is read into a local first, so *speed stays DBL_MAX
// on failure.
BOOL CCharacterizedOven::GetLineSpeed(double* speed) const
{
    *speed = DBL_MAX;
    const CVekfile* run = GetArtefactRun(0);
    double v = 0;
    if (!run || !run->GetLineSpeed(v, 0))
        return FALSE;
    *speed = v;
    return TRUE;
}

BOOL CCharacterizedOven::GetMetaZone(int i, CMetaZone* zone) const
{
    const CMetaZone* found = GetMetaZonePointer(i);
    if (!found || !zone)
        return FALSE;
    *zone = *found;
    return TRUE;
}

// Points into the vector, so the result must not be kept across a change to the meta zones, such
// as Reset.
const CMetaZone* CCharacterizedOven::GetMetaZonePointer(int i) const
{
    return i >= 0 && i < GetMetaZoneCount() ? &m_metaZones[static_cast<std::size_t>(i)] : nullptr;
}

// Null means either an index outside the enum or a series not set yet; callers cannot tell the two
// apart.
CProbeResult* CCharacterizedOven::SeriesOf(int series) const
{
    return series >= 0 && series < seriesCount ? m_series[series].get() : nullptr;
}

// DBL_MAX marks a missing series. The sample index is not checked here; that is left to GetValue.
double CCharacterizedOven::SeriesValue(int series, int i) const
{
    const CProbeResult* s = SeriesOf(series);
    return s ? s->GetValue(static_cast<unsigned>(i)) : DBL_MAX;
}

BOOL CCharacterizedOven::HasCoefficients() const
{
    // Covers the seven series f to k and convection. Compensation and panel emissivities are
    // optional and do not count.
    for (int s = seriesF; s <= seriesConvection; ++s)
        if (!m_series[s])
            return FALSE;
    return TRUE;
}

// All three series must exist, otherwise all three outputs stay DBL_MAX. TRUE says only that the
// series are there, not that sample i lies within them.
BOOL CCharacterizedOven::GetAirCoefficients(int i, double* f, double* g, double* h) const
{
    *f = *g = *h = DBL_MAX;
    if (!m_series[seriesF] || !m_series[seriesG] || !m_series[seriesH])
        return FALSE;
    *f = GetCoefficientF(i);
    *g = GetCoefficientG(i);
    *h = GetCoefficientH(i);
    return TRUE;
}

BOOL CCharacterizedOven::GetRadiantCoefficients(int i, double* ci, double* cj, double* ck) const
{
    *ci = *cj = *ck = DBL_MAX;
    if (!m_series[seriesI] || !m_series[seriesJ] || !m_series[seriesK])
        return FALSE;
    *ci = GetCoefficientI(i);
    *cj = GetCoefficientJ(i);
    *ck = GetCoefficientK(i);
    return TRUE;
}

int CCharacterizedOven::GetCoefficientSampleCount() const
{
    // A resampled series takes precedence over the fitted one, here and in
    // GetCoefficientSampleInterval, so count and interval describe the same axis.
    if (m_resampled[0])
        return m_resampled[0]->GetSampleCount();
    return m_series[seriesF] ? m_series[seriesF]->GetSampleCount() : 0;
}

BOOL CCharacterizedOven::GetCoefficientSampleInterval(CMilliseconds* interval) const
{
    const CProbeResult* s = m_resampled[0] ? m_resampled[0].get() : m_series[seriesF].get();
    *interval = CMilliseconds(0);
    // The first segment's interval stands for the whole series, as NewCoefficientSeries builds
    // series with a single interval. On failure the output is 0 ms.
    if (!s || s->GetSampleIntervalCount() == 0)
        return FALSE;
    *interval = s->GetSegmentInterval(0);
    return TRUE;
}

const CProbeResult* CCharacterizedOven::ArtefactProbe(int run, int probe) const
{
    const CVekfile* r = GetArtefactRun(run);
    return r ? r->GetProbeResult(probe) : nullptr;
}

// A series of zeros on the artefact axis, owned by the caller. If probe 0 has 600 samples at 500
// ms, the result has 600 zeros at 500 ms, the last one 299.5 s after the first.
CProbeResult* CCharacterizedOven::NewCoefficientSeries() const
{
    const CProbeResult* p0 = ArtefactProbe(0, 0);
    if (!p0 || p0->GetSampleIntervalCount() == 0)
        return nullptr;
    auto* series = new CProbeResult(0);
    const std::vector<double> zeros(static_cast<std::size_t>(p0->GetSampleCount()), 0.0);
    series->SetData(zeros.data(), static_cast<int>(zeros.size()), p0->GetSegmentInterval(0), 0);
    return series;
}

BOOL CCharacterizedOven::SetCoefficientValues(int series, const double* values, int count)
{
    if (series < 0 || series >= seriesCount)
        return FALSE;
    std::unique_ptr<CProbeResult> made(NewCoefficientSeries());
    // Checked before values is read, since SetData takes count entries from it. A mismatch leaves
    // the present series untouched, because the slot is replaced only at the end.
    if (!made || made->GetSampleCount() != count)
        return FALSE;
    made->SetData(values, count, made->GetSegmentInterval(0), 0);
    m_series[series] = std::move(made);
    return TRUE;
}

void CCharacterizedOven::DeleteSeries()
{
    for (auto& s : m_series)
        s.reset();
    // The resampled series are dropped with the fitted ones; otherwise GetCoefficientSampleCount
    // would go on reporting their axis.
    for (auto& s : m_resampled)
        s.reset();
}

CVekfile* CCharacterizedOven::CreateArtefactRun(const CRecipe* recipe) const
{
    auto* file = new CProcessFile;
    // The qualified call bypasses any override of Clone, so the base class's copy is taken.
    file->SetOven(COven::Clone(), 1);
    file->SetProduct(CreateArtefactProduct());
    file->SetRecipe(recipe != nullptr ? recipe->Clone() : nullptr, 1);
    auto* run = new CVekfile;
    run->SetProcessFile(file);
    return run;
}

CProbeResult* CCharacterizedOven::GetRunSensorTrace(int i) const
{
    const CVekfile* run = GetArtefactRun(i);
    return run != nullptr && run->GetProbeCount(true) > 0 ? run->GetProbeResult(0) : nullptr;
}

// The run is not const because its full zoom may be updated. That happens before copying, so both
// copies carry it. A fourth run is refused.
BOOL CCharacterizedOven::AddArtefactRun(CVekfile& run)
{
    if (GetArtefactRunCount() >= kMaxArtefactRuns)
        return FALSE;
    if (!run.HasFullZoom())
        run.UpdateFullZoom();
    m_workingRuns.push_back(std::make_unique<CVekfile>(run));
    m_recordedRuns.push_back(std::make_unique<CVekfile>(run));
    return TRUE;
}

// With recalc, FALSE can also mean that the compensation failed; the profile has been added all
// the same. Loading passes FALSE to avoid a calculation per profile.
BOOL CCharacterizedOven::AddTestProfile(const CVekfile& run, BOOL recalc)
{
    std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(run));
    if (!copy)
        return FALSE;
    m_testProfiles.push_back(std::move(copy));
    return recalc ? CalculateCompensation() : TRUE;
}

CVekfile* CCharacterizedOven::GetTestProfile(int i) const
{
    return i >= 0 && i < GetTestProfileCount() ? m_testProfiles[static_cast<std::size_t>(i)].get() : nullptr;
}

BOOL CCharacterizedOven::RemoveTestProfile(int i)
{
    // -1 means the last profile: with three profiles it becomes 2. With none it stays -1 and the
    // range check below rejects it.
    if (i == -1)
        i = GetTestProfileCount() - 1;
    if (i < 0 || i >= GetTestProfileCount())
        return FALSE;
    m_testProfiles.erase(m_testProfiles.begin() + i);
    // Without profiles there is nothing to compensate from, so the series is dropped instead of
    // recalculated.
    if (m_testProfiles.empty())
    {
        m_series[seriesCompensation].reset();
        return TRUE;
    }
    // FALSE here reports a failed recalculation; the profile is already gone.
    return CalculateCompensation();
}

void CCharacterizedOven::ClearTestProfiles()
{
    m_testProfiles.clear();
    m_series[seriesCompensation].reset();
}

// Clears every derived result in both modes; clearRuns decides only whether the runs go or return
// to their recorded state. The sensor, the limits and the description are kept.
void CCharacterizedOven::Reset(BOOL clearRuns)
{
    if (clearRuns)
    {
        m_workingRuns.clear();
        m_recordedRuns.clear();
    }
    else
    {
        // Assigns into the existing objects, so pointers obtained from GetArtefactRun stay valid.
        for (std::size_t i = 0; i < m_workingRuns.size() && i < m_recordedRuns.size(); ++i)
            *m_workingRuns[i] = *m_recordedRuns[i];
    }
    m_metaZones.clear();
    m_testProfiles.clear();
    m_characterised = 0;
    m_aligned = 0;
    DeleteSeries();
    m_setPoints1.clear();
    m_setPoints2.clear();
}

// Takes over the plain oven fields only. Runs, meta zones and coefficients stay as they are, even
// if the zones differ; a null oven changes nothing.
void CCharacterizedOven::CopyOvenDescription(const COven* oven)
{
    if (!oven)
        return;
    m_strManufacturer = oven->m_strManufacturer;
    m_strType = oven->m_strType;
    m_strComments = oven->m_strComments;
    m_length = oven->m_length;
    m_zones = oven->m_zones;
    m_mimics = oven->m_mimics;
    m_bReadOnlyAccepted = oven->m_bReadOnlyAccepted;
}

// Works in the direction of the archive. Storing reads from runs, which must hold at least count
// entries; loading ignores that argument and adds through the public add methods.
void CCharacterizedOven::SerializeRuns(CArchive& ar, std::vector<std::unique_ptr<CVekfile>>& runs,
                                       const char* collection, const char* pattern, int count, bool testProfiles)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    // No sub-storage is created for an empty collection, so loading must not try to open one
    // either.
    if (count <= 0 || !storage)
        return;
    auto sub = OpenOvenSub(storage, collection);
    char name[48];
    for (int i = 0; i < count; ++i)
    {
        // The name is the key for finding the child again: index 2 gives "ArtefactRun2".
        std::snprintf(name, sizeof name, pattern, i);
        if (ar.IsStoring())
        {
            if (!CModelStorage::SerializeChild(sub.get(), name, runs[static_cast<std::size_t>(i)].get()))
                AfxThrowArchiveException(CArchiveException::genericException);
            continue;
        }
        // Read into a temporary, because the add methods make their own copies and AddArtefactRun
        // fills both run lists.
        CVekfile run;
        if (!CModelStorage::SerializeChild(sub.get(), name, &run))
            AfxThrowArchiveException(CArchiveException::genericException);
        if (testProfiles)
            AddTestProfile(run, FALSE);
        else
            AddArtefactRun(run);
    }
}

// Both branches must handle the same fields in the same order, since the archive is read
// sequentially. The base record comes first, ahead of this class's own schema.
void CCharacterizedOven::Serialize(CArchive& ar)
{
    COven::Serialize(ar);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[48];
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CCharacterizedOven));
        ar << m_characterised;
        // The recorded runs are stored, not the working ones, so changes made to the working
        // copies are not saved.
        const int runs = static_cast<int>(m_recordedRuns.size());
        ar << runs;
        SerializeRuns(ar, m_recordedRuns, "ArtefactRuns", "ArtefactRun%d", runs, false);
        ar << (m_sensor ? 1 : 0);
        if (m_sensor && storage && !CModelStorage::SerializeStream(storage, "Sensor", m_sensor.get()))
            AfxThrowArchiveException(CArchiveException::genericException);
        const int zones = GetMetaZoneCount();
        ar << zones;
        if (zones > 0 && storage)
        {
            auto sub = OpenOvenSub(storage, "MetaZones");
            for (int i = 0; i < zones; ++i)
            {
                std::snprintf(name, sizeof name, "MetaZone%d", i);
                if (!CModelStorage::SerializeChild(sub.get(), name, &m_metaZones[static_cast<std::size_t>(i)]))
                    AfxThrowArchiveException(CArchiveException::genericException);
            }
        }
        std::unique_ptr<CStructuredStorage> coefficients;
        for (int s = seriesF; s <= seriesConvection; ++s)
        {
            // A flag is written for each of the seven series, present or not, so that loading
            // knows which children to expect.
            ar << (m_series[s] ? 1 : 0);
            if (!m_series[s] || !storage)
                continue;
            // Opened at the first series present, so an oven without coefficients gets no
            // "Coefficients" sub-storage.
            if (!coefficients)
                coefficients = OpenOvenSub(storage, "Coefficients");
            // The letter table has no entry for convection. For example, s = 2 gives
            // "Coefficienth" and s = 6 "ConvectionCoefficients".
            if (s == seriesConvection)
                std::snprintf(name, sizeof name, "ConvectionCoefficients");
            else
                std::snprintf(name, sizeof name, "Coefficient%s", kCoefficientLetters[s]);
            if (!CModelStorage::SerializeChild(coefficients.get(), name, m_series[s].get()))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        ar << m_minimumSetTemperature << m_maximumSetTemperature << m_defaultFirstZoneTemperature
           << m_defaultLastZoneTemperature;
        ar << m_maximumLineSpeed << m_defaultLineSpeed << m_setPointResolution;
        const int profiles = GetTestProfileCount();
        ar << profiles;
        SerializeRuns(ar, m_testProfiles, "TestProfiles", "TestProfile%d", profiles, true);
        ar << m_description;
        // Kept at the end in the order of the schemas that introduced them, so that older records
        // simply stop earlier.
        for (int s : {seriesCompensation, seriesPanelEmissivity})
        {
            ar << (m_series[s] ? 1 : 0);
            const char* stream = s == seriesCompensation ? "CompensationCoefficients" : "PanelEmissivities";
            if (m_series[s] && storage && !CModelStorage::SerializeStream(storage, stream, m_series[s].get()))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CCharacterizedOven), &schema);
    // The class is registered as versionable, so older schemas reach this point and the accepted
    // range has to be checked here.
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The runs below are appended; leftovers would use up the three places AddArtefactRun allows.
    Reset(TRUE);
    ar >> m_characterised;
    // Stops after the flag with the runs and series empty. The rest of the record stays unread in
    // the archive.
    if (m_loadHeaderOnly)
        return;
    // A stored run holds at least its class record and a few fields: a count
    // the rest of the stream cannot carry marks a damaged record.
    const int runs = CModelStorage::CheckCount(ReadOvenInt(ar), kMaxArtefactRuns + 16);
    // Up to 19 runs (3 + 16) are let through by the count check, but AddArtefactRun keeps only the
    // first three and its result is not looked at, so further runs are read and dropped.
    SerializeRuns(ar, m_recordedRuns, "ArtefactRuns", "ArtefactRun%d", runs, false);
    // Reset leaves the sensor alone, so an earlier one has to be removed here in case the record
    // has none.
    m_sensor.reset();
    if (ReadOvenInt(ar) == 1)
    {
        // Makes the object that the stream is then read into.
        CreateSensor();
        if (!storage || !CModelStorage::SerializeStream(storage, "Sensor", m_sensor.get()))
            AfxThrowArchiveException(CArchiveException::genericException);
    }
    const int zones = CModelStorage::CheckCount(ReadOvenInt(ar), 10000);
    if (zones > 0 && storage)
    {
        auto sub = OpenOvenSub(storage, "MetaZones");
        for (int i = 0; i < zones; ++i)
        {
            CMetaZone zone;
            std::snprintf(name, sizeof name, "MetaZone%d", i);
            if (!CModelStorage::SerializeChild(sub.get(), name, &zone))
                AfxThrowArchiveException(CArchiveException::genericException);
            // Added only once it has been read in full, so a failed read leaves no partial zone
            // behind.
            m_metaZones.push_back(zone);
        }
    }
    std::unique_ptr<CStructuredStorage> coefficients;
    for (int s = seriesF; s <= seriesConvection; ++s)
    {
        if (ReadOvenInt(ar) != 1)
            continue;
        if (!storage)
            AfxThrowArchiveException(CArchiveException::genericException);
        if (!coefficients)
            coefficients = OpenOvenSub(storage, "Coefficients");
        if (s == seriesConvection)
            std::snprintf(name, sizeof name, "ConvectionCoefficients");
        else
            std::snprintf(name, sizeof name, "Coefficient%s", kCoefficientLetters[s]);
        auto series = std::make_unique<CProbeResult>(0);
        if (!CModelStorage::SerializeChild(coefficients.get(), name, series.get()))
            AfxThrowArchiveException(CArchiveException::genericException);
        // The slot is filled only after a successful read; if the read throws, it stays null from
        // the Reset above.
        m_series[s] = std::move(series);
    }
    ar >> m_minimumSetTemperature >> m_maximumSetTemperature >> m_defaultFirstZoneTemperature >>
        m_defaultLastZoneTemperature;
    ar >> m_maximumLineSpeed >> m_defaultLineSpeed >> m_setPointResolution;
    const int profiles = CModelStorage::CheckCount(ReadOvenInt(ar), 10000);
    // Adds the profiles without recalculating; the compensation comes from the record below, or
    // stays unset for schema 1.
    SerializeRuns(ar, m_testProfiles, "TestProfiles", "TestProfile%d", profiles, true);
    ar >> m_description;
    for (int s : {seriesCompensation, seriesPanelEmissivity})
    {
        // Stopping is enough because the list follows schema order: schema 1 reads neither series,
        // schema 2 the compensation only, schema 3 both. Reading a flag the record does not hold
        // would run past its end.
        if (schema < (s == seriesCompensation ? 2u : 3u))
            break;
        if (ReadOvenInt(ar) != 1)
            continue;
        const char* stream = s == seriesCompensation ? "CompensationCoefficients" : "PanelEmissivities";
        auto series = std::make_unique<CProbeResult>(0);
        if (!storage || !CModelStorage::SerializeStream(storage, stream, series.get()))
            AfxThrowArchiveException(CArchiveException::genericException);
        m_series[s] = std::move(series);
    }
}
