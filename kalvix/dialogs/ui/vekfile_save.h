// Putting a run file on disk and getting one back: the program-wide save
// (with its save dialog and the optional read-back check) and open.
#pragma once

#include "platform/afx/afxstring.h"

class CIdealCurve;
class CVekfile;
class CGlobalOptions;
class QWidget;

// The storage path of the run inside a run file.
inline constexpr const char* kVekfileStoragePath = "Vekfiles\\Vekfile0";

// Where the save functions find the options (the application's). Without
// options every save fails.
void SetVekfileSaveOptions(CGlobalOptions* options);

// The running program's version as a save stamps it into a run (0 when its
// version cannot be read).
double GetSavingProgramVersion();
// Shows the save dialog for a run; on OK the chosen path.
int PromptSaveVekfileName(CString& path, int runType, QWidget* parent);
// 1 when the run was written (also 0 when the user cancels).
int SaveVekfile(CVekfile* run, int forcePrompt, int showErrors, int saveType, QWidget* parent);
// SaveVekfile, then, when asked and the options' "VerifySavingOfVekfiles" is
// on, reads the file back; a failed check asks whether to save again.
int SaveVekfileVerified(CVekfile* run, int forcePrompt, int showErrors, int saveType, QWidget* parent, int verify);
// A new run loaded from the path (owned by the caller), or null; the load
// masks choose the stored sections read (-1: all).
CVekfile* OpenVekfile(const CString& path, int showErrors, int loadMask = -1, int loadMask2 = -1);
// Loads a run file into run; error gets the reason on failure.
bool LoadVekfile(CVekfile* run, const CString& path, int showErrors, CString* error);
// Reads an ideal curve (stored like a run); 1 when read. The user is told
// when the file does not open or holds something else.
int LoadIdealCurve(CIdealCurve* curve, const CString& path);
// A copy of the profile run a board product file keeps (owned by the
// caller, *found 1), or null with the reason in *errorText.
CVekfile* LoadBoardProfile(int* found, const CString& path, CString* errorText);
