/*
 * Implements five kinds of tolerance curve on top of CToleranceCurve, which holds and builds the
 * band itself. The oven, kiln and food kinds each own one heap-allocated analysis parameters
 * object, deep-copied on copy, assignment and set, and deleted with the curve; the furnace and
 * reflow kinds own none here. Template builds pick a shape table and hand its points to a base
 * class builder. Serialization writes the base data first, then a class record for the kind, then
 * the parameters object if there is one, and loading has to read in that same order.
 */
#include "kalvix/model/curves/tolerance_curve_kinds.h"

#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/curves/tolerance_curve_shapes.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <new>

// VERSIONABLE_SCHEMA lets the archive hand back a stored schema number that differs from kSchema
// instead of throwing a bad schema error. LoadKind depends on this to recognise records older than
// schema 2.
IMPLEMENT_SERIAL(COvenToleranceCurve, CObject, COvenToleranceCurve::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CKilnToleranceCurve, CObject, CKilnToleranceCurve::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CMultiToleranceCurve, CObject, CMultiToleranceCurve::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFurnaceToleranceCurve, CObject, CFurnaceToleranceCurve::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CReflowToleranceCurve, CObject, CReflowToleranceCurve::kSchema | VERSIONABLE_SCHEMA)

namespace {

// A kind's default shape from its table: status 1, interval 10 ms.
int BuildFromTable(CToleranceCurve& curve, int shape, const CMilliseconds& duration, const CDegreesC& startTemp,
                   const CDegreesC& peakTemp, const CDegreesC& innerUpper, const CDegreesC& innerLower,
                   const CDegreesC& outerUpper, const CDegreesC& outerLower)
{
    // Status and interval are written straight into the curve before the base builder runs, so
    // they replace whatever an earlier build or load left there and are already in place while the
    // band is made.
    curve.m_nBuildStatus = 1;
    curve.m_tInterval = CMilliseconds(10);
    std::vector<double> timePercent;
    std::vector<double> tempPercent;
    // Both vectors go in empty and come back as the table for this shape; the temperatures are
    // relative values that the builder combines with startTemp and peakTemp.
    CToleranceCurveShapes::GetShape(shape, timePercent, tempPercent);
    curve.BuildBandFromShape(duration, startTemp, peakTemp, innerUpper, innerLower, outerUpper, outerLower,
                             timePercent, tempPercent);
    // The result is the constant 1, so it carries no detail about the band that was built.
    return 1;
}

// Gives the caller its own heap copy. A null source yields null, and so does a failed allocation,
// so a null result alone does not tell the two apart.
template <class T>
T* CopyOf(const T* source)
{
    return source ? new (std::nothrow) T(*source) : nullptr;
}

// Writes the kind's class record and, when present, its parameters object.
void StoreKind(CArchive& ar, const CRuntimeClass* kind, const CObject* parameters)
{
    // The class record also carries the schema number of the kind, which LoadKind reads back to
    // decide whether a parameters object follows.
    ar.WriteClass(kind);
    if (parameters)
        ar.WriteObject(parameters);
}

// Reads the kind's class record and, from schema 2, one parameters object of
// the expected class. A damaged or missing part leaves no parameters: the
// format errors of the archive are dropped, everything else (memory
// exhaustion above all) goes on to the caller.
template <class T>
T* LoadKind(CArchive& ar, const CRuntimeClass* kind, const CRuntimeClass* expected)
{
    try {
        UINT schema = 0;
        ar.ReadClass(kind, &schema);
        // A schema 1 record ends with the class record, so nothing more may be read: the archive
        // would otherwise lose its place in the data that follows. With schema 1 this returns null
        // and the curve ends up without parameters; with schema 2 reading goes on to the object.
        if (schema < 2)
            return nullptr;
        CObject* object = ar.ReadObject(expected);
        // The cast guards the typed pointer: an object of another class fails it and is deleted
        // here, because nobody else would own it. A null object also gives null, and deleting null
        // does nothing.
        T* parameters = dynamic_cast<T*>(object);
        if (!parameters)
            delete object;
        return parameters;
    } catch (CArchiveException* e) {
        char message[256];
        e->GetErrorMessage(message, sizeof message);
        // MFC exceptions are caught by pointer and must be released through Delete, which frees
        // only those that were allocated on the heap.
        e->Delete();
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Oven

COvenToleranceCurve::COvenToleranceCurve() = default;

// The base copy constructor has to be named in the initializer list; without it the base would be
// default-constructed and the copied curve would lose its band. Clone relies on this constructor.
COvenToleranceCurve::COvenToleranceCurve(const COvenToleranceCurve& other) : CToleranceCurve(other)
{
    m_pValueParameters = new (std::nothrow) CVantrelValueAnalysisParameters;
    // A default parameters object is made first and then overwritten. If the source has none, the
    // copy therefore keeps the default object, whereas assignment from such a source leaves the
    // target with null.
    if (m_pValueParameters && other.m_pValueParameters)
        *m_pValueParameters = *other.m_pValueParameters;
}

COvenToleranceCurve::COvenToleranceCurve(int pointCount, const CMilliseconds& interval)
    : CToleranceCurve(pointCount, interval)
{
}

COvenToleranceCurve::COvenToleranceCurve(const CMilliseconds& duration, const CDegreesC& startTemp,
                                         const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                         const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                         const CDegreesC& outerLower)
    : CToleranceCurve(duration, startTemp, peakTemp, innerUpper, innerLower, outerUpper, outerLower)
{
}

COvenToleranceCurve::COvenToleranceCurve(const CProbeResult* ideal, int pointCount, const CProbeResult* innerUpper,
                                         const CProbeResult* innerLower, const CProbeResult* outerUpper,
                                         const CProbeResult* outerLower, CProcessFile* processFile)
    : CToleranceCurve(ideal, pointCount, innerUpper, innerLower, outerUpper, outerLower, processFile)
{
}

COvenToleranceCurve::COvenToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                                         const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                         const CDegreesC& outerLower, CProcessFile* processFile)
    : CToleranceCurve(ideal, pointCount, innerUpper, innerLower, outerUpper, outerLower, processFile)
{
}

COvenToleranceCurve& COvenToleranceCurve::operator=(const COvenToleranceCurve& other)
{
    // Self-assignment must leave early, since the parameters are deleted below before the source's
    // are copied and both would be the same object.
    if (this == &other)
        return *this;
    CToleranceCurve::operator=(other);
    delete m_pValueParameters;
    m_pValueParameters = CopyOf(other.m_pValueParameters);
    return *this;
}

COvenToleranceCurve::~COvenToleranceCurve()
{
    delete m_pValueParameters;
}

void COvenToleranceCurve::Serialize(CArchive& ar)
{
    CToleranceCurve::Serialize(ar);
    if (ar.IsStoring()) {
        StoreKind(ar, RUNTIME_CLASS(COvenToleranceCurve), m_pValueParameters);
        return;
    }
    delete m_pValueParameters;
    // Cleared before loading because LoadKind can still let a memory exception through. The member
    // is then null rather than pointing at the deleted object, and the destructor does not delete
    // it twice.
    m_pValueParameters = nullptr;
    m_pValueParameters = LoadKind<CVantrelValueAnalysisParameters>(ar, RUNTIME_CLASS(COvenToleranceCurve),
                                                                   RUNTIME_CLASS(CVantrelValueAnalysisParameters));
}

CIdealCurve* COvenToleranceCurve::Clone() const
{
    // The copy is returned as a new object that the caller must delete, with parameters separate
    // from this curve's. Null comes back if the memory for the curve object cannot be obtained.
    return new (std::nothrow) COvenToleranceCurve(*this);
}

int COvenToleranceCurve::BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                               const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                               const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                               const CDegreesC& outerLower)
{
    return BuildFromTable(*this, CToleranceCurveShapes::shapeOven, duration, startTemp, peakTemp, innerUpper,
                          innerLower, outerUpper, outerLower);
}

// Stores a private copy, so the caller keeps ownership of its argument. Passing null removes the
// current parameters.
void COvenToleranceCurve::SetValueParameters(const CVantrelValueAnalysisParameters* parameters)
{
    // Copy before delete: the argument may be this curve's own parameters object, which would be
    // gone if the delete came first.
    CVantrelValueAnalysisParameters* copy = CopyOf(parameters);
    delete m_pValueParameters;
    m_pValueParameters = copy;
}

// ---------------------------------------------------------------------------
// Kiln

CKilnToleranceCurve::CKilnToleranceCurve() : m_pQIParameters(new (std::nothrow) CQIAnalysisParameters(1)) {}

// The new set is built with 1, as in the other kiln constructors, and keeps those values when the
// source has no parameters.
CKilnToleranceCurve::CKilnToleranceCurve(const CKilnToleranceCurve& other) : CToleranceCurve(other)
{
    m_pQIParameters = new (std::nothrow) CQIAnalysisParameters(1);
    if (m_pQIParameters && other.m_pQIParameters)
        *m_pQIParameters = *other.m_pQIParameters;
}

CKilnToleranceCurve::CKilnToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                                         const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                         const CDegreesC& outerLower, CProcessFile* processFile)
    : CToleranceCurve(ideal, pointCount, innerUpper, innerLower, outerUpper, outerLower, processFile),
      m_pQIParameters(new (std::nothrow) CQIAnalysisParameters(1))
{
}

