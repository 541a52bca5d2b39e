#pragma once
// The radio module and configuration utilities of a run's programming: the
// USB receiver's settings and channel through a link of their own, the
// logger's radio module read against the wanted settings and programmed to
// them (interleave, channel, listen before transmit), the switches of a
// 21-series logger's configuration word brought in line with the options,
// and the report writer of the file-system check.

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <functional>

class CLogger;
class CRax21;

// Messages the utilities show (their string ids; shown with the
// exclamation icon by the sink the program installs; none in tests).
inline constexpr UINT kRadioModuleUnreadableMessage = 2851;
inline constexpr UINT kRadioPlanMismatchMessage = 5464;
inline constexpr UINT kRadioModuleWriteRefusedMessage = 1631;
using RadioModuleMessageSink = std::function<void(UINT messageId)>;
void SetRadioModuleMessageSink(RadioModuleMessageSink sink);

// Bits of word 49 (byte 196) of the configuration table.
inline constexpr unsigned kConfigRequestedBit = 0x40;
inline constexpr unsigned kConfigOpenCircuitBit = 0x1000;
inline constexpr unsigned kConfigSlowerSamplingBit = 0x8000;
inline constexpr unsigned kConfigButtonsDisabledBit = 0x10000000;
inline constexpr unsigned kConfigEventMarkerBit = 0x20000000;

// Appends the text to the file (deleted first when asked); errors are
// swallowed.
void AppendTextToFile(const CString& path, const CString& text, int deleteFirst);

// The USB receiver's module (channel, base frequency and offset, band mask
// and channel count); null when no USB receiver is attached or it does not
// answer. The caller owns it.
CRax21* ReadRadioReceiverSettings();
// The channel on every receiver; 0 when none answers.
int SetReceiverChannel(int channel);

// The logger's module against the wanted settings: its interleave (the
// count given when above 0), the channel to use (the wanted one unless it
// lies in another group than the module's), its channel count, band mask
// and, in the narrow-band group, its frequencies. 0, or the message id:
// 2851 the module could not be read, 5464 its frequency plan is not the
// wanted one.
int ReadRadioModule(CRax21* module, CLogger* logger, int showMessages, int interleaves);

// Debug switches of listen before transmit.
struct SListenBeforeTransmit {
    bool write = false;
    bool disable = false;
};
// Writes the module's interleave and channel where the logger's module
// differs (a refused write is told once, or only counted in refusedWrites
// when given); 1 when the interleave was read.
int ProgramRadioModule(CLogger* logger, CRax21* module, const SListenBeforeTransmit& listen = {},
                       int* refusedWrites = nullptr);

// Word 49 of the configuration table as the options ask; the write's or
// the read's result, 1 when nothing is asked or the logger is not a
// 21-series one.
int UpdateLoggerConfigFlags(CLogger* logger, int loggerType, int setRequested, int configType,
                            int disableOpenCircuit, int eventMarker, int disableButtons, int slowerSampling);
