#pragma once
// The furnace survey's probe map pages show the probe that was the hottest
// at every set point in red and the one that was the coldest in blue.

class CProbeMapEditor;
class CProduct;
class CVekfile;

void ColourExtremeSurveyProbes(CProbeMapEditor& editor, const CProduct& product, const CVekfile* run);
