/*
 * Holds the operator-mode settings and moves them between memory and an ini file, one section for
 * each class. Load and Save return 0 without a file and 1 otherwise, so the result does not tell
 * whether the keys were present. COperatorModeWizardOptions owns an analysis list and a logger
 * set-up; its constructor fills both with defaults, and its Load then reads over them. The helpers
 * FirstInterval and FirstTrigger create the entry they are asked for, while the saving code only
 * looks and writes fallback values when an entry is absent.
 */
#include "kalvix/workflows/operator_mode_options.h"

#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/workflows/operator_mode_rules.h"

namespace {

// The section and key texts are the stored format: changing one cuts existing files off from their
// settings.
const char kWizard[] = "ZAV_MARQUON_OPERATOR_WIZARD";
const char kOptions[] = "OPERATOR_MODE_WIZARD_OPTIONS";
const char kAnalyses[] = "OPERATOR_MODE_WIZARD_ANALYSES";

CResultsSetOption Entry(int type, int kind = 0, int category = 0)
{
    // Entries start switched on, so a default result set is shown until Load or the owner of the
    // list turns it off.
    CResultsSetOption o;
    o.m_kind = kind;
    o.m_category = category;
    o.m_analysisType = static_cast<unsigned short>(type);
    o.m_on = 1;
    return o;
}

} // namespace

// ---------------------------------------------------------------------------
// COperatorWizardSettings

int COperatorWizardSettings::Load(const CIniFile* ini)
{
    if (!ini)
        return 0;
    ini->ReadInt(kWizard, "FixDirectories", m_fixDirectories);
    ini->ReadInt(kWizard, "DisableViewingOfResults", m_disableViewing);
    ini->ReadInt(kWizard, "DisablePrinting", m_disablePrinting);
    ini->ReadInt(kWizard, "AlwaysPrint", m_alwaysPrint);
    ini->ReadInt(kWizard, "PrintToPDF", m_printToPdf);
    // The default is set again before reading, so loading a file without this key gives 5000 and
    // not the value held from an earlier load.
    m_sampleIntervalMs = 5000;
    double ms;
    // The cast drops the fraction: 2500.9 becomes 2500.
    if (ini->ReadDouble(kWizard, "ZAVSampleInterval", ms))
        m_sampleIntervalMs = static_cast<std::int64_t>(ms);
    return 1;
}

int COperatorWizardSettings::Save(CIniFile* ini) const
{
    if (!ini)
        return 0;
    ini->WriteInt(kWizard, "FixDirectories", m_fixDirectories);
    ini->WriteInt(kWizard, "DisableViewingOfResults", m_disableViewing);
    ini->WriteInt(kWizard, "DisablePrinting", m_disablePrinting);
    ini->WriteInt(kWizard, "AlwaysPrint", m_alwaysPrint);
    ini->WriteInt(kWizard, "PrintToPDF", m_printToPdf);
    // Written as a double because Load reads this key with ReadDouble.
    ini->WriteDouble(kWizard, "ZAVSampleInterval", static_cast<double>(m_sampleIntervalMs), 1);
    return 1;
}

// ---------------------------------------------------------------------------
// COperatorModeWizardAnalysisOptions

COperatorModeWizardAnalysisOptions::COperatorModeWizardAnalysisOptions(int productFamily)
{
    // The position in each list is part of the stored format, because Load and Save build the key
    // from it. Inserting an entry in the middle would attach saved switches to other analyses, so
    // new ones belong at the end. Families not named here, including the default argument 1, get
    // an empty list, and Load and Save then touch no keys.
    switch (productFamily)
    {
    case 2: // oven
        m_options = {Entry(7), Entry(19), Entry(2), Entry(6)};
        break;
    case 6: // food
        // Type 4 carries kind 1 and category 3 here, while the reflow list uses the same type with
        // both at 0.
        m_options = {Entry(10), Entry(19), Entry(4, 1, 3), Entry(2), Entry(6)};
        break;
    case 3: // reflow
        m_options = {Entry(17), Entry(2), Entry(3), Entry(4), Entry(5), Entry(6)};
        break;
    default:
        break;
    }
}

int COperatorModeWizardAnalysisOptions::Load(const CIniFile* ini)
{
    if (!ini)
        return 0;
    // Only the on switch is read; type, kind and category stay as the constructor set them. The
    // list must therefore have its final order before this call.
    for (size_t i = 0; i < m_options.size(); ++i)
        ini->ReadInt(kAnalyses, "OperatorModeResultsSetOptionOn" + CIniFile::FormatInt(static_cast<int>(i)), m_options[i].m_on);
    return 1;
}

int COperatorModeWizardAnalysisOptions::Save(CIniFile* ini) const
{
    if (!ini)
        return 0;
    for (size_t i = 0; i < m_options.size(); ++i)
        ini->WriteInt(kAnalyses, "OperatorModeResultsSetOptionOn" + CIniFile::FormatInt(static_cast<int>(i)), m_options[i].m_on);
    return 1;
}

// ---------------------------------------------------------------------------
// COperatorModeWizardOptions

