#include "kalvix/model/documents/analysis_parameters_file.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <memory>

IMPLEMENT_SERIAL(CAnalysisParametersFile, CObject, CAnalysisParametersFile::kSchema | VERSIONABLE_SCHEMA)

namespace {

template <class T, class... Args>
CAnalysisParameters* Retyped(short type, Args... args)
{
    CAnalysisParameters* p = new T(args...);
    p->SetType(type);
    return p;
}

}  // namespace

CAnalysisParameters* CreateAnalysisParameters(int type)
{
    switch (type) {
    case 2:
        return new CMaximumMinimumAnalysisParameters(0);
    case 3:
        return new CTimeAtMeasurementAnalysisParameters(0);
    case 4:
        return new CRiseFallAnalysisParameters(0);
    case 5:
        return new CSlopeAnalysisParameters;
    case 6:
        return new CPeakDifferenceAnalysisParameters;
    case 7:
        return new CVantrelValueAnalysisParameters;
    case 8:
        return new CHWIAnalysisParameters;
    case 9:
        return new CQIAnalysisParameters(1);
    case 10:
        return new CF0AnalysisParameters;
    case 11:
        return new CBakeChartAnalysisParameters;
    case 12:
        return new CAreaUnderCurveAnalysisParameters;
    case 17:
        return new CReflowMarquonAnalysisParameters(0);
    case 18:
        return new CFurnaceSurveyAnalysisParameters;
    case 19:
        return new CHumidityAnalysisParameters;
    case 20:
        return Retyped<CMaximumMinimumAnalysisParameters>(20, 0);
    case 21:
        return Retyped<CTimeAtMeasurementAnalysisParameters>(21, 0);
    case 22:
        return Retyped<CVantrelValueAnalysisParameters>(22);
    case 23:
        return new CWaveSolderAnalysisParameters;
    case 24: {
        auto* f0 = new CF0AnalysisParameters;
        f0->SetType(CF0AnalysisParameters::kCookValueTypeCode);
        f0->SetDefaultLethalityParameters(1, CF0AnalysisParameters::kCookValueTypeCode);
        f0->ClearAlarmParameters();
        return f0;
    }
    case 25:
        return new CTemperatureDifferenceAnalysisParameters(0);
    case 26:
        return new CRampUpAnalysisParameters(0);
    case 28:
        return new CSolarAnalysisParameters;
    case 29:
        return new CRisingTempAnalysisParameters;
    default:
        // 0, 1, 13 to 16, 27 and 30 on are no analysis.
        return nullptr;
    }
}

bool DefaultZeroSlopeTime(CAnalysisParameters* slope)
{
    auto* p = dynamic_cast<CSlopeAnalysisParameters*>(slope);
    if (!p || p->GetSlopePeriod().GetMilliseconds() != 0)
        return false;
    p->SetSlopePeriod(CMilliseconds(CSlopeAnalysisParameters::kDefaultPeriodMs));
    return true;
}

void ClearWaveSolderTimeSetting(CAnalysisParameters* waveSolder)
{
    if (auto* p = dynamic_cast<CWaveSolderAnalysisParameters*>(waveSolder))
        p->m_referenceTime = CMilliseconds(0);
}

namespace {

void DeleteAll(std::vector<CAnalysisParameters*>& list)
{
    for (CAnalysisParameters* p : list)
        delete p;
    list.clear();
}

// A set protected by a password that was not given since it was loaded is
// kept against an update.
bool IsEntryLocked(const CAnalysisParameters* entry)
{
    return entry->HasPassword() && !entry->IsUnlocked();
}

}  // namespace

int ApplyAnalysisParameters(const std::vector<CAnalysisParameters*>* source, std::vector<CAnalysisParameters*>* target,
                            int update, int respectLocks)
{
    if (!source || !target)
        return 0;
    if (update != 1) {
        DeleteAll(*target);
        target->reserve(source->size());
        for (const CAnalysisParameters* p : *source)
            target->push_back(p ? p->Clone() : nullptr);
        return 1;
    }
    int result = 1;
    for (CAnalysisParameters* t : *target) {
        if (!t)
            continue;
        const CAnalysisParameters* partner = nullptr;
        for (const CAnalysisParameters* s : *source)
            if (s && s->GetType() == t->GetType() && s->GetInstance() == t->GetInstance()) {
                partner = s;
                break;
            }
        if (!partner)
            continue;
        if (respectLocks == 1 && IsEntryLocked(t)) {
            result = 0;
            continue;
        }
        // The set takes the file's values and keeps its own protection.
        const CString password = t->GetPassword();
        const int unlocked = t->IsUnlocked();
        t->CopyFrom(partner);
        t->RestoreStoredPassword(password);
        t->SetUnlocked(unlocked);
    }
    return result;
}

