#pragma once
// The application as the tests start it: its environment (language packs,
// drives, a running instance, the colour depth, the OPC UA port) replaced,
// the main window never shown.

#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/foundation/string_table.h"

#include <QString>

#include <string>
#include <vector>

namespace app_ui_fixture {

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
    std::string opcKit;           // the OPC DA kit loaded, when not the program folder's
    // The texts a loaded pack gives (null: none but the pack's tag).
    const CStringTable::Texts* englishPack = nullptr;

protected:
    // Tests that start the application never meet on the OPC UA port.
    std::string OPCUAListenAddress() const override { return "127.0.0.1:0"; }
    std::string OPCKitPath() const override { return opcKit.empty() ? CKalvixApp::OPCKitPath() : opcKit; }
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
    QString FindRunningInstance() override { return runningInstance; }
    void PassFileToRunningInstance(const QString&, const CString& path) override { handedOver.push_back(path); }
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

}  // namespace app_ui_fixture
