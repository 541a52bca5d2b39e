/*
 * Builds, copies, stores and reloads a tolerance curve whose traces are probe results kept by
 * position in m_aProbeResults. The constructors that take band data pass it to a builder and keep
 * the outcome in m_nBuildStatus, which is where a caller learns of it. Value lists go through
 * SetBandValues, AddBandTrace and MakeTraceFromValues, which lays samples on the grid of
 * m_nPointCount and m_tInterval, so both must be set first; SetBandTrace and SetTrace then put
 * each trace in its place. The curve owns two optional heap companions and copies them by content,
 * not by pointer.
 */
#include "kalvix/model/curves/tolerance_curve.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/curves/tolerance_band.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/curves/tolerance_curve_shapes.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <new>
#include <string>

// VERSIONABLE_SCHEMA lets a record with another schema number reach the range check in Serialize
// instead of being refused by the archive.
IMPLEMENT_SERIAL(CToleranceCurve, CObject, CToleranceCurve::kSchema | VERSIONABLE_SCHEMA)

namespace {

// Name of the child storage holding the advanced band information; stored documents are found by
// it, so changing it would lose that part of them.
constexpr const char* kAdvancedBandInfoChild = "ToleranceCurveAdvancedBandInfo";

// Reads a stored curve's common part into a plain curve, then the name in
// the class record that follows it, if any.
class CStoredCurveKindReader : public CObject
{
public:
    // Read only, whatever the archive's direction. Reading the common part first moves the archive
    // to the point where a kind's own class record would begin; until such a record turns up, the
    // name stays that of the plain curve.
    void Serialize(CArchive& ar) override
    {
        CToleranceCurve curve;
        curve.Serialize(ar);
        curve.SetProcessFileOwned(true);  // whatever it read goes with it
        m_strKind = curve.GetRuntimeClass()->m_lpszClassName;
        WORD tag = 0;
        try {
            ar >> tag;
        } catch (CArchiveException* e) {
            e->Delete();  // the record ends with the common part
            return;
        }
        // In an MFC archive 0xFFFF introduces a class described in full: schema, name length, then
        // the name without a terminator. Any other tag carries no name here, so the plain curve's
        // name stands.
        if (tag != 0xFFFF)
            return;
        WORD schema = 0;
        WORD length = 0;
        ar >> schema >> length;
        // Checked before the length is used to size the buffer, so a damaged record cannot ask for
        // up to 65535 characters. The exception ends in ReadStoredKindName, which then gives an
        // empty name.
        if (length == 0 || length > 64)
            AfxThrowArchiveException(CArchiveException::badClass);
        std::string name(length, '\0');
        if (ar.Read(name.data(), length) != length)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        m_strKind = name.c_str();
    }

    CString m_strKind;
};

}  // namespace

CToleranceCurve::CToleranceCurve()
{
    SetOvenStartOffset(CMilliseconds(0), true, false, false);
}

CToleranceCurve::CToleranceCurve(const CToleranceCurve& other)
    : CIdealCurve(other),
      m_nBuildStatus(other.m_nBuildStatus),
      m_nBandCount(other.m_nBandCount),
      m_nCurveKind(other.m_nCurveKind)
{
    // CopyCompanionsFrom tests and deletes this object's own companion pointers, so they must
    // already be null when it is called from a constructor.
    CopyCompanionsFrom(other);
}

// Sets only the grid; no trace is made and the build status keeps its initial value.
CToleranceCurve::CToleranceCurve(int pointCount, const CMilliseconds& interval)
{
    m_nPointCount = pointCount;
    m_tInterval = interval;
}

CToleranceCurve::CToleranceCurve(const CMilliseconds& duration, const CDegreesC& startTemp,
                                 const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                 const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                 const CDegreesC& outerLower)
{
    // The base shape: a kind's override is not reached from here.
    m_nBuildStatus = CToleranceCurve::BuildBandFromTemplate(duration, startTemp, peakTemp, innerUpper,
                                                            innerLower, outerUpper, outerLower);
}

