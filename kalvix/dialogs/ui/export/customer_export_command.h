#pragma once
// The customer's results record of a run, written from the document's
// export command: the settings come from the program's options, a file that
// stands at the record's name is replaced only when the user says so (No
// saves the record under a name chosen in the save dialog), a file that
// cannot be written is asked about again (Yes retries), and the user is told
// the file written.

#include "platform/afx/afxstring.h"

class CGlobalOptions;
class CVekfile;
struct SBrenholdSettings;

// Where the record goes: the folder chosen for it in the options, else the
// run's own folder, else the runs' folder.
CString CustomerExportFolder(const CGlobalOptions& options, const CVekfile& run);

// The export's settings as the options file holds them.
SBrenholdSettings ReadBrenholdSettings(const CGlobalOptions& options);

// 0 when the run lacks what the record needs, else 1.
int RunCustomerCsvExport(CVekfile* run);
