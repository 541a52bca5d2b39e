// The checks a set-up wizard's file dialog makes of the file the user
// chose before it accepts it: an oven that is (or is not yet)
// characterised, a plain oven, a recipe with the expected zone count and
// recipe type. Each returns 1 to accept and 0 to refuse, telling the user
// why through the document message handler (a file that cannot be read is
// refused without a message). A path without a folder is taken from the
// current folder. Nothing is written.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

int ValidateCharacterisedOvenFile(CString path);
int ValidateUncharacterisedOvenFile(CString path);
int ValidatePlainOvenFile(CString path);
// A recipe whose oven settings have zoneCount zones and, with an oven,
// pass that oven's recipe check (its limits, with the set-temperature
// margin when checkFlag is set); a recipe that cannot be read, or has no
// oven settings, is refused without a message.
class CCharacterizedOven;
int ValidateRecipeForOven(CString path, int zoneCount, CCharacterizedOven* oven, int checkFlag);
// With neither check asked any recipe file is accepted without reading it;
// a recipe file that cannot be read is accepted too.
int ValidateRecipeFile(CString path, int checkZoneCount, int zoneCount, int checkType, int recipeType);

// The mimic pictures offered for an oven: every mimic file of the folder
// (not its sub-folders) that loads, then the oven's own mimics whose names
// the list does not hold yet (compared exactly).
class CMimicFile;
class COven;
void CollectMimicFiles(const CString& folder, std::vector<CMimicFile>& list);
void AddOvenMimics(std::vector<CMimicFile>& list, const COven* oven);
