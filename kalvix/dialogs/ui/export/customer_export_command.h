#pragma once
// The customer's results record of a run, written from the document's
// export command: the settings come from the program's options, a file that
// cannot be written is asked about again (Yes retries).

class CGlobalOptions;
class CVekfile;
struct SBrenholdSettings;

// The export's settings as the options file holds them.
SBrenholdSettings ReadBrenholdSettings(const CGlobalOptions& options);

// 0 when the run lacks what the record needs, else 1.
int RunCustomerCsvExport(CVekfile* run);
