// The kind of drive a path lies on, as one letter: 'F' removable, 'H' fixed,
// 'N' network, 'C' CD-ROM, 'R' RAM disk, 'U' when it cannot be told.
#pragma once

#include <string>

namespace kalvix::win {

char VtlGetDriveType(const std::string& path);
// The letter of a file-system type number as statfs reports it.
char DriveTypeOfFileSystem(long type);

}  // namespace kalvix::win
