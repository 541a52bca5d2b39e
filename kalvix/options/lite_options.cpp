#include "kalvix/options/lite_options.h"

#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/foundation/ini_file.h"

namespace {

const char kTimeAt[] = "LiteTimeAtSection";
const char kProbeNames[] = "LiteProbeNames";
const char kLevelCount[] = "LiteTimeAtNumberOfThresholds";
const char kScheduleCount[] = "LiteDVNumberOfCureSchedules";

constexpr int kLevelsTypeCode = 21;
constexpr int kValueTypeCode = 22;

std::string Numbered(const char* prefix, int i)
{
    return std::string(prefix) + "#" + CIniFile::FormatInt(i);
}

// The levels of the simplified configurations: a time-at analysis of code 21.
std::unique_ptr<CTimeAtMeasurementAnalysisParameters> NewLevels()
{
    auto levels = std::make_unique<CTimeAtMeasurementAnalysisParameters>(0);
    levels->SetType(kLevelsTypeCode);
    return levels;
}

} // namespace

// ---------------------------------------------------------------------------
// CLiteOptions

CLiteOptions::CLiteOptions() : m_levels(NewLevels())
{
    CLiteOptions::SetDefaults();
}

CLiteOptions::CLiteOptions(const CLiteOptions& other)
    : m_levels(NewLevels())
{
    m_levels->CopyFrom(other.m_levels.get());
    m_probeNames = other.m_probeNames;
}

CLiteOptions::~CLiteOptions() = default;

void CLiteOptions::CopyTo(CLiteOptions* other) const
{
    if (!other || other == this)
        return;
    other->m_levels->CopyFrom(m_levels.get());
    other->m_probeNames = m_probeNames;
}

void CLiteOptions::SetDefaults()
{
    m_probeNames.assign(6, CString());
}

int CLiteOptions::ResetToDefaults()
{
    SetDefaults();
    return 1;
}

CString CLiteOptions::GetProbeName(int index) const
{
    return (index >= 0 && index < GetProbeNameCount()) ? m_probeNames[index] : CString();
}

int CLiteOptions::SetProbeName(int index, const CString& name)
{
    if (index < 0 || index >= GetProbeNameCount())
        return 0;
    m_probeNames[index] = name;
    return 1;
}

int CLiteOptions::RemoveProbeName(int index)
{
    if (index < 0 || index >= GetProbeNameCount())
        return 0;
    m_probeNames.erase(m_probeNames.begin() + index);
    return 1;
}

int CLiteOptions::Load(const CIniFile* ini)
{
    if (!ini)
        return 0;
    int count = 0;
    if (ini->ReadInt(kTimeAt, kLevelCount, count) && count > 0)
    {
        m_levels->ClearLevels();
        for (int i = 1; i <= count; ++i)
        {
            double value = 0.0;
            int above = 1;
            ini->ReadDouble(kTimeAt, Numbered("LiteTimeAtThreshold", i), value);
            ini->ReadInt(kTimeAt, Numbered("LiteTimeAtAbove", i), above);
            m_levels->AddLevel(value, above, -1);
        }
    }
    int names = 0;
    if (ini->ReadInt(kProbeNames, "LiteNumberOfProbeNames", names) && names > 0)
    {
        m_probeNames.clear();
        for (int i = 1; i <= names; ++i)
        {
            std::string name;
            if (!ini->ReadString(kProbeNames, Numbered("LiteProbeName", i), name))
                name.clear();
            m_probeNames.push_back(name);
        }
    }
    return 1;
}

