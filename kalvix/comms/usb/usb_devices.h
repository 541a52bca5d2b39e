#pragma once
// Finding the maker's loggers and radio receivers on USB: the device paths
// attached, the ids a path carries, the device table that tells loggers from
// other devices and gives each product's pipes, and the driver generation
// that serves a path.

#include <cstdint>
#include <string>
#include <vector>

// One product of the device table.
struct SUsbDeviceEntry {
    uint32_t productId;
    uint32_t release;
    uint32_t kind;       // 1 logger, 2 other device (a radio receiver)
    uint32_t ftdiChip;   // 0 none, 245 or 232
    uint32_t gen3ReadEndpoint;
    uint32_t gen3WriteEndpoint;
    uint32_t gen2ReadPipe;
    uint32_t gen2WritePipe;
};

constexpr int kUsbDeviceLogger = 1;
constexpr int kUsbDeviceOther = 2;
constexpr uint32_t kUsbAnyRelease = 0xFFFF;

// Where the device paths come from; tests replace it.
class IUsbDeviceEnumerator
{
public:
    virtual ~IUsbDeviceEnumerator() = default;
    // The paths of every device of the maker's drivers that can be opened.
    virtual std::vector<std::string> EnumerateDevicePaths() = 0;
    // Whether the path names such a device; its driver generation (0 for a
    // device no driver of the maker serves) goes to *generation.
    virtual bool GetDriverGeneration(const std::string& path, int* generation) = 0;
    // Whether the device of the path can be opened now (not unplugged, not
    // held by another program).
    virtual bool CanOpen(const std::string& path)
    {
        (void)path;
        return true;
    }
};

// One device behind an FTDI chip, as the FTDI device list gives it.
struct SFtdiDeviceInfo {
    uint32_t flags = 0;   // bit 0: opened by another program
    uint32_t type = 0;    // the chip: 245 or 232
    uint32_t id = 0;      // vendor id in the high 16 bits, product id in the low
    std::string path;
};

// Installs the enumerator every function below uses; null restores the
// system's (libusb). The caller keeps ownership.
void SetUsbDeviceEnumerator(IUsbDeviceEnumerator* enumerator);

// The maker's vendor id and the device table (ended by product id 0).
uint32_t GetUsbMakerVendorId();
const SUsbDeviceEntry* GetUsbDeviceTable();

// Empties paths and fills it with the paths that can be opened; returns
// the count.
int EnumerateDevicePaths(std::vector<std::string>& paths);
// Empties devices and fills it with the maker's devices behind an FTDI chip
// attached (an opened one too, with its flag); returns the count.
int ListFtdiDevices(std::vector<SFtdiDeviceInfo>& devices);
// The four hexadecimal digits after "vid_" and after the "&pid_" that
// follows it; 0 when "vid_" is missing, starts the path or the digits do
// not lie inside the path.
int GetVendorId(const std::string& path);
int GetProductId(const std::string& path);
int GetDriverGeneration(const std::string& path, int* generation);
const SUsbDeviceEntry* FindDeviceEntry(int productId, uint32_t release);
int GetGen3ReadEndpoint(int productId, uint32_t release);
int GetGen3WriteEndpoint(int productId, uint32_t release);
int GetGen2ReadPipe(int productId, uint32_t release);
int GetGen2WritePipe(int productId, uint32_t release);
bool IsSupportedLogger(int productId);
int GetFtdiChipType(const std::string& path);
// The first logger path (equal to path when path is not empty) with a
// driver generation; the path and generation go out. 1 when found.
int FindLogger(int* generation, std::string& path);
int FindOtherDevice(int* generation, std::string* path);
bool IsLoggerAttached();
bool IsOtherDeviceAttached();
// The path's driver generation, then an open probe: 1 when both succeed.
int CheckDevicePath(const std::string& path, int* generation);
// The first acceptable path not in inUse; empty when none.
std::string FindFreeDevice(const std::vector<std::string>& inUse, bool loggersOnly);
