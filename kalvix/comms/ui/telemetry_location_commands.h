// The two radio location commands: the connected logger's transmitter, and
// every USB radio receiver. Each reads the module's settings (asking whether
// to try again when that fails), lets the user choose the location in
// CSetTelemetryLocation and writes it back (asking again for a failed
// write); the writes are byte by byte to the module's memory.
#pragma once

#include <vector>

class CCommsManager;
class CLogger;
class CRadioReceiver;
class CRax21;
class QWidget;

// The location of the connected logger's radio module, on the manager's
// logger object (made afresh for every read attempt); the logger is
// disconnected at the end.
void RunTransmitterLocationCommand(QWidget* parent, CCommsManager* manager, bool programmableAllowed);
// The location of the USB radio receivers, through a manager of their own.
void RunReceiversLocationCommand(QWidget* parent, bool programmableAllowed);

// Either command on the application's manager and its option
// "ShowROWLocation"; IDOK.
int RunTelemetryLocationCommand(QWidget* parent, bool receivers);

// The dialog on the module and, on OK, the write to the logger's own module
// (address 255) until it succeeds or the user gives up. True when written.
bool EditTransmitterLocation(QWidget* parent, CLogger* logger, CRax21& module, bool programmableAllowed);
// The first receiver's settings as the dialog offers them: a frequency of
// 0 reported becomes the plan's default base and offset.
CRax21 LocationModuleOfReceiver(const CRadioReceiver& first);
// The dialog on the first receiver's settings and, on OK, the write to each
// receiver at its index byte, 50 ms apart; a failed receiver is retried
// while the user says so, No stops with the rest unchanged. True when every
// receiver was written.
bool EditReceiversLocation(QWidget* parent, CLogger* logger, const std::vector<CRadioReceiver>& receivers,
                           bool programmableAllowed);
