#include "platform/win/drive_type.h"

#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace kalvix::win {

namespace {

// The removable mark of the block device a path lies on: the device's own
// (a whole disk) or its parent's (a partition).
bool IsOnRemovableDevice(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || major(info.st_dev) == 0)
        return false;
    const std::string device =
        "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
    for (const char* mark : {"/removable", "/../removable"}) {
        std::ifstream file(device + mark);
        int removable = 0;
        if (file >> removable)
            return removable == 1;
    }
    return false;
}

bool SystemProbe(const std::string& path, SDriveFacts& facts)
{
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0)
        return false;
    facts.fileSystemType = static_cast<long>(info.f_type);
    facts.removable = IsOnRemovableDevice(path);
    return true;
}

DriveProbe& Probe()
{
    static DriveProbe probe;
    return probe;
}

}  // namespace

DriveProbe SetDriveProbe(DriveProbe probe)
{
    DriveProbe previous = std::move(Probe());
    Probe() = std::move(probe);
    return previous;
}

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
    case 0x01021997:    // 9p (virtual machines' shared folders)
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
    SDriveFacts facts;
    if (path.empty() || !(Probe() ? Probe()(path, facts) : SystemProbe(path, facts)))
        return 'U';
    const char letter = DriveTypeOfFileSystem(facts.fileSystemType);
    // A local disk file system on a stick or card is a removable drive.
    return letter == 'H' && facts.removable ? 'F' : letter;
}

int DriveTypeCodeOfLetter(char letter)
{
    switch (letter) {
    case 'F': return 2;
    case 'H': return 3;
    case 'N': return 4;
    case 'C': return 5;
    case 'R': return 6;
    default: return 0;
    }
}

int DriveTypeCode(const std::string& path)
{
    return DriveTypeCodeOfLetter(VtlGetDriveType(path));
}

}  // namespace kalvix::win
