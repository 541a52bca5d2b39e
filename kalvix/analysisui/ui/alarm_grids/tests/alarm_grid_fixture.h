// What the alarm and limit grid tests share: the English texts of the
// language pack, a units formatter with product limits, probe colours, a run
// of a few probes, message boxes and modal dialogs caught.
#pragma once

#include "grid/grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class CHelpUtility;

namespace kalvix::alarm_grids::test {

// The English language pack as the program ships it.
inline CStringTable::Texts EnglishTexts()
{
    std::ifstream file(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    CStringTable::Texts texts;
    CStringTable::ParseTsv(text.str(), texts);
    return texts;
}

inline std::string Text(UINT id)
{
    return LoadStringText(id);
}

class AlarmGridFixture : public ::testing::Test
{
protected:
    AlarmGridFixture()
        : m_texts(EnglishTexts()),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& r) {
              messages.emplace_back(r.text);
              return IDOK;
          }),
          m_dialogs([this](QDialog& dialog) { return dialogHandler ? dialogHandler(dialog) : IDCANCEL; })
    {
        kalvix::ui::test::App();
        GXInitialize();
        m_assistantBoxes = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
        CProductLimits* limits = formatter.GetProductLimits();
        limits->SetMinimumTemperature(-50.0);
        limits->SetMaximumTemperature(2000.0);
        limits->SetMinimumTime(0);
        limits->SetMaximumTime(36000000);
    }

    ~AlarmGridFixture() override { SetAssistantMessageBoxes(m_assistantBoxes); }

    // A run of count probes numbered 1..count.
    CVekfile* Run(int count = 6)
    {
        m_run = MakeSampleRun(count, 20, [](int probe, int sample) { return 20.0 + probe + sample; }, false);
        return m_run.get();
    }

    // The grid's shared set-up, as an owner gives it before FillGrid.
    template <class Grid>
    void Prepare(Grid& grid, CAnalysisParameters* parameters, CVekfile* run = nullptr)
    {
        grid.Initialize();
        grid.resize(700, 300);
        grid.m_pUnitsFormatter = &formatter;
        grid.m_pProbeColours = &colours;
        grid.m_pAnalysisParameters = parameters;
        grid.m_pHelpUtility = HelpUtility();
        if (run)
            grid.SetVekfile(run);
    }

    // The grids only hand the help utility on; any non-null pointer does.
    CHelpUtility* HelpUtility() { return reinterpret_cast<CHelpUtility*>(&m_helpStandIn); }

    void Fahrenheit() { formatter.SetTemperatureUnit(1); }

    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    kalvix::ui::CScopedModalLoopHandler m_dialogs;
    std::vector<std::string> messages;
    std::function<int(QDialog&)> dialogHandler;
    CUnitsFormatter formatter;
    CProbeColors colours;
    std::unique_ptr<CVekfile> m_run;
    int m_helpStandIn = 0;
    int m_assistantBoxes = 0;
};

} // namespace kalvix::alarm_grids::test
