#pragma once
// The device manager's own options: "VtlDeviceManager.ini", section
// "OPTIONS". A missing or unreadable file keeps the defaults.

#include <string>

class CDeviceManagerOptions
{
public:
    int m_dontDisplayDialogWhenLoggerDetected = 0;
    int m_lastLoggerDetected = 0;

    void SetFilePath(const std::string& path) { m_filePath = path; }
    const std::string& GetFilePath() const { return m_filePath; }
    // Nothing happens while the path is not set.
    void Load();
    bool Save() const;

    // The options file in the user's configuration folder
    // ($XDG_CONFIG_HOME/kalvix, else ~/.config/kalvix).
    static std::string DefaultFilePath();

private:
    std::string m_filePath;
};
