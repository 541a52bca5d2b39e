#include "kalvix/model/recipes/kiln_recipe.h"

#include "kalvix/model/model_units_internal.h"
#include "kalvix/model/process/oven.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

IMPLEMENT_SERIAL(CKilnRecipe, CRecipe, CKilnRecipe::kSchema | VERSIONABLE_SCHEMA)

namespace {

constexpr double kLengthTolerance = 1e-7;

}  // namespace

CKilnRecipe::CKilnRecipe(const CKilnRecipe& other) : CRecipe(other)
{
    m_nCarPositions = other.m_nCarPositions;
    m_carLength = other.m_carLength;
}

CKilnRecipe& CKilnRecipe::operator=(const CKilnRecipe& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

bool CKilnRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    const auto* kiln = dynamic_cast<const CKilnRecipe*>(&other);
    if (!kiln || !CRecipe::IsEqual(other))
        return false;
    return m_nCarPositions == kiln->m_nCarPositions &&
           std::fabs(m_carLength.GetMillimeters() - kiln->m_carLength.GetMillimeters()) <= kLengthTolerance;
}

void CKilnRecipe::CopyFrom(const CRecipe& source, int withAnalyses)
{
    if (this == &source)
        return;
    CRecipe::CopyFrom(source, withAnalyses);
    if (const auto* kiln = dynamic_cast<const CKilnRecipe*>(&source)) {
        m_nCarPositions = kiln->m_nCarPositions;
        m_carLength = kiln->m_carLength;
    }
}

void CKilnRecipe::ResetSettings()
{
    CRecipe::ResetSettings();
    m_nCarPositions = 0;
    m_carLength = Mm(0.0);
}

bool CKilnRecipe::TrackOf(const COven& oven, double& carLength, int& positions)
{
    const double scale = oven.GetScale();
    const int count = oven.GetCount();
    if (oven.GetOvenTypeCode() != kKilnOvenType || !(scale > 0.0) || count <= 0)
        return false;
    carLength = oven.GetLength().GetMillimeters() / scale / count;
    positions = static_cast<int>(count * scale);
    return true;
}

int CKilnRecipe::GetPushInterval(int i, double& minutes) const
{
    minutes = DBL_MAX;
    if (GetRecipeType() != kKilnRecipeType || i < 0 || i >= m_lineSpeed.GetSpeedCount())
        return 0;
    const double speed = m_lineSpeed.GetSpeed(i);
    minutes = speed > 0.0 ? m_carLength.GetMillimeters() / (speed * 60000.0) : 0.0;
    return 1;
}

int CKilnRecipe::GetPushIntervalAndCar(int i, double& minutes, int& car) const
{
    if (!GetPushInterval(i, minutes))
        return 0;
    const double length = m_carLength.GetMillimeters();
    if (!(length > 0.0))
        return 0;
    car = static_cast<int>(m_lineSpeed.GetPosition(i).GetMillimeters() / length + 1.0);
    return 1;
}

void CKilnRecipe::SetPushInterval(int i, double minutes, int car)
{
    if (GetRecipeType() != kKilnRecipeType || i < 0 || i >= m_lineSpeed.GetSpeedCount())
        return;
    const double length = m_carLength.GetMillimeters();
    const double speed = minutes > 0.0 ? length / (minutes * 60000.0) : 0.0;
    m_lineSpeed.SetSpeedAndPosition(i, speed, Mm(length * (car - 1)));
}

void CKilnRecipe::ResetKilnSpeeds()
{
    m_lineSpeed.Initialise(0, 1);
    m_lineSpeed.SetPositionCount(1);
    SetPushInterval(0, 50.0, 1);
}

int CKilnRecipe::IsCompatibleWithOven(const COven* oven, int strictSpeeds) const
{
    if (!CRecipe::IsCompatibleWithOven(oven, strictSpeeds))
        return 0;
    double length = 0.0;
    int positions = 0;
    if (!TrackOf(*oven, length, positions))
        return 1;
    if (m_carLength.GetMillimeters() != length)
        return 0;
    if (!(length > 0.0) && oven->GetZoneCount(0, 1) > 0)
        return 0;
    return m_nCarPositions == positions ? 1 : 0;
}

void CKilnRecipe::AdaptToOven(const COven& oven)
{
    const int typeBefore = GetRecipeType();
    CRecipe::AdaptToOven(oven);
    double length = 0.0;
    int positions = 0;
    if (TrackOf(oven, length, positions)) {
        m_carLength = Mm(length);
        m_nCarPositions = positions;
        double minutes = 0.0;
        const bool becameKiln = typeBefore != kKilnRecipeType && GetRecipeType() == kKilnRecipeType;
        const bool noPush = GetPushInterval(0, minutes) && minutes <= 0.0;
        if (becameKiln || (noPush && oven.GetZoneCount(0, 1) > 0))
            ResetKilnSpeeds();
        const int keep = std::max(m_nCarPositions / 2, 1);
        while (m_lineSpeed.GetSpeedCount() > keep)
            m_lineSpeed.RemoveSpeed(m_lineSpeed.GetSpeedCount() - 1);
    } else if (oven.GetOvenTypeCode() != kKilnOvenType && typeBefore == kKilnRecipeType) {
        m_lineSpeed.Initialise(0, 1);
    }
}

void CKilnRecipe::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CKilnRecipe));
        ar << m_nCarPositions << m_carLength;
        return;
    }
    UINT schema = 0;
    if (!ReadKindClass(ar, RUNTIME_CLASS(CKilnRecipe), schema))
        return;
    if (schema < 2) {
        m_nCarPositions = 0;
        m_carLength = Mm(0.0);
        return;
    }
    try {
        ar >> m_nCarPositions >> m_carLength;
    } catch (CArchiveException* e) {
        e->Delete();
    }
}

int CKilnRecipe::CreateDefaultAnalyses()
{
    return BuildDefaultAnalyses({{9, 0, true}, {8, 0, true}, {2, 3, false}, {3, 3, false}, {19, 3, false},
                                 {2, 0, false}, {3, 0, true}, {4, 0, true}, {5, 0, true}, {6, 0, false},
                                 {12, 0, true}});
}

int CKilnRecipe::HasDefaultAnalyses() const
{
    return HasAnalyses({{9}, {8}, {2}, {3, 21}, {4}, {5}, {6}, {12}}, 0) && HasAnalyses({{2}, {3}, {19}}, 3);
}