int CLiteOptions::Save(CIniFile* ini) const
{
    if (!ini)
        return 0;
    ini->WriteInt(kTimeAt, kLevelCount, m_levels->GetLevelCount());
    for (int i = 0; i < m_levels->GetLevelCount(); ++i)
    {
        ini->WriteDouble(kTimeAt, Numbered("LiteTimeAtThreshold", i + 1), m_levels->GetLevel(i), 1);
        ini->WriteInt(kTimeAt, Numbered("LiteTimeAtAbove", i + 1), m_levels->IsLevelAbove(i) == 1 ? 1 : 0);
    }
    ini->WriteInt(kProbeNames, "LiteNumberOfProbeNames", GetProbeNameCount());
    for (int i = 0; i < GetProbeNameCount(); ++i)
        ini->WriteString(kProbeNames, Numbered("LiteProbeName", i + 1), m_probeNames[i].str());
    return 1;
}

// ---------------------------------------------------------------------------
// COvenLiteOptions

COvenLiteOptions::COvenLiteOptions()
    : m_valueParameters(std::make_unique<CVantrelValueAnalysisParameters>())
{
    m_valueParameters->SetType(kValueTypeCode);
    COvenLiteOptions::SetDefaults();
}

COvenLiteOptions::~COvenLiteOptions() = default;

void COvenLiteOptions::SetDefaults()
{
    CLiteOptions::SetDefaults();
    if (m_valueParameters)
        m_valueParameters->RemoveAllCureSchedules();
}

int COvenLiteOptions::ResetToDefaults()
{
    SetDefaults();
    SetDefaults();
    return 1;
}

int COvenLiteOptions::Load(const CIniFile* ini)
{
    if (!ini || !m_valueParameters)
        return 0;
    CLiteOptions::Load(ini);
    int count = 0;
    if (!ini->ReadInt(kTimeAt, kScheduleCount, count))
        ini->ReadInt(kTimeAt, kLevelCount, count); // written before the count had a key of its own
    if (count <= 0)
        return 1;
    m_valueParameters->RemoveAllCureSchedules();
    for (int i = 1; i <= count; ++i)
    {
        CCureSchedule s(1);
        double d;
        auto readTime = [&](const char* key, void (CCureSchedule::*set)(const CMilliseconds&)) {
            if (ini->ReadDouble(kTimeAt, Numbered(key, i), d))
                (s.*set)(CMilliseconds(static_cast<std::int64_t>(d * 1000.0)));
        };
        auto readTemp = [&](const char* key, void (CCureSchedule::*set)(const CDegreesC&)) {
            if (ini->ReadDouble(kTimeAt, Numbered(key, i), d))
                (s.*set)(CDegreesC(d, kUnitCelsius));
        };
        readTemp("LiteDVHighTemp", &CCureSchedule::SetTemperature1);
        readTime("LiteDVHighTime", &CCureSchedule::SetTime1);
        readTemp("LiteDVMidTemp", &CCureSchedule::SetTemperature2);
        readTime("LiteDVMidTime", &CCureSchedule::SetTime2);
        readTemp("LiteDVLowTemp", &CCureSchedule::SetTemperature3);
        readTime("LiteDVLowTime", &CCureSchedule::SetTime3);
        readTemp("LiteDVMinTemp", &CCureSchedule::SetLowerTemperatureLimit);
        readTemp("LiteDVMaxTemp", &CCureSchedule::SetUpperTemperatureLimit);
        m_valueParameters->AddCureSchedule(s);
    }
    return 1;
}

