#include "kalvix/reports/print_options.h"

#include "kalvix/options/ini_file.h"

int CPrintOptions::Load(CIniFile* ini)
{
    return ini ? 1 : 0;
}

int CPrintOptions::Save(CIniFile* ini) const
{
    return ini ? 1 : 0;
}

void CPrintOptions::RestoreDefaults()
{
}

void LoadResultsSetOptions(const CIniFile* ini, const std::string& section, std::vector<CResultsSetOption>& options)
{
    if (!ini)
        return;
    for (size_t i = 0; i < options.size(); ++i)
        ini->ReadListInt(section, "ResultsSetOptionOn" + CIniFile::FormatInt(static_cast<int>(i)), 1, options[i].m_on);
}

void SaveResultsSetOptions(CIniFile* ini, const std::string& section, const std::vector<CResultsSetOption>& options)
{
    if (!ini)
        return;
    for (size_t i = 0; i < options.size(); ++i)
        ini->WriteListInt(section, "ResultsSetOptionOn" + CIniFile::FormatInt(static_cast<int>(i)), 1, options[i].m_on);
}
