#include "kalvix/model/recipes/furnace_recipe.h"

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>

IMPLEMENT_SERIAL(CFurnaceRecipe, CRecipe, CFurnaceRecipe::kSchema | VERSIONABLE_SCHEMA)

namespace {

constexpr int kMaximumMinimumType = 2;
constexpr int kTimeAtLevelType = 3;

template <class T>
bool SameOrMissing(const T* mine, const T* theirs)
{
    // Only compared when both sides have one.
    return !mine || !theirs || mine->IsEqual(theirs);
}

}  // namespace

CFurnaceRecipe::CFurnaceRecipe()
    : m_pMaximumMinimum(::CreateAnalysisParameters(kMaximumMinimumType)),
      m_pTimeAtLevel(::CreateAnalysisParameters(kTimeAtLevelType)),
      m_pTemperatureLimits(new CTemperatureLimits),
      m_pTimeLimits(new CTimeLimits)
{
}

CFurnaceRecipe::CFurnaceRecipe(const CFurnaceRecipe& other) : CFurnaceRecipe()
{
    CopyFrom(other, 1);
}

CFurnaceRecipe& CFurnaceRecipe::operator=(const CFurnaceRecipe& other)
{
    if (this != &other)
        CopyFrom(other, 1);
    return *this;
}

CFurnaceRecipe::~CFurnaceRecipe()
{
    delete m_pMaximumMinimum;
    delete m_pTimeAtLevel;
    delete m_pTemperatureLimits;
    delete m_pTimeLimits;
}

void CFurnaceRecipe::CopyFurnaceMembers(const CFurnaceRecipe& source)
{
    if (m_pMaximumMinimum && source.m_pMaximumMinimum)
        m_pMaximumMinimum->CopyFrom(source.m_pMaximumMinimum);
    if (m_pTimeAtLevel && source.m_pTimeAtLevel)
        m_pTimeAtLevel->CopyFrom(source.m_pTimeAtLevel);
    if (m_pTemperatureLimits && source.m_pTemperatureLimits)
        m_pTemperatureLimits->CopyFrom(source.m_pTemperatureLimits);
    if (m_pTimeLimits && source.m_pTimeLimits)
        m_pTimeLimits->CopyFrom(source.m_pTimeLimits);
}

void CFurnaceRecipe::CopyFrom(const CRecipe& source, int withAnalyses)
{
    if (this == &source)
        return;
    CRecipe::CopyFrom(source, withAnalyses);
    if (const auto* furnace = dynamic_cast<const CFurnaceRecipe*>(&source))
        CopyFurnaceMembers(*furnace);
}

bool CFurnaceRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    const auto* o = dynamic_cast<const CFurnaceRecipe*>(&other);
    if (!o || !CRecipe::IsEqual(other))
        return false;
    return SameOrMissing<CAnalysisParameters>(m_pMaximumMinimum, o->m_pMaximumMinimum) &&
           SameOrMissing<CAnalysisParameters>(m_pTimeAtLevel, o->m_pTimeAtLevel) &&
           SameOrMissing(m_pTemperatureLimits, o->m_pTemperatureLimits) &&
           SameOrMissing(m_pTimeLimits, o->m_pTimeLimits);
}

void CFurnaceRecipe::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    CAnalysisParameters* owned[2] = {m_pMaximumMinimum, m_pTimeAtLevel};
    char name[48];
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CFurnaceRecipe));
        if (storage && (owned[0] || owned[1])) {
            auto sub = CModelStorage::OpenSub(storage, "FurRecipeAnalysisParams");
            if (!sub)
                AfxThrowArchiveException(CArchiveException::genericException);
            for (int i = 0; i < 2; ++i) {
                if (!owned[i])
                    continue;
                std::snprintf(name, sizeof name, "FurRecipeAnalysisParam%d", i);
                if (!CModelStorage::SerializeChild(sub.get(), name, owned[i]))
                    AfxThrowArchiveException(CArchiveException::genericException);
            }
        }
        m_pTemperatureLimits->Serialize(ar);
        m_pTimeLimits->Serialize(ar);
        return;
    }

    UINT schema = 0;
    if (!ReadKindClass(ar, RUNTIME_CLASS(CFurnaceRecipe), schema))
        return;
    if (schema >= 2) {
        // Schemas 2 and 3 used the longer names.
        const bool longNames = schema <= 3;
        auto sub = CModelStorage::OpenSub(storage, longNames ? "FurnaceRecipeAnalysisParameters"
                                                             : "FurRecipeAnalysisParams");
        for (int i = 0; sub && i < 2; ++i) {
            if (!owned[i])
                continue;
            std::snprintf(name, sizeof name, longNames ? "FurnaceRecipeAnalysisParameter%d" : "FurRecipeAnalysisParam%d",
                          i);
            CModelStorage::SerializeChild(sub.get(), name, owned[i]);
        }
    }
    if (schema >= 3) {
        try {
            m_pTemperatureLimits->Serialize(ar);
            m_pTimeLimits->Serialize(ar);
        } catch (CArchiveException* e) {
            e->Delete();
        }
    }
}

int CFurnaceRecipe::CreateDefaultAnalyses()
{
    return BuildDefaultAnalyses({{2, 0, false}, {3, 0, true}, {4, 0, true}, {5, 0, true}, {6, 0, false},
                                 {18, 0, true}, {12, 0, true}});
}

int CFurnaceRecipe::HasDefaultAnalyses() const
{
    return HasAnalyses({{2}, {3}, {4}, {5}, {6}, {12}}, 0);
}
