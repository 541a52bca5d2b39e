// What the tests of the run wizards' logger pages share: program options
// and services, a communications manager over a fake host whose logger
// object the pages edit, the language texts the test names, and the
// message boxes the pages show, answered OK and kept.
#pragma once

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CLoggerPageTest : public ::testing::Test
{
protected:
    explicit CLoggerPageTest(CStringTable::Texts strings = {})
        : scope(&options), texts(std::move(strings)), boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              shown.push_back(request.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        services.options = &options;
    }

    // A fresh logger object of the type.
    CLogger* NewLogger(int type)
    {
        manager = std::make_unique<CCommsManager>(0, &host);
        CLogger* logger = manager->GetLogger();
        logger->GetCapabilities()->GetAttributes()->SetLoggerType(type);
        return logger;
    }

    CGlobalOptions options;
    CScopedProgramOptions scope;
    CFakeAppServices services;
    CFakeCommsHost host;
    std::unique_ptr<CCommsManager> manager;
    kalvix::testing::ScopedStringLoader loader;
    CScopedStringTable texts;
    std::vector<std::string> shown;
    kalvix::ui::CScopedMessageBoxHandler boxes;
};
