#pragma once
// A radio module's location settings (its channel, the channel count and
// narrow-band flag of the programmable group 30 to 39, and that group's
// base frequency and offset) carried between the modules' memories and the
// location dialog: read from the logger's own module, written to it or to
// a receiver byte by byte, 20 ms apart; and the private link to the USB
// receivers that the receivers' location is read and written through.

#include <vector>

class CCommsManager;
class CLogger;
class CRadioReceiver;
class CRax21;
class CVek21Protocol;

// The device address of the logger's own module; a receiver is addressed by
// its index byte.
inline constexpr unsigned char kTransmitterModuleAddress = 255;
inline constexpr int kRadioModuleDelayMs = 20;

// The logger's 21-series protocol, through which module memory is reached;
// null for another protocol or none.
CVek21Protocol* RadioModuleProtocol(CLogger* logger);
// The wait between two module exchanges.
void PauseBetweenModuleExchanges();

// The 16 bytes the programmable group's frequencies take in module memory
// (addresses 240 to 255), from the base frequency and offset in MHz.
void BuildRadioFrequencyBlock(double baseMegahertz, double offsetMegahertz, unsigned char block[16]);

// The logger's module: channel, channel count, narrow-band mask, and the
// group's frequencies; a module is made when *module is null (the caller
// owns it). 1 when read; 0 for a logger without a radio module of its own.
int ReadTransmitterRadioModule(CRax21** module, CLogger* logger);
// Writes the module's location to the module at the address; 0 at the
// first refused write or failed read (what was written stays).
int WriteRadioModuleLocation(CRax21** module, CLogger* logger, unsigned char address);
// A manager of its own for the USB receivers (the caller deletes it after
// disconnecting its logger); no connection is opened yet.
CCommsManager* CreateReceiverCommsManager();
// The receivers attached through the USB receiver (the link stays open).
int ReadRadioReceiverList(CCommsManager* manager, std::vector<CRadioReceiver>* receivers, int full, int raw);
