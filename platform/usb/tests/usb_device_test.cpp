#include "platform/usb/usb_device.h"

#include <gtest/gtest.h>

namespace usb_device_test {

TEST(UsbDevice, PathCarriesBusPortsAndIds)
{
    EXPECT_EQ(CUsbDevice::MakePath(3, {1, 2}, 0xABCD, 0x12), "usb-003-1.2#vid_abcd&pid_0012");
    EXPECT_EQ(CUsbDevice::MakePath(1, {}, 0, 0xFFFF), "usb-001-#vid_0000&pid_ffff");
}

// The machines the tests run on have no logger attached: every device
// operation must say "no device" and nothing may crash.
TEST(UsbDevice, WithoutTheDeviceEveryOperationSaysNoDevice)
{
    for (const SUsbDeviceDescription& d : CUsbDevice::ListDevices())
        EXPECT_NE(d.path.find("#vid_"), std::string::npos);
    EXPECT_EQ(CUsbDevice::Probe("usb-255-9.9.9#vid_ffff&pid_ffff"), kUsbNoDevice);
    CUsbDevice device;
    EXPECT_EQ(device.Open("usb-255-9.9.9#vid_ffff&pid_ffff"), kUsbNoDevice);
    EXPECT_FALSE(device.IsOpen());
    unsigned char buffer[64] = {};
    int moved = -1;
    EXPECT_EQ(device.BulkRead(0x81, buffer, 64, &moved, 10), kUsbNoDevice);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(device.BulkWrite(0x02, buffer, 1, &moved, 10), kUsbNoDevice);
    EXPECT_EQ(device.ControlOut(9, 50, 0, 10), kUsbNoDevice);
    EXPECT_EQ(device.ClearHalt(0x81), kUsbNoDevice);
    device.Close(true);
}

}  // namespace usb_device_test
