// The real-time auto export: while a run is recorded live, the latest
// reading of every probe in "RealTimeExport.txt" for another system to pick
// up. Each update replaces the file whole: the text goes to a temporary file
// beside it that is renamed over it, so a reader never meets it half written.
#pragma once

#include "platform/afx/afxstring.h"

class CUnitsFormatter;
class CVekfile;

class CAutoExport
{
public:
    CAutoExport(const CString& folder, const CUnitsFormatter* formatter);

    // Always 1; a file that cannot be written is tried again next time.
    int Export(const CVekfile* run);
    // The folder, one separator, the file name.
    CString GetPath() const;

private:
    const CUnitsFormatter* m_formatter;
    CString m_loggerTag = "DN.Kiln.LoggerID";
    CString m_probeTag = "DN.Kiln.Thermocouple";
    CString m_folder;
    CString m_fileName = "RealTimeExport.txt";
    int m_bOverwrite = 1;
};
