#include "kalvix/options/options.h"

#include "kalvix/foundation/ini_file.h"

COptions::COptions() = default;

COptions::~COptions() = default;

void COptions::SetIniFile(const std::string& path)
{
    if (m_iniFile)
    {
        m_iniFile.reset();
        m_path.clear();
    }
    m_iniFile = std::make_unique<CIniFile>(path);
    m_path = path;
}
