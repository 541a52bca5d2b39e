#include "platform/storage/stg_status.h"

std::string StgStatusText(StgStatus status)
{
    switch (static_cast<std::uint32_t>(status)) {
    case 0x80030001u: return "Unable to perform requested operation.";
    case 0x80030002u: return "%1 could not be found.";
    case 0x80030003u: return "The path %1 could not be found.";
    case 0x80030005u: return "Access Denied.";
    case 0x80030006u: return "Attempted an operation on an invalid object.";
    case 0x80030008u: return "There is insufficient memory available to complete operation.";
    case 0x80030009u: return "Invalid pointer error.";
    case 0x80030019u: return "An error occurred during a seek operation.";
    case 0x8003001Du: return "A disk error occurred during a write operation.";
    case 0x8003001Eu: return "A disk error occurred during a read operation.";
    case 0x80030020u: return "A share violation has occurred.";
    case 0x80030021u: return "A lock violation has occurred.";
    case 0x80030050u: return "%1 already exists.";
    case 0x80030057u: return "Invalid parameter error.";
    case 0x80030070u: return "There is insufficient disk space to complete operation.";
    case 0x800300FBu: return "The file %1 is not a valid compound file.";
    case 0x800300FCu: return "The name %1 is not valid.";
    case 0x800300FFu: return "Invalid flag error.";
    case 0x80030102u: return "The object has been invalidated by a revert operation.";
    case 0x80030103u: return "The compound file could not be saved.";
    case 0x80030109u: return "The compound file %1 is damaged.";
    default: return {};
    }
}
