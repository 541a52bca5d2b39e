#pragma once
// Base of the option objects: owns the INI file its settings live in.

#include "platform/afx/object.h"

#include <memory>
#include <string>

class CIniFile;

class COptions : public CObject
{
public:
    COptions();
    ~COptions() override;
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    // Replaces the held INI file by one for the path and remembers the path.
    // Nothing checks that the file exists: reads of a missing file fail and
    // writes create it.
    void SetIniFile(const std::string& path);
    CIniFile* GetIniFile() const { return m_iniFile.get(); }
    const std::string& GetIniFilePath() const { return m_path; }

private:
    std::string m_path;
    std::unique_ptr<CIniFile> m_iniFile;
};
