#pragma once
// The furnace survey's probe map pages show the probe that was the hottest
// at every set point in red and the one that was the coldest in blue, on
// the flat map and on the 3-D model alike.

class CG3DProbeWindow;
class CProbeMapEditor;
class CProduct;
class CVekfile;

void ColourExtremeSurveyProbes(CProbeMapEditor& editor, const CProduct& product, const CVekfile* run);
void ColourExtremeSurveyProbes(CG3DProbeWindow& window, const CProduct& product, const CVekfile* run);

// The probe-map entries of the hottest and the coldest probe (-1: none, or
// both when one probe was both).
void FindExtremeSurveyEntries(const CProduct& product, const CVekfile* run, int& hottest, int& coldest);