// Here the base is default-constructed and the ideal curve is built in the body from the run's
// settings, instead of being passed to a base constructor as a finished probe result.
CKilnToleranceCurve::CKilnToleranceCurve(CVekfile* run, int pointCount, const CDegreesC& innerUpper,
                                         const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                         const CDegreesC& outerLower)
    : m_pQIParameters(new (std::nothrow) CQIAnalysisParameters(1))
{
    BuildIdealFromOvenSettings(run, pointCount, innerUpper, innerLower, outerUpper, outerLower);
}

CKilnToleranceCurve& CKilnToleranceCurve::operator=(const CKilnToleranceCurve& other)
{
    if (this == &other)
        return *this;
    CToleranceCurve::operator=(other);
    delete m_pQIParameters;
    m_pQIParameters = CopyOf(other.m_pQIParameters);
    return *this;
}

CKilnToleranceCurve::~CKilnToleranceCurve()
{
    delete m_pQIParameters;
}

void CKilnToleranceCurve::Serialize(CArchive& ar)
{
    // The base data must be handled before the kind's record in both directions; swapping the two
    // would make existing archives unreadable.
    CToleranceCurve::Serialize(ar);
    if (ar.IsStoring()) {
        StoreKind(ar, RUNTIME_CLASS(CKilnToleranceCurve), m_pQIParameters);
        return;
    }
    delete m_pQIParameters;
    m_pQIParameters = nullptr;
    m_pQIParameters = LoadKind<CQIAnalysisParameters>(ar, RUNTIME_CLASS(CKilnToleranceCurve),
                                                      RUNTIME_CLASS(CQIAnalysisParameters));
}