namespace {

constexpr int kDefaultProbes = 6;
// Shared with OperatorSetupSampleInterval, so a new set-up and one without a usable interval end
// at the same value.
constexpr std::int64_t kDefaultIntervalMs = operator_mode_rules::kOperatorDefaultSampleIntervalMs;
constexpr int kDefaultTriggerType = 4;

// Bit i of the mask decides interval bit 0 of probe i: a count of 6 with mask 5 enables probes 0
// and 2. The count must stay below the width of unsigned, as a longer shift is undefined; the
// callers pass at most 20.
void FillProbes(CProbeProfile& probes, int count, unsigned enabledMask)
{
    // The old probes go first, so a second load replaces the list instead of adding to it.
    probes.RemoveAllProbes();
    for (int i = 0; i < count; ++i)
    {
        CProbe probe;
        probe.SetIntervalMaskBit(0, (enabledMask >> i) & 1u);
        probes.AddProbe(probe);
    }
}

// The first interval of the first list, made when the set-up has none.
CSampleInterval& FirstInterval(CSampleProfile& samples)
{
    // An empty list is added before it is fetched, so the pointer below refers to the entry stored
    // in the profile. The caller changes the set-up through the returned reference and should not
    // keep it across changes to the lists.
    if (samples.GetCount() == 0)
        samples.AddProbeSampleIntervals(CProbeSampleIntervals());
    CProbeSampleIntervals* list = samples.GetProbeSampleIntervals(0);
    if (list->GetIntervalCount() == 0)
        list->AddInterval(CSampleInterval());
    return *list->GetInterval(0);
}

// The first trigger quantity of the first definition, made when missing.
CTriggerQuantity& FirstTrigger(CTriggerProfile& triggers)
{
    // Works like FirstInterval: both levels are created when absent, so the setters called on the
    // result reach the stored trigger.
    if (triggers.GetCount() == 0)
        triggers.AddTriggerDefinitions(CTriggerDefinitions());
    CTriggerDefinitions* definitions = triggers.GetTriggerDefinitions(0);
    if (definitions->GetCount() == 0)
        definitions->AddTriggerQuantity(CTriggerQuantity());
    return *definitions->GetTriggerQuantity(0);
}

// The read-only counterpart of FirstTrigger: saving works on a const profile and must not create a
// trigger, so an absent one is reported as null.
const CTriggerQuantity* FindFirstTrigger(const CTriggerProfile& triggers)
{
    const CTriggerDefinitions* definitions = triggers.GetCount() ? triggers.GetTriggerDefinitions(0) : nullptr;
    return definitions && definitions->GetCount() ? definitions->GetTriggerQuantity(0) : nullptr;
}

} // namespace

COperatorModeWizardOptions::COperatorModeWizardOptions(int productFamily)
    : m_analyses(std::make_unique<COperatorModeWizardAnalysisOptions>(productFamily)),
      m_resetParameters(std::make_unique<CResetParameters>())
{
    // (1 << 6) - 1 is 63, which has the six lowest bits set, one for each default probe.
    FillProbes(*m_resetParameters->GetProbeProfile(), kDefaultProbes, (1u << kDefaultProbes) - 1);
    FirstInterval(*m_resetParameters->GetSampleProfile()).SetInterval(CMilliseconds(kDefaultIntervalMs));
    FirstTrigger(*m_resetParameters->GetTriggerProfile()).SetTriggerType(kDefaultTriggerType);
}

void COperatorModeWizardOptions::LoadResetParameters(const CIniFile& ini)
{
    int count = 0;
    // The probes are replaced only when a count of at least 1 was read; otherwise the present ones
    // stay.
    if (ini.ReadInt(kOptions, "NumberOfProbes", count) && count >= 1)
    {
        int selection = 0;
        ini.ReadInt(kOptions, "ProbeSelection", selection);
        // A stored count of 25 is cut to 20, which also keeps the shift in FillProbes within
        // range.
        FillProbes(*m_resetParameters->GetProbeProfile(), count > kMaxProbes ? kMaxProbes : count,
                   static_cast<unsigned>(selection));
    }
    double intervalMs = 0.0;
    ini.ReadDouble(kOptions, "SampleInterval", intervalMs);
    // A stored 0 is kept as it is here; OperatorSetupSampleInterval turns it into the default when
    // the set-up is used.
    FirstInterval(*m_resetParameters->GetSampleProfile())
        .SetInterval(CMilliseconds(static_cast<std::int64_t>(intervalMs)));
    int method = 0;
    double level = 0.0;
    double when = 0.0;
    ini.ReadInt(kOptions, "TriggerMethod", method);
    ini.ReadDouble(kOptions, "TriggerValue", level);
    ini.ReadDouble(kOptions, "DateTimeTriggerValue", when);
    CTriggerQuantity& trigger = FirstTrigger(*m_resetParameters->GetTriggerProfile());
    trigger.SetTriggerType(method);
    trigger.SetTriggerLevel(level);
    // The number is an OLE date: whole days with the time of day as the fraction, so 0.25 stands
    // for six hours.
    trigger.SetTriggerTime(COleDateTime(when));
}

