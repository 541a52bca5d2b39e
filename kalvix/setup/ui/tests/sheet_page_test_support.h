// What the tests of the process sheet's pages share: the application, the
// installation's options for a product family with its folders in a folder
// of the test's own, the units formatter, a process file and the sheet over
// it, and message boxes recorded and answered from a queue (OK when empty).
#pragma once

#include "grid/grid.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// An oven of heated 1000 mm zones between an outside zone at each end.
inline std::unique_ptr<COven> HeatedZoneOven(int zones)
{
    auto oven = std::make_unique<COven>();
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int i = 0; i < zones; ++i) {
        CZone zone;
        zone.SetLength(CMillimeters(1000, kLengthMillimeters));
        zone.SetHeated(1);
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    oven->RecalculateZonePositions();
    return oven;
}

class CSheetPageTest : public ::testing::Test
{
protected:
    explicit CSheetPageTest(CStringTable::Texts texts = {}) : m_texts(std::move(texts))
    {
        GXInitialize();
        app.unitsFormatter = &formatter;
        UseFamily(kFamilyOven);
        m_assistant = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
    }
    ~CSheetPageTest() override
    {
        DeleteIndustryCustomizer();
        SetAssistantMessageBoxes(m_assistant);
    }

    // The installation's options for a product family.
    void UseFamily(int family)
    {
        options = std::make_unique<CGlobalOptions>(family);
        for (auto set : {&CGlobalOptions::SetOvenDir, &CGlobalOptions::SetProcessDir, &CGlobalOptions::SetProductDir,
                         &CGlobalOptions::SetRecipeDir})
            (options.get()->*set)(Folder());
        app.options = options.get();
        SetProgramOptions(options.get());
    }
    // The installation's industry for the wording of its texts (-1: none
    // set up), then the options of its product family.
    void UseInstallation(int industry, int family)
    {
        if (industry >= 0) {
            CreateIndustryCustomizer(industry);
            RegisterIndustrySubstitutionTable();
        }
        UseFamily(family);
    }
    CString Folder() const { return CString((dir.path() + "/").toUtf8().constData()); }
    CString Path(const char* name) const { return Folder() + name; }

    // The application first: the sheet below is a window.
    QApplication& application = kalvix::ui::test::App();
    QTemporaryDir dir;
    CScopedProgramOptions programOptions{nullptr};
    std::unique_ptr<CGlobalOptions> options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    std::vector<std::string> messages;
    std::deque<int> answers;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }};
    CProcessFile file;
    CPSheetProcess sheet{CPSheetProcess::IDS_CAPTION_PROCESS};

private:
    CScopedStringTable m_texts;
    int m_assistant = 0;
};
