// The kind of drive a path lies on, as one letter: 'F' removable, 'H' fixed,
// 'N' network, 'C' CD-ROM, 'R' RAM disk, 'U' when it cannot be told; and as
// the Windows drive-type code (0 unknown, 2 removable, 3 fixed, 4 remote,
// 5 CD-ROM, 6 RAM disk).
#pragma once

#include <functional>
#include <string>

namespace kalvix::win {

char VtlGetDriveType(const std::string& path);
int DriveTypeCode(const std::string& path);
int DriveTypeCodeOfLetter(char letter);
// The letter of a file-system type number as statfs reports it.
char DriveTypeOfFileSystem(long type);

// What the look-up asks of the system about a path: its file-system type
// and whether the block device under it is marked removable. False when the
// path cannot be looked at. Tests replace it; an empty function restores the
// system's (statfs, and the device's "removable" mark in /sys).
struct SDriveFacts {
    long fileSystemType = 0;
    bool removable = false;
};
using DriveProbe = std::function<bool(const std::string& path, SDriveFacts& facts)>;
DriveProbe SetDriveProbe(DriveProbe probe);

}  // namespace kalvix::win
