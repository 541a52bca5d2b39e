#include "kalvix/workflows/operator_mode_options.h"

int COperatorWizardSettings::Load(const CIniFile* ini)
{
    return ini ? 1 : 0;
}

int COperatorWizardSettings::Save(CIniFile* ini) const
{
    return ini ? 1 : 0;
}

int COperatorModeWizardAnalysisOptions::Save(CIniFile* ini) const
{
    return ini ? 1 : 0;
}

COperatorModeWizardOptions::COperatorModeWizardOptions() = default;
COperatorModeWizardOptions::~COperatorModeWizardOptions() = default;

int COperatorModeWizardOptions::Load(const CIniFile* ini)
{
    return ini ? 1 : 0;
}

int COperatorModeWizardOptions::Save(CIniFile* ini) const
{
    return ini ? 1 : 0;
}

void COperatorModeWizardOptions::SetAnalysisOptions(std::unique_ptr<COperatorModeWizardAnalysisOptions> analyses)
{
    m_analyses = std::move(analyses);
}