CToleranceCurve::CToleranceCurve(const CProbeResult* upper, const CProbeResult* lower, int pointCount,
                                 const std::vector<double>& innerUpper, const std::vector<double>& innerLower,
                                 const std::vector<double>& outerUpper, const std::vector<double>& outerLower,
                                 const std::vector<CMilliseconds>& segmentStarts, CProcessFile* processFile,
                                 const CMilliseconds* windowStart, const CMilliseconds* windowEnd)
{
    m_pProcessFile = processFile;
    m_nBuildStatus = BuildBandFromSourcesAndSegments(upper, lower, pointCount, innerUpper, innerLower,
                                                     outerUpper, outerLower, segmentStarts, windowStart,
                                                     windowEnd);
}

CToleranceCurve::CToleranceCurve(const CProbeResult* upper, const CProbeResult* lower, int pointCount,
                                 const CDegreesC& innerUpper, const CDegreesC& innerLower,
                                 const CDegreesC& outerUpper, const CDegreesC& outerLower,
                                 CProcessFile* processFile)
{
    m_pProcessFile = processFile;
    m_nBuildStatus =
        BuildBandFromSources(upper, lower, pointCount, innerUpper, innerLower, outerUpper, outerLower);
}

CToleranceCurve::CToleranceCurve(const CProbeResult* ideal, int pointCount, const CProbeResult* innerUpper,
                                 const CProbeResult* innerLower, const CProbeResult* outerUpper,
                                 const CProbeResult* outerLower, CProcessFile* processFile)
{
    m_pProcessFile = processFile;
    m_nBuildStatus = BuildBandFromTraces(ideal, pointCount, innerUpper, innerLower, outerUpper, outerLower);
}

CToleranceCurve::CToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                                 const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                 const CDegreesC& outerLower, CProcessFile* processFile)
{
    m_pProcessFile = processFile;
    m_nBuildStatus = BuildBandFromOffsets(ideal, pointCount, innerUpper, innerLower, outerUpper, outerLower);
}

CToleranceCurve& CToleranceCurve::operator=(const CToleranceCurve& other)
{
    // Without this test, self-assignment would delete the advanced band information in
    // CopyCompanionsFrom and then read from it.
    if (this == &other)
        return *this;
    CIdealCurve::operator=(other);
    // A copy of a built curve is built as well, whichever way it was made.
    m_nBuildStatus = other.m_nBuildStatus;
    m_nBandCount = other.m_nBandCount;
    CopyCompanionsFrom(other);
    m_nCurveKind = other.m_nCurveKind;
    return *this;
}

CToleranceCurve::~CToleranceCurve()
{
    delete m_pAdditionalParameters;
    delete m_pAdvancedBandInfo;
}

void CToleranceCurve::CopyFrom(const CToleranceCurve& other)
{
    *this = other;
}

// Makes both companions match the other curve's, including their absence. Allocation does not
// throw for the companion object itself: when memory is short the curve is left without that
// companion, so users must test for null even after copying from a curve that has one.
void CToleranceCurve::CopyCompanionsFrom(const CToleranceCurve& other)
{
    if (other.m_pAdditionalParameters) {
        // An existing parameter object is reused and only its content changes, so pointers to it
        // stay valid. The advanced band information below is always replaced, so pointers to that
        // do not.
        if (!m_pAdditionalParameters)
            m_pAdditionalParameters = new (std::nothrow) CToleranceCurveAdditionalParameters;
        if (m_pAdditionalParameters)
            m_pAdditionalParameters->CopyFrom(*other.m_pAdditionalParameters);
    } else {
        delete m_pAdditionalParameters;
        m_pAdditionalParameters = nullptr;
    }
    delete m_pAdvancedBandInfo;
    m_pAdvancedBandInfo = nullptr;
    if (other.m_pAdvancedBandInfo) {
        m_pAdvancedBandInfo = new (std::nothrow) CToleranceCurveAdvancedBandInformation;
        if (m_pAdvancedBandInfo)
            m_pAdvancedBandInfo->CopyFrom(*other.m_pAdvancedBandInfo);
    }
}

