/*
 * Keeps two whole-number options as text in one section of a profile file, matching keys to
 * members by their position.
 */
#include "devicemanager/device_manager_options.h"

#include "platform/win/private_profile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kSection = "OPTIONS";
// Load and Save list the members in this same order; a key added or moved here must change in
// both.
constexpr const char* kKeys[] = {"DontDisplayDialogWhenLoggerDetected", "LastLoggerDetected"};

}  // namespace

void CDeviceManagerOptions::Load()
{
    if (m_filePath.empty())
        return;
    int* fields[] = {&m_dontDisplayDialogWhenLoggerDetected, &m_lastLoggerDetected};
    for (int i = 0; i < 2; ++i) {
        char text[1000] = {};
        // A missing or empty value has length 0 and leaves the member as it was.
        if (kalvix::win::GetPrivateProfileString(kSection, kKeys[i], "", text, sizeof text, m_filePath.c_str()) > 0)
            *fields[i] = std::atoi(text);
    }
}

bool CDeviceManagerOptions::Save() const
{
    if (m_filePath.empty())
        return false;
    std::error_code error;
    // The error is not looked at: if the folder cannot be made, the writes below fail and Save
    // returns false.
    std::filesystem::create_directories(std::filesystem::path(m_filePath).parent_path(), error);
    const int values[] = {m_dontDisplayDialogWhenLoggerDetected, m_lastLoggerDetected};
    bool saved = true;
    for (int i = 0; i < 2; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", values[i]);
        // The write stands before "&& saved", so the second key is written even when the first one
        // failed.
        saved = kalvix::win::WritePrivateProfileString(kSection, kKeys[i], text, m_filePath.c_str()) != 0 && saved;
    }
    return saved;
}

std::string CDeviceManagerOptions::DefaultFilePath()
{
    std::string folder;
    // A relative XDG_CONFIG_HOME is passed over for HOME. With neither usable the path is empty,
    // and Load and Save then do nothing.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        folder = std::string(home) + "/.config";
    else
        return std::string();
    return folder + "/kalvix/VtlDeviceManager.ini";
}
