#pragma once
// The application started in a scratch program folder with its environment
// replaced (language packs, drives, the running instance, the display), and
// a fixture that gives each case its own folder and runtime folder.

#include "grid/grid.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "platform/ui/message_box.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace app_startup_fixture {

using namespace app_ui_fixture;

// The application with its environment replaced.
class FakeApp : public CKalvixApp
{
public:
    using CKalvixApp::CKalvixApp;
    bool packPresent = true;
    char drive = 'H';
    int bitsPerPixel = 24;
    bool saveFails = false;
    std::vector<std::string> packsLoaded;
    std::string installedTag = "KalvixEN";
    bool keepOptions = false;     // the options really saved at the end
    QString runningInstance;      // another program that runs
    std::vector<CString> handedOver;
    bool handOverTaken = true;    // the running program takes a file handed to it
    std::string listenAddress = "127.0.0.1:0";
    std::string opcKit;           // the OPC DA kit loaded, when not the program folder's
    // The Bluetooth server as the options name it; otherwise none (no
    // server program and no port another program may hold).
    bool bluetoothFromOptions = false;
    CString systemLanguage = "ENU";
    // The user's regional settings (the machine's own are never read).
    CLocaleSettings locale = CLocaleSettings::UnitedKingdom();
    // The texts a loaded pack gives (null: none but the pack's tag).
    const CStringTable::Texts* englishPack = nullptr;

protected:
    // Tests that start the application never meet on the OPC UA port.
    std::string OPCUAListenAddress() const override { return listenAddress; }
    std::string OPCKitPath() const override { return opcKit.empty() ? CKalvixApp::OPCKitPath() : opcKit; }
    void SetUpBluetoothClient(CBluetoothManager& client) const override
    {
        CKalvixApp::SetUpBluetoothClient(client);
        if (!bluetoothFromOptions)
            NoBluetoothServer(client);
    }
    bool LoadLanguagePack(const CString& name) override
    {
        packsLoaded.emplace_back(static_cast<const char*>(name));
        if (!packPresent)
            return false;
        if (englishPack != nullptr)
            for (const auto& [id, text] : *englishPack)
                CStringTable::Instance().Set(id, text);
        CStringTable::Instance().Set(367, name == "Langpack_GE" ? "KalvixDE"
                                          : name == "Langpack"  ? installedTag
                                                                : "KalvixEN");
        return true;
    }
    SSettingsFileSystem SettingsFileSystem() override
    {
        SSettingsFileSystem fs = SSettingsFileSystem::Real();
        fs.driveType = [this](const std::string&) { return drive; };
        return fs;
    }
    CString GetSystemLanguageAbbreviation() override { return systemLanguage; }
    CLocaleSettings ReadUserLocaleSettings() override { return locale; }
    QString FindRunningInstance() override { return runningInstance; }
    bool PassFileToRunningInstance(const QString&, const CString& path) override
    {
        handedOver.push_back(path);
        return handOverTaken;
    }
    int GetDisplayBitsPerPixel() override { return bitsPerPixel; }
    bool SaveGlobalOptions() override
    {
        Trace(saveFails ? "options save refused" : "options saved");
        if (keepOptions && !saveFails)
            return CKalvixApp::SaveGlobalOptions();
        return !saveFails;
    }
    void ShowMainWindow(bool) override {}
};

class StartupTest : public ::testing::Test
{
protected:
    StartupTest()
        : m_texts({{149, "Untitled"}, {24459, "~"}}),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              if (answers.empty())
                  return IDOK;
              const int answer = answers.front();
              answers.erase(answers.begin());
              return answer;
          })
    {
        char buffer[4096];
        m_cwd = getcwd(buffer, sizeof buffer) ? buffer : "/";
        // Socket paths must stay short: the runtime folder is not in the
        // scratch folder.
        char pattern[] = "/tmp/kxrt-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_runtime = made ? made : folder.Path("runtime");
        ::setenv("KALVIX_RUNTIME_DIR", m_runtime.c_str(), 1);
        SetFamily(kProductOven);
    }
    ~StartupTest() override
    {
        // The next case starts on the program's own conventions.
        CLocaleSettings::SetUser(CLocaleSettings::UnitedKingdom());
        CGXGrid::SetSystemLocaleSettings(CLocaleSettings::UnitedKingdom());
        if (chdir(m_cwd.c_str()) != 0)
            std::abort();
        std::error_code ec;
        std::filesystem::remove_all(m_runtime, ec);
    }
    void SetFamily(int family, int startupMode = 0)
    {
        std::ofstream(folder.Path("Installation.ini"))
            << "[INSTALLATION]\nProductFamily=" << family << "\nStartupMode=" << startupMode << "\n";
    }
    std::vector<std::string> Steps(const FakeApp& app) const { return app.GetTrace(); }

    ScratchFolder folder;
    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    std::vector<int> answers;
    std::string m_cwd;
    std::string m_runtime;
};

}  // namespace app_startup_fixture
