#include "kalvix/workflows/operator_mode_options.h"

#include "kalvix/options/ini_file.h"

namespace {

const char kWizard[] = "ZAV_MARQUON_OPERATOR_WIZARD";
const char kOptions[] = "OPERATOR_MODE_WIZARD_OPTIONS";
const char kAnalyses[] = "OPERATOR_MODE_WIZARD_ANALYSES";

CResultsSetOption Entry(int type, int kind = 0, int category = 0)
{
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
    m_sampleIntervalMs = 5000;
    double ms;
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
    ini->WriteDouble(kWizard, "ZAVSampleInterval", static_cast<double>(m_sampleIntervalMs), 1);
    return 1;
}

// ---------------------------------------------------------------------------
// COperatorModeWizardAnalysisOptions

COperatorModeWizardAnalysisOptions::COperatorModeWizardAnalysisOptions(int productFamily)
{
    switch (productFamily)
    {
    case 2: // oven
        m_options = {Entry(7), Entry(19), Entry(2), Entry(6)};
        break;
    case 6: // food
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

COperatorModeWizardOptions::COperatorModeWizardOptions(int productFamily)
    : m_analyses(std::make_unique<COperatorModeWizardAnalysisOptions>(productFamily))
{
}

COperatorModeWizardOptions::~COperatorModeWizardOptions() = default;

void COperatorModeWizardOptions::SetAnalysisOptions(std::unique_ptr<COperatorModeWizardAnalysisOptions> analyses)
{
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
    if (m_analyses)
        m_analyses->Load(ini);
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
    ini->WriteInt(kOptions, "DIBUsed", m_dibUsed);
    ini->WriteInt(kOptions, "XLResetParametersSetup", m_extendedSetupDone);
    return 1;
}
