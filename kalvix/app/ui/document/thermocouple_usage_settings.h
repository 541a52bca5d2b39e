// The thermocouple-usage settings of a document: its installation and the
// options' usage switches, with the report of a correction file gone.
#pragma once

#include "kalvix/model/run/records/thermocouple_usage.h"

class CKalvixDoc;

SThermocoupleUsageSettings DocThermocoupleUsageSettings(const CKalvixDoc& doc);
// Keeps the user's wish not to hear of missing files again.
void KeepThermocoupleUsageChoices(const CKalvixDoc& doc, const SThermocoupleUsageSettings& settings);