int COvenLiteOptions::Save(CIniFile* ini) const
{
    if (!ini || !m_valueParameters)
        return 0;
    CLiteOptions::Save(ini);
    const int count = m_valueParameters->GetCureScheduleCount();
    ini->WriteInt(kTimeAt, kScheduleCount, count);
    for (int i = 1; i <= count; ++i)
    {
        const CCureSchedule* s = m_valueParameters->GetCureSchedule(i - 1);
        auto seconds = [](const CMilliseconds& t) { return t.GetSeconds(); };
        ini->WriteDouble(kTimeAt, Numbered("LiteDVLowTemp", i), s->GetTemperature3().GetCelsius(), 1);
        ini->WriteDouble(kTimeAt, Numbered("LiteDVLowTime", i), seconds(s->GetTime3()), 1);
        ini->WriteDouble(kTimeAt, Numbered("LiteDVMidTemp", i), s->GetTemperature2().GetCelsius(), 1);
        ini->WriteDouble(kTimeAt, Numbered("LiteDVMidTime", i), seconds(s->GetTime2()), 1);
        ini->WriteDouble(kTimeAt, Numbered("LiteDVHighTemp", i), s->GetTemperature1().GetCelsius(), 1);
        ini->WriteDouble(kTimeAt, Numbered("LiteDVHighTime", i), seconds(s->GetTime1()), 1);
        ini->WriteDouble(kTimeAt, Numbered("LiteDVMinTemp", i), s->GetLowerTemperatureLimit().GetCelsius(), 1);
        ini->WriteDouble(kTimeAt, Numbered("LiteDVMaxTemp", i), s->GetUpperTemperatureLimit().GetCelsius(), 1);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// CDuvozuZidiOptions

namespace {

const char kDuvozuZidiSection[] = "DuvozuZidiSection";
const char kDuvozuZidiFromKey[] = "DuvozuZidiFromTemp";
const char kDuvozuZidiToKey[] = "DuvozuZidiToTime"; // holds a temperature despite its name
const char kDuvozuZidiLiquidusKey[] = "DuvozuZidiLiquidusTemp";
const char kDuvozuZidiSlopeKey[] = "DuvozuZidiSlopeTime";
constexpr std::int64_t kDuvozuZidiDefaultSlopeMs = 10000;

} // namespace

CDuvozuZidiOptions::CDuvozuZidiOptions()
{
    CDuvozuZidiOptions::SetDefaults();
}

CDuvozuZidiOptions::~CDuvozuZidiOptions() = default;

void CDuvozuZidiOptions::SetDefaults()
{
    CLiteOptions::SetDefaults();
    m_limitTemperature2 = CDegreesC(0.0, kUnitCelsius);
    m_limitTemperature3 = CDegreesC(0.0, kUnitCelsius);
    m_reflowTemperature = CDegreesC(0.0, kUnitCelsius);
    m_time = CMilliseconds(kDuvozuZidiDefaultSlopeMs);
}

int CDuvozuZidiOptions::ResetToDefaults()
{
    CLiteOptions::ResetToDefaults();
    SetDefaults();
    return 1;
}

int CDuvozuZidiOptions::Load(const CIniFile* ini)
{
    if (!ini || !CLiteOptions::Load(ini))
        return 0;
    double value = 0.0;
    if (ini->ReadDouble(kDuvozuZidiSection, kDuvozuZidiFromKey, value))
        m_limitTemperature2 = CDegreesC(value, kUnitCelsius);
    if (ini->ReadDouble(kDuvozuZidiSection, kDuvozuZidiToKey, value))
        m_limitTemperature3 = CDegreesC(value, kUnitCelsius);
    if (ini->ReadDouble(kDuvozuZidiSection, kDuvozuZidiLiquidusKey, value))
        m_reflowTemperature = CDegreesC(value, kUnitCelsius);
    if (ini->ReadDouble(kDuvozuZidiSection, kDuvozuZidiSlopeKey, value))
        m_time = CMilliseconds(static_cast<std::int64_t>(value));
    return 1;
}

int CDuvozuZidiOptions::Save(CIniFile* ini) const
{
    if (!ini || !CLiteOptions::Save(ini))
        return 0;
    ini->WriteDouble(kDuvozuZidiSection, kDuvozuZidiFromKey, m_limitTemperature2.GetCelsius(), 1);
    ini->WriteDouble(kDuvozuZidiSection, kDuvozuZidiToKey, m_limitTemperature3.GetCelsius(), 1);
    ini->WriteDouble(kDuvozuZidiSection, kDuvozuZidiLiquidusKey, m_reflowTemperature.GetCelsius(), 1);
    ini->WriteDouble(kDuvozuZidiSection, kDuvozuZidiSlopeKey, static_cast<double>(m_time.GetMilliseconds()), 1);
    return 1;
}
