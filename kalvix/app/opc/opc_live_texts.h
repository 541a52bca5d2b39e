#pragma once
// The list texts a telemetry packet gives a logger's OPC items: its readings
// as shown, their units, probe numbers and sensor types, and the F0 values of
// the live run's analysis. One element per reading the run records (the
// (i+1)-th recorded probe with samples takes reading i); elements are
// joined by the formatter's list separator and one blank.

#include <string>
#include <vector>

#include "kalvix/app/opc/opc_logger_tags.h"

class CPacketData;
class CUnitsFormatter;
class CVekfile;

// Each reading formatted for display by its probe's measurement type; a
// type with an enabled custom unit on the run is converted by it and shown
// with one decimal; an invalid reading shows the invalid-value text.
std::string BuildOPCReadingsText(const CVekfile& run, const CPacketData& packet, const CUnitsFormatter& units);
// Per reading the unit text of its measurement type, or the enabled custom
// unit's text cut to 8 characters.
std::string BuildOPCModuleUnitsText(const CVekfile& run, const CPacketData& packet, const CUnitsFormatter& units);
// Per reading its probe's number.
std::string BuildOPCProbeNumbersText(const CVekfile& run, const CPacketData& packet, const CUnitsFormatter& units);
// Per recorded probe with samples (up to the run's probe count) its sensor
// type: thermocouple letter, "V", "I", "%RH" or empty.
std::string BuildOPCModuleTypeText(const CVekfile& run, const CUnitsFormatter& units);
// The per-probe F0 results of the run's F0 analysis (none without it).
std::vector<SOPCF0Result> CollectOPCF0Results(const CVekfile& run);
// The F0 text: empty when the run has no probes or no F0 results.
std::string BuildOPCF0Text(const CVekfile& run, const CUnitsFormatter& units);
