#include "kalvix/model/recipes/food_recipe.h"

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>

IMPLEMENT_SERIAL(CFoodRecipe, CRecipe, CFoodRecipe::kSchema | VERSIONABLE_SCHEMA)

namespace {

constexpr int kRiseFallType = 4;

CAnalysisParameters* NewRiseFall()
{
    CAnalysisParameters* p = ::CreateAnalysisParameters(kRiseFallType);
    if (p)
        p->SetInstance(CFoodRecipe::kRiseFallInstance);
    return p;
}

}  // namespace

CFoodRecipe::CFoodRecipe() : m_pRiseFall(NewRiseFall()) {}

CFoodRecipe::CFoodRecipe(const CFoodRecipe& other) : CFoodRecipe()
{
    CopyFrom(other, 1);
}

CFoodRecipe& CFoodRecipe::operator=(const CFoodRecipe& other)
{
    if (this != &other)
        CopyFrom(other, 1);
    return *this;
}

CFoodRecipe::~CFoodRecipe()
{
    delete m_pRiseFall;
}

void CFoodRecipe::CopyFrom(const CRecipe& source, int withAnalyses)
{
    if (this == &source)
        return;
    CRecipe::CopyFrom(source, withAnalyses);
    const auto* food = dynamic_cast<const CFoodRecipe*>(&source);
    if (food && m_pRiseFall && food->m_pRiseFall)
        m_pRiseFall->CopyFrom(food->m_pRiseFall);
}

bool CFoodRecipe::IsEqual(const CRecipe& other) const
{
    if (this == &other)
        return true;
    const auto* o = dynamic_cast<const CFoodRecipe*>(&other);
    if (!o || !CRecipe::IsEqual(other))
        return false;
    return !m_pRiseFall || !o->m_pRiseFall || m_pRiseFall->IsEqual(o->m_pRiseFall);
}

void CFoodRecipe::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    char name[40];
    // The extra entry follows the base record's analysis entries.
    std::snprintf(name, sizeof name, "AnalysisParameter%d", m_nStoredAnalysisCount);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CFoodRecipe));
        if (!m_pRiseFall)
            return;
        ar << static_cast<int>(static_cast<unsigned short>(m_pRiseFall->GetType()));
        if (storage) {
            auto sub = CModelStorage::OpenSub(storage, "AnalysisParameters");
            if (!sub || !CModelStorage::SerializeChild(sub.get(), name, m_pRiseFall))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        return;
    }
    UINT schema = 0;
    if (!ReadKindClass(ar, RUNTIME_CLASS(CFoodRecipe), schema) || schema < 2)
        return;
    try {
        int storedType = 0;
        ar >> storedType;   // read past: the object is always rise/fall settings
    } catch (CArchiveException* e) {
        // Stored without rise/fall settings.
        e->Delete();
        return;
    }
    if (m_pRiseFall)
        if (auto sub = CModelStorage::OpenSub(storage, "AnalysisParameters"))
            CModelStorage::SerializeChild(sub.get(), name, m_pRiseFall);
}

int CFoodRecipe::CreateDefaultAnalyses(int celsius)
{
    // Which lethality entries will take present settings.
    const bool carries10 = FindAnalysisParameters(10, 0) != nullptr;
    const bool carries24 = FindAnalysisParameters(24, 0) != nullptr;
    BuildDefaultAnalyses({{10, 0, true}, {24, 0, true}, {2, 0, false}, {3, 0, true}, {4, 0, true},
                          {5, 0, true}, {6, 0, false}, {12, 0, true}, {2, 3, false}, {3, 3, false},
                          {19, 3, false}, {29, 0, true}});
    for (short type : {CF0AnalysisParameters::kTypeCode, CF0AnalysisParameters::kCookValueTypeCode}) {
        const bool carried = type == CF0AnalysisParameters::kTypeCode ? carries10 : carries24;
        auto* f0 = dynamic_cast<CF0AnalysisParameters*>(FindAnalysisParameters(type, 0));
        if (f0 && !carried) {
            f0->SetDefaultLethalityParameters(celsius, type);
            f0->ClearAlarmParameters();
        }
    }
    return 1;
}

int CFoodRecipe::HasDefaultAnalyses() const
{
    return HasAnalyses({{2}, {3}, {4}, {5}, {6}, {12}, {29}}, 0) && HasAnalyses({{2}, {3}, {19}}, 3);
}
