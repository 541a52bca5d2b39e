// The calibration certificate a logger keeps in its memory, read as
// fixed-layout little-endian records of at least kCalCertRecordSize bytes,
// turned into the certificates a run keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCalCertInfo;

using CalCertRecord = std::vector<std::uint8_t>;

constexpr std::size_t kCalCertRecordSize = 1660;

// Fills the certificate from the record and, when given, the run results of
// a second record; false (certificate unchanged) without record or
// certificate or for a record shorter than the layout.
bool FillCalCertInfo(const CalCertRecord* record, CCalCertInfo* certificate, const CalCertRecord* second);

// One certificate per record, appended in order; loggers 23 and 26 give one
// certificate from two records that carry the same certificate (code,
// number and float at 36 equal). Records too short are left out; the number
// of certificates appended is returned.
int BuildCalCertInfos(int loggerType, const std::vector<CalCertRecord>& records, std::vector<CCalCertInfo*>& out);
