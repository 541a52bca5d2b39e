// Status codes of the structured-storage layer and their message texts.
#pragma once

#include <cstdint>
#include <string>

using StgStatus = std::int32_t;

constexpr StgStatus STG_S_OK = 0;
constexpr StgStatus STG_S_FALSE = 1;

constexpr StgStatus STG_E_INVALIDFUNCTION = static_cast<StgStatus>(0x80030001u);
constexpr StgStatus STG_E_FILENOTFOUND = static_cast<StgStatus>(0x80030002u);
constexpr StgStatus STG_E_PATHNOTFOUND = static_cast<StgStatus>(0x80030003u);
constexpr StgStatus STG_E_ACCESSDENIED = static_cast<StgStatus>(0x80030005u);
constexpr StgStatus STG_E_INVALIDHANDLE = static_cast<StgStatus>(0x80030006u);
constexpr StgStatus STG_E_INSUFFICIENTMEMORY = static_cast<StgStatus>(0x80030008u);
constexpr StgStatus STG_E_INVALIDPOINTER = static_cast<StgStatus>(0x80030009u);
constexpr StgStatus STG_E_SEEKERROR = static_cast<StgStatus>(0x80030019u);
constexpr StgStatus STG_E_WRITEFAULT = static_cast<StgStatus>(0x8003001Du);
constexpr StgStatus STG_E_READFAULT = static_cast<StgStatus>(0x8003001Eu);
constexpr StgStatus STG_E_SHAREVIOLATION = static_cast<StgStatus>(0x80030020u);
constexpr StgStatus STG_E_LOCKVIOLATION = static_cast<StgStatus>(0x80030021u);
constexpr StgStatus STG_E_FILEALREADYEXISTS = static_cast<StgStatus>(0x80030050u);
constexpr StgStatus STG_E_INVALIDPARAMETER = static_cast<StgStatus>(0x80030057u);
constexpr StgStatus STG_E_MEDIUMFULL = static_cast<StgStatus>(0x80030070u);
constexpr StgStatus STG_E_INVALIDHEADER = static_cast<StgStatus>(0x800300FBu);
constexpr StgStatus STG_E_INVALIDNAME = static_cast<StgStatus>(0x800300FCu);
constexpr StgStatus STG_E_INVALIDFLAG = static_cast<StgStatus>(0x800300FFu);
constexpr StgStatus STG_E_REVERTED = static_cast<StgStatus>(0x80030102u);
constexpr StgStatus STG_E_CANTSAVE = static_cast<StgStatus>(0x80030103u);
constexpr StgStatus STG_E_DOCFILECORRUPT = static_cast<StgStatus>(0x80030109u);

inline bool StgFailed(StgStatus s) { return s < 0; }
inline bool StgSucceeded(StgStatus s) { return s >= 0; }

// The message text of a status, with "%1" where the element name goes (the
// texts follow the system's own wording). Empty when the status has no text.
std::string StgStatusText(StgStatus status);