int ApplyAnalysisParametersFile(const CAnalysisParametersFile& file, CRecipe& recipe, bool chill)
{
    const int applied = ApplyAnalysisParameters(&file.GetParameters(), &recipe.m_aAnalysisParameters, 1, 1);
    auto* food = dynamic_cast<CFoodRecipe*>(&recipe);
    CAnalysisParameters* chilling = food != nullptr ? food->GetRiseFallParameters() : nullptr;
    if (!chill || chilling == nullptr)
        return applied;
    for (const CAnalysisParameters* source : file.GetSecondaryParameters())
        if (source != nullptr && source->GetType() == chilling->GetType() &&
            source->GetInstance() == chilling->GetInstance()) {
            chilling->CopyFrom(source);
            break;
        }
    return applied;
}

void FillAnalysisParametersFile(CAnalysisParametersFile& file, const CRecipe& recipe, bool chill)
{
    ApplyAnalysisParameters(&recipe.m_aAnalysisParameters, &file.GetParameters(), 0, 0);
    DeleteAll(file.GetSecondaryParameters());
    const auto* food = dynamic_cast<const CFoodRecipe*>(&recipe);
    if (chill && food != nullptr && food->GetRiseFallParameters() != nullptr)
        file.GetSecondaryParameters().push_back(food->GetRiseFallParameters()->Clone());
}

int WriteAnalysisParametersList(CArchive& ar, const std::vector<CAnalysisParameters*>& list, const char* storageName)
{
    std::vector<CAnalysisParameters*> written;
    for (CAnalysisParameters* p : list)
        if (p)
            written.push_back(p);
    const int n = static_cast<int>(written.size());
    ar << n;
    for (CAnalysisParameters* p : written)
        ar << static_cast<int>(static_cast<unsigned short>(p->GetType()));
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (n == 0 || !storage)
        return n;
    auto sub = CModelStorage::OpenSub(storage, storageName);
    if (!sub)
        ThrowWriteFailure();
    char name[40];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "AnalysisParameter%d", i);
        if (!CModelStorage::SerializeChild(sub.get(), name, written[static_cast<std::size_t>(i)]))
            ThrowWriteFailure();
    }
    return n;
}

void ReadAnalysisParametersList(CArchive& ar, int count, std::vector<CAnalysisParameters*>& list,
                                const char* storageName, int read)
{
    DeleteAll(list);
    std::vector<int> types(static_cast<std::size_t>(count));
    for (int& type : types)
        ar >> type;
    if (!read)
        return;
    auto sub = CModelStorage::OpenSub(CModelStorage::StorageOf(ar), storageName);
    list.assign(static_cast<std::size_t>(count), nullptr);
    char name[40];
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CAnalysisParameters> p(CreateAnalysisParameters(types[static_cast<std::size_t>(i)]));
        if (!p)
            continue;   // a kind this program does not know: the entry stays empty
        std::snprintf(name, sizeof name, "AnalysisParameter%d", i);
        if (sub)
            CModelStorage::SerializeChild(sub.get(), name, p.get());
        list[static_cast<std::size_t>(i)] = p.release();
    }
}

CAnalysisParametersFile::~CAnalysisParametersFile()
{
    RemoveAll();
}

void CAnalysisParametersFile::RemoveAll()
{
    DeleteAll(m_aParameters);
    DeleteAll(m_aSecondaryParameters);
}

void CAnalysisParametersFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CAnalysisParametersFile));
        WriteAnalysisParametersList(ar, m_aParameters, "AnalysisParameters");
        ar << m_strPath;
        WriteAnalysisParametersList(ar, m_aSecondaryParameters, "SecondaryAnalysisParameters");
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CAnalysisParametersFile), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    int count = 0;
    ar >> count;
    ReadAnalysisParametersList(ar, CModelStorage::CheckCount(count), m_aParameters, "AnalysisParameters");
    ar >> m_strPath;
    if (schema >= 2) {
        ar >> count;
        ReadAnalysisParametersList(ar, CModelStorage::CheckCount(count), m_aSecondaryParameters,
                                   "SecondaryAnalysisParameters");
    }
}