CIdealCurve* CKilnToleranceCurve::Clone() const
{
    return new (std::nothrow) CKilnToleranceCurve(*this);
}

int CKilnToleranceCurve::BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                               const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                               const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                               const CDegreesC& outerLower)
{
    return BuildFromTable(*this, CToleranceCurveShapes::shapeKiln, duration, startTemp, peakTemp, innerUpper,
                          innerLower, outerUpper, outerLower);
}

// Follows the same copy-then-delete order as the oven setter, so null clears the set and passing
// the curve's own object works.
void CKilnToleranceCurve::SetQIParameters(const CQIAnalysisParameters* parameters)
{
    CQIAnalysisParameters* copy = CopyOf(parameters);
    delete m_pQIParameters;
    m_pQIParameters = copy;
}

// ---------------------------------------------------------------------------
// Food

namespace {

// A food curve starts with the lethality of the F0 analysis in degrees C.
CF0AnalysisParameters* NewFoodLethality()
{
    auto* parameters = new (std::nothrow) CF0AnalysisParameters;
    // If the allocation fails, the preset is skipped and the curve simply starts without F0
    // parameters, so users of the member must allow for null.
    if (parameters)
        parameters->SetPreset(1, CF0AnalysisParameters::kTypeCode);
    return parameters;
}

}  // namespace

CMultiToleranceCurve::CMultiToleranceCurve() : m_pF0Parameters(NewFoodLethality()) {}

// Does not go through NewFoodLethality: the source's values normally overwrite the new set. When
// the source has none, the set stays as its default constructor left it, without preset 1 applied.
CMultiToleranceCurve::CMultiToleranceCurve(const CMultiToleranceCurve& other) : CToleranceCurve(other)
{
    m_pF0Parameters = new (std::nothrow) CF0AnalysisParameters;
    if (m_pF0Parameters && other.m_pF0Parameters)
        *m_pF0Parameters = *other.m_pF0Parameters;
}

CMultiToleranceCurve::CMultiToleranceCurve(const CProbeResult* ideal, int pointCount,
                                           const CProbeResult* innerUpper, const CProbeResult* innerLower,
                                           const CProbeResult* outerUpper, const CProbeResult* outerLower,
                                           CProcessFile* processFile)
    : CToleranceCurve(ideal, pointCount, innerUpper, innerLower, outerUpper, outerLower, processFile),
      m_pF0Parameters(NewFoodLethality())
{
}

CMultiToleranceCurve::CMultiToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                                           const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                           const CDegreesC& outerLower, CProcessFile* processFile)
    : CToleranceCurve(ideal, pointCount, innerUpper, innerLower, outerUpper, outerLower, processFile),
      m_pF0Parameters(NewFoodLethality())
{
}