// Takes ownership: the object must come from new and is deleted by the destructor or by the next
// replacement. Null just removes the present one.
void CToleranceCurve::SetAdditionalParameters(CToleranceCurveAdditionalParameters* parameters)
{
    // Setting the same object again must not delete it and then keep the dangling pointer.
    if (parameters == m_pAdditionalParameters)
        return;
    delete m_pAdditionalParameters;
    m_pAdditionalParameters = parameters;
}

void CToleranceCurve::SetAdvancedBandInfo(CToleranceCurveAdvancedBandInformation* info)
{
    if (info == m_pAdvancedBandInfo)
        return;
    delete m_pAdvancedBandInfo;
    m_pAdvancedBandInfo = info;
}

// ---------------------------------------------------------------------------
// Stored form

void CToleranceCurve::Serialize(CArchive& ar)
{
    // The run record; the ideal curve's two fields follow in this record.
    CVekfile::Serialize(ar);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CToleranceCurve));
        // The flag goes into the archive, the information itself into a child storage. Only a flag
        // of 1 makes the reader look for the child. A child that cannot be written fails the whole
        // save, so no flag is left pointing at nothing.
        const int hasAdvanced = m_pAdvancedBandInfo ? 1 : 0;
        ar << m_nBuildStatus << m_nPointCount << m_tInterval << m_nBandCount << m_nCurveKind << hasAdvanced;
        if (hasAdvanced && !CModelStorage::SerializeChild(storage, kAdvancedBandInfoChild, m_pAdvancedBandInfo))
            AfxThrowArchiveException(CArchiveException::genericException);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CToleranceCurve), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Fields are read in the order they were written, and each schema only adds at the end: 2 the
    // band count, 3 the kind, 4 the advanced flag. A schema 2 record thus ends after the band
    // count. A new field has to go last, under a higher schema number.
    ar >> m_nBuildStatus >> m_nPointCount >> m_tInterval;
    if (schema >= 2)
        ar >> m_nBandCount;
    else
        m_nBandCount = 2;
    if (schema >= 3)
        ar >> m_nCurveKind;
    // Done before the schema test, so loading an older record into a curve that already held
    // advanced information leaves none behind.
    delete m_pAdvancedBandInfo;
    m_pAdvancedBandInfo = nullptr;
    if (schema >= 4) {
        int hasAdvanced = 0;
        ar >> hasAdvanced;
        if (hasAdvanced == 1) {
            m_pAdvancedBandInfo = new CToleranceCurveAdvancedBandInformation;
            // Unlike on saving, a child that cannot be read is not an error: the curve loads
            // without its advanced information.
            if (!CModelStorage::SerializeChild(storage, kAdvancedBandInfoChild, m_pAdvancedBandInfo)) {
                delete m_pAdvancedBandInfo;
                m_pAdvancedBandInfo = nullptr;
            }
        }
    }
}

// Finds the class name of a stored curve without building that class. Empty when the child cannot
// be read or reading throws; a record with no further class name gives the plain curve's name.
CString CToleranceCurve::ReadStoredKindName(CStructuredStorage* parent, const char* childName)
{
    CStoredCurveKindReader reader;
    try {
        if (!CModelStorage::SerializeChild(parent, childName, &reader))
            return CString();
    } catch (CException* e) {
        e->Delete();
        return CString();
    }
    return reader.m_strKind;
}

// The four flags are ignored; every stored trace counts.
int CToleranceCurve::GetProbeCount(bool, bool, bool, bool) const
{
    return static_cast<int>(m_aProbeResults.size());
}

CIdealCurve* CToleranceCurve::Clone() const
{
    // The caller owns the copy, and gets null when there is no memory for the curve object.
    return new (std::nothrow) CToleranceCurve(*this);
}

// ---------------------------------------------------------------------------
// Traces

CProbeResult* CToleranceCurve::GetTrace(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_aProbeResults.size()))
        return nullptr;
    return m_aProbeResults[static_cast<std::size_t>(position)];
}

// Replaces the trace at a position; a null trace only clears it. For a negative position nothing
// happens and the trace stays the caller's.
void CToleranceCurve::SetTrace(CProbeResult* trace, int position)
{
    if (position < 0)
        return;
    if (position < static_cast<int>(m_aProbeResults.size()))
        RemoveProbeResult(position);
    if (!trace)
        return;
    // Probe numbers count from 1 and positions from 0, so position 2 becomes probe 3. The number
    // is set before the trace is added, so the list receives it already numbered.
    trace->SetProbeNumber(position + 1);
    AddProbeResult(trace);
}

