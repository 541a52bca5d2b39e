#pragma once
// The Bluetooth module a 21-series logger may carry, switched on and off
// through bit 30 of word 49 of its configuration table (bit 31 set: the
// logger has no module).

class CLogger;

// present and on as the logger's table says; 0 when the logger does not
// answer or its table cannot be read (a logger without Bluetooth support
// answers with present 0 and its table unread).
int ReadBluetoothModuleState(CLogger* logger, int* present, int* on);
// Switches the module; done: it has the state asked for (also when it had
// it already, then nothing is written). With verify the table is read back.
int SetBluetoothModuleEnabled(CLogger* logger, int on, int verify, int* done);