CMultiToleranceCurve& CMultiToleranceCurve::operator=(const CMultiToleranceCurve& other)
{
    if (this == &other)
        return *this;
    CToleranceCurve::operator=(other);
    // The old set is released only after the base part has been assigned. A source without
    // parameters leaves this curve with null.
    delete m_pF0Parameters;
    m_pF0Parameters = CopyOf(other.m_pF0Parameters);
    return *this;
}

CMultiToleranceCurve::~CMultiToleranceCurve()
{
    delete m_pF0Parameters;
}

void CMultiToleranceCurve::Serialize(CArchive& ar)
{
    CToleranceCurve::Serialize(ar);
    if (ar.IsStoring()) {
        StoreKind(ar, RUNTIME_CLASS(CMultiToleranceCurve), m_pF0Parameters);
        return;
    }
    delete m_pF0Parameters;
    m_pF0Parameters = nullptr;
    m_pF0Parameters = LoadKind<CF0AnalysisParameters>(ar, RUNTIME_CLASS(CMultiToleranceCurve),
                                                      RUNTIME_CLASS(CF0AnalysisParameters));
}

CIdealCurve* CMultiToleranceCurve::Clone() const
{
    return new (std::nothrow) CMultiToleranceCurve(*this);
}

// The food table holds absolute temperatures in three columns, so the start and peak arguments are
// left unnamed and have no effect; only the duration and the four tolerances shape the result.
// This is also why BuildFromTable is not used.
int CMultiToleranceCurve::BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC&, const CDegreesC&,
                                                const CDegreesC& innerUpper, const CDegreesC& innerLower,
                                                const CDegreesC& outerUpper, const CDegreesC& outerLower)
{
    m_nBuildStatus = 1;
    m_tInterval = CMilliseconds(10);
    std::vector<double> timePercent;
    std::vector<double> hot;
    std::vector<double> middle;
    std::vector<double> cold;
    CToleranceCurveShapes::GetFoodShape(timePercent, hot, middle, cold);
    BuildBandFromAbsoluteShape(duration, timePercent, hot, middle, cold, innerUpper, innerLower, outerUpper,
                               outerLower);
    return 1;
}

void CMultiToleranceCurve::SetF0Parameters(const CF0AnalysisParameters* parameters)
{
    CF0AnalysisParameters* copy = CopyOf(parameters);
    delete m_pF0Parameters;
    m_pF0Parameters = copy;
}

// ---------------------------------------------------------------------------
// Furnace and reflow

void CFurnaceToleranceCurve::Serialize(CArchive& ar)
{
    CToleranceCurve::Serialize(ar);
    if (ar.IsStoring()) {
        StoreKind(ar, RUNTIME_CLASS(CFurnaceToleranceCurve), nullptr);
        return;
    }
    // This kind keeps no parameters, so a stored object is read only to move the archive past it
    // and is deleted at once. The null class means no particular class is demanded. When LoadKind
    // returns null, as for schema 1, the delete does nothing.
    delete LoadKind<CObject>(ar, RUNTIME_CLASS(CFurnaceToleranceCurve), nullptr);
}

void CReflowToleranceCurve::Serialize(CArchive& ar)
{
    CToleranceCurve::Serialize(ar);
    if (ar.IsStoring()) {
        // Null makes StoreKind write the class record alone.
        StoreKind(ar, RUNTIME_CLASS(CReflowToleranceCurve), nullptr);
        return;
    }
    delete LoadKind<CObject>(ar, RUNTIME_CLASS(CReflowToleranceCurve), nullptr);
}

int CFurnaceToleranceCurve::BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                                  const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                                  const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                                  const CDegreesC& outerLower)
{
    return BuildFromTable(*this, CToleranceCurveShapes::shapeFurnace, duration, startTemp, peakTemp, innerUpper,
                          innerLower, outerUpper, outerLower);
}

int CReflowToleranceCurve::BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                                 const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                                 const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                                 const CDegreesC& outerLower)
{
    return BuildFromTable(*this, CToleranceCurveShapes::shapeReflow, duration, startTemp, peakTemp, innerUpper,
                          innerLower, outerUpper, outerLower);
}

// Reflow has three tables: the plain template uses shapeReflow, while this one chooses between the
// other two. Any nonzero straightRamp selects the ramp shape and 0 the soak shape, so 1 and -1
// both give shapeReflowRamp.
int CReflowToleranceCurve::BuildBandFromRampTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                                     const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                                     const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                                     const CDegreesC& outerLower, int straightRamp)
{
    return BuildFromTable(*this,
                          straightRamp ? CToleranceCurveShapes::shapeReflowRamp
                                       : CToleranceCurveShapes::shapeReflowSoak,
                          duration, startTemp, peakTemp, innerUpper, innerLower, outerUpper, outerLower);
}