void COperatorModeWizardOptions::SaveResetParameters(CIniFile& ini) const
{
    const CProbeProfile& probes = *m_resetParameters->GetProbeProfile();
    ini.WriteInt(kOptions, "NumberOfProbes", probes.GetProbeCount());
    ini.WriteInt(kOptions, "ProbeSelection", static_cast<int>(probes.GetEnabledMask()));
    const CSampleProfile& samples = *m_resetParameters->GetSampleProfile();
    // Each level is tested before the next is fetched. A set-up without a list or interval is
    // saved as 0 ms.
    const CProbeSampleIntervals* list = samples.GetCount() ? samples.GetProbeSampleIntervals(0) : nullptr;
    const CSampleInterval* interval = list && list->GetIntervalCount() ? list->GetInterval(0) : nullptr;
    ini.WriteDouble(kOptions, "SampleInterval",
                    interval ? static_cast<double>(interval->GetInterval().GetMilliseconds()) : 0.0, 1);
    const CTriggerQuantity* trigger = FindFirstTrigger(*m_resetParameters->GetTriggerProfile());
    // Without a trigger the default type is written, with level 0 and time 0, so a later load
    // finds a complete set.
    ini.WriteInt(kOptions, "TriggerMethod", trigger ? trigger->GetTriggerType() : kDefaultTriggerType);
    ini.WriteDouble(kOptions, "TriggerValue", trigger ? trigger->GetTriggerLevel() : 0.0, 1);
    ini.WriteDouble(kOptions, "DateTimeTriggerValue",
                    trigger ? static_cast<double>(static_cast<DATE>(trigger->GetTriggerTime())) : 0.0, 10);
}

// Defined here because the header only declares CResetParameters, and unique_ptr needs the full
// type to delete it.
COperatorModeWizardOptions::~COperatorModeWizardOptions() = default;

void COperatorModeWizardOptions::SetAnalysisOptions(std::unique_ptr<COperatorModeWizardAnalysisOptions> analyses)
{
    // The old list is destroyed here, so a pointer obtained earlier from GetAnalysisOptions is no
    // longer valid. A null argument leaves no list.
    m_analyses = std::move(analyses);
}

int COperatorModeWizardOptions::Load(const CIniFile* ini)
{
    if (!ini)
        return 0;
    ini->ReadInt(kOptions, "EnableOperatorMode", m_enableOperatorMode);
    ini->ReadInt(kOptions, "PasswordProtect", m_passwordProtect);
    ini->ReadInt(kOptions, "PromptProcessFile", m_promptProcessFile);
    ini->ReadInt(kOptions, "PromptResetParameters", m_promptResetParameters);
    ini->ReadInt(kOptions, "PromptResultsFile", m_promptResultsFile);
    ini->ReadString(kOptions, "ProcessFileName", m_processFileName);
    ini->ReadString(kOptions, "ResultsPrefixFileName", m_resultsPrefix);
    ini->ReadInt(kOptions, "DisableViewingOfResults", m_disableViewingOfResults);
    ini->ReadInt(kOptions, "DisablePrinting", m_disablePrinting);
    ini->ReadInt(kOptions, "AlwaysPrint", m_alwaysPrint);
    ini->ReadInt(kOptions, "PrintToPDF", m_printToPdf);
    // SetAnalysisOptions may have left this null.
    if (m_analyses)
        m_analyses->Load(ini);
    LoadResetParameters(*ini);
    ini->ReadInt(kOptions, "DIBUsed", m_dibUsed);
    ini->ReadInt(kOptions, "XLResetParametersSetup", m_extendedSetupDone);
    return 1;
}

int COperatorModeWizardOptions::Save(CIniFile* ini) const
{
    if (!ini)
        return 0;
    ini->WriteInt(kOptions, "EnableOperatorMode", m_enableOperatorMode);
    ini->WriteInt(kOptions, "PasswordProtect", m_passwordProtect);
    ini->WriteInt(kOptions, "PromptProcessFile", m_promptProcessFile);
    ini->WriteInt(kOptions, "PromptResetParameters", m_promptResetParameters);
    ini->WriteInt(kOptions, "PromptResultsFile", m_promptResultsFile);
    ini->WriteString(kOptions, "ProcessFileName", m_processFileName);
    ini->WriteString(kOptions, "ResultsPrefixFileName", m_resultsPrefix);
    ini->WriteInt(kOptions, "DisableViewingOfResults", m_disableViewingOfResults);
    ini->WriteInt(kOptions, "DisablePrinting", m_disablePrinting);
    ini->WriteInt(kOptions, "AlwaysPrint", m_alwaysPrint);
    ini->WriteInt(kOptions, "PrintToPDF", m_printToPdf);
    SaveResetParameters(*ini);
    ini->WriteInt(kOptions, "DIBUsed", m_dibUsed);
    ini->WriteInt(kOptions, "XLResetParametersSetup", m_extendedSetupDone);
    return 1;
}
