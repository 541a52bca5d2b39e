// A window test's application: settings of a product family, a units
// formatter that the units exchange also converts with, and the fake
// application services handing both to the windows.
#pragma once

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

class WindowServicesTest : public ::testing::Test
{
protected:
    explicit WindowServicesTest(int productFamily) : options(productFamily) {}
    void SetUp() override
    {
        kalvix::ui::test::App();
        app.options = &options;
        app.unitsFormatter = &formatter;
        CUnitsExchange::SetFormatter(&formatter);
    }
    void TearDown() override { CUnitsExchange::SetFormatter(nullptr); }

    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
};