void CToleranceCurve::SetIdealTrace(CProbeResult* trace)
{
    SetTrace(trace, traceIdeal);
    // The ideal trace decides the curve's point count; clearing it leaves the count as it was.
    if (trace)
        m_nPointCount = trace->GetSampleCount();
}

// Level 0 is the ideal, for which upper is ignored; 1 is the inner band and 2 the outer.
void CToleranceCurve::SetBandTrace(int level, int upper, CProbeResult* trace)
{
    switch (level) {
    case 0:
        SetIdealTrace(trace);
        break;
    case 1:
        SetTrace(trace, upper ? traceInnerUpper : traceInnerLower);
        break;
    case 2:
        SetTrace(trace, upper ? traceOuterUpper : traceOuterLower);
        break;
    default:
        // Not a band level: the trace stays the caller's.
        break;
    }
}

void CToleranceCurve::MakeTraceFromValues(const std::vector<double>& values, CProbeResult* trace) const
{
    if (!trace)
        return;
    // The shorter of grid and list wins, so the read never runs past the values: 100 points and 80
    // values give 80 samples. With nothing to copy, the trace stays empty.
    int count = m_nPointCount;
    if (count > static_cast<int>(values.size()))
        count = static_cast<int>(values.size());
    if (count <= 0)
        return;
    trace->AppendSegment(values.data(), m_tInterval, CMilliseconds(0), count);
}

void CToleranceCurve::AddBandTrace(int level, int upper, const std::vector<double>& values)
{
    // Tested before allocating, because SetBandTrace does not take over a trace of an unknown
    // level and it would leak.
    if (level < 0 || level > 2)
        return;
    CProbeResult* trace = new CProbeResult(0);
    MakeTraceFromValues(values, trace);
    SetBandTrace(level, upper, trace);
}

// Adds the traces in ascending position. The ideal comes third and resets m_nPointCount, which
// then caps the two lower traces, so the five lists should have one length: with 60 ideal values
// and 80 in the others, the upper traces get 80 samples and the lower ones 60.
void CToleranceCurve::SetBandValues(const std::vector<double> (&traces)[5])
{
    AddBandTrace(2, 1, traces[CBandValues::outerUpper]);
    AddBandTrace(1, 1, traces[CBandValues::innerUpper]);
    AddBandTrace(0, 0, traces[CBandValues::ideal]);
    AddBandTrace(1, 0, traces[CBandValues::innerLower]);
    AddBandTrace(2, 0, traces[CBandValues::outerLower]);
}

void CToleranceCurve::ApplyStartOffset(const CMilliseconds& start)
{
    SetOvenStartOffset(start, true, false, false);
}

// Goes straight to SetTrace, so unlike an ideal trace added by AddBandTrace it leaves
// m_nPointCount alone. The position must not be negative.
void CToleranceCurve::StoreSourceTrace(int position, const std::vector<double>& values)
{
    CProbeResult* trace = new CProbeResult(0);
    MakeTraceFromValues(values, trace);
    SetTrace(trace, position);
}

// ---------------------------------------------------------------------------
// Default shape

int CToleranceCurve::BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                           const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                           const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                           const CDegreesC& outerLower)
{
    // Fixed values that do not depend on the duration. They are set before BuildBandFromShape
    // runs, so any of them it sets itself will stand.
    m_nPointCount = 3;
    m_nBuildStatus = 1;
    m_tInterval = CMilliseconds(10);
    m_nCurveKind = kindOrdinary;
    std::vector<double> timePercent;
    std::vector<double> tempPercent;
    CToleranceCurveShapes::GetShape(CToleranceCurveShapes::shapeTriangle, timePercent, tempPercent);
    BuildBandFromShape(duration, startTemp, peakTemp, innerUpper, innerLower, outerUpper, outerLower,
                       timePercent, tempPercent);
    return 1;
}
