#pragma once
// The document of app_ui_fixture.h with the command runners registered on
// the frame's window and the application services a window reads (the
// options and a units formatter).

#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"

namespace app_ui_fixture {

// Made before the document and gone after it, as the application's are.
struct AppServicesBeforeDocument
{
    CUnitsFormatter units;
    CFakeAppServices services;
};

class CommandWindowsFixture : protected AppServicesBeforeDocument, public DocumentFixture
{
protected:
    explicit CommandWindowsFixture(int productFamily = kProductOven) : DocumentFixture(productFamily)
    {
        services.options = &options;
        services.unitsFormatter = &units;
        RegisterCommandRunners(&frame.window);
    }
    ~CommandWindowsFixture() override { UnregisterCommandRunners(); }
};

}  // namespace app_ui_fixture
