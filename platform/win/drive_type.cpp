#include "platform/win/drive_type.h"

#include <sys/vfs.h>

namespace kalvix::win {

char DriveTypeOfFileSystem(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0x6969:        // NFS
    case 0x517B:        // SMB
    case 0xFF534D42:    // CIFS
    case 0xFE534D42:    // SMB2
    case 0x564C:        // NCP
    case 0x73757245:    // Coda
    case 0x5346414F:    // AFS
    case 0x6B414653:    // kAFS
    case 0x65735546:    // FUSE (sshfs and the like)
    case 0x19830326:    // FhGFS / BeeGFS
    case 0x47504653:    // GPFS
    case 0x0BD00BD0:    // Lustre
    case 0x00C36400:    // Ceph
        return 'N';
    case 0x01021994:    // tmpfs
    case 0x858458F6:    // ramfs
        return 'R';
    case 0x9660:        // ISO 9660
    case 0x15013346:    // UDF
        return 'C';
    default:
        return 'H';
    }
}

char VtlGetDriveType(const std::string& path)
{
    struct statfs info {};
    if (path.empty() || statfs(path.c_str(), &info) != 0)
        return 'U';
    return DriveTypeOfFileSystem(static_cast<long>(info.f_type));
}

}  // namespace kalvix::win
