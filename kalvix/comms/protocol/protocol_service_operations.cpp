// The base answers of the 21-series operations: only the
// 21-series protocol offers them, so every other protocol reports them as
// not supported and leaves the caller's outputs as they were.
#include "kalvix/comms/protocol/protocol.h"

int CProtocol::GetInstantReadings(CPacketData*, int, int, int, int, int) { return 0; }
int CProtocol::GetLoggerDetails(SVek21LoggerDetails*) { return 0; }
int CProtocol::SetLoggerDetails(const SVek21LoggerDetails&) { return 0; }
int CProtocol::GetLoggerMode(char*) { return 0; }
int CProtocol::SetLoggerMode(const unsigned char*) { return 0; }
int CProtocol::GetVek21ConfigTable(unsigned char*) { return 0; }
int CProtocol::SetVek21ConfigTable(const unsigned char*) { return 0; }
int CProtocol::ProgramFirmware(const unsigned char*, size_t, IVek21Progress*, int, double) { return 0; }
int CProtocol::WriteCalibration(const unsigned char*, unsigned, int, IVek21Progress*) { return 0; }
int CProtocol::QueryTI(int, unsigned char[212]) { return 0; }
int CProtocol::GetVek21TITable(int, unsigned char*, int, int) { return 0; }
int CProtocol::SetVek21TITable(int, const unsigned char*, int, int) { return 0; }
int CProtocol::SelectTI(int) { return 0; }
int CProtocol::ReadDirectory(const std::string&, std::vector<std::string>*) { return 0; }
int CProtocol::CreateDirectory(const std::string&) { return 0; }
int CProtocol::RemoveDirectory(const std::string&) { return 0; }
int CProtocol::OpenFile(const std::string&, int) { return 0; }
int CProtocol::CloseFile(const std::string&) { return 0; }
int CProtocol::DeleteFile(const std::string&) { return 0; }
int CProtocol::ReadFile(const std::string&, std::vector<unsigned char>*) { return 0; }
int CProtocol::WriteFile(const std::string&, const unsigned char*, unsigned) { return 0; }
int CProtocol::Calibrate(int, long, int, int*) { return 0; }
int CProtocol::ReadCalibrationArea(int, std::vector<unsigned char>*) { return 0; }
int CProtocol::GetCalibrationReadings(int, const int[4], std::vector<int>*) { return 0; }
int CProtocol::RunEventTest(int) { return 0; }
int CProtocol::RunTelemetryTest() { return 0; }
int CProtocol::ReadTestSheet(SVek21TestSheet*) { return 0; }
int CProtocol::WriteTestSheet(const SVek21TestSheet&) { return 0; }
int CProtocol::CompactMemory() { return 0; }
int CProtocol::GetMaximumInternalTemperature(CDegreesC*) { return 0; }
int CProtocol::GetInternalTemperature(CDegreesC*) { return 0; }
int CProtocol::GetTemperatures(CDegreesC*, CDegreesC*, CDegreesC*) { return 0; }
