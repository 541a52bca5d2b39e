#pragma once
// What the tests of the receiver windows share: the master receiver on a
// serial port of their choice (the simulator program on a pseudo-terminal),
// the units formatter and the message boxes shown, each answered OK.

#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CReceiverLinkFixture : public ::testing::Test
{
protected:
    explicit CReceiverLinkFixture(int port) : m_port(port) {}
    void SetUp() override
    {
        kalvix::ui::test::App();
        host.settings.port = m_port;
        host.settings.lookForVek21First = 1;
        // The simulator answers from another process: on a loaded machine
        // its answer can come later than a receiver's would.
        CLowLevelComms::SetLeastPacketTimeoutForTesting(1000);
    }
    void TearDown() override { CLowLevelComms::SetLeastPacketTimeoutForTesting(0); }

    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler box{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    }};
    CFakeCommsHost host;
    CUnitsFormatter units;

private:
    int m_port;
};
