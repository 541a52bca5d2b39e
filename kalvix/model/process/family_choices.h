// What the installation's product family decides in the model: the class
// of a new tolerance curve, the zone count the zones pages show and the
// parameters of the automatic oven-start detection. The family is read
// through a hook the application installs (family codes as the options'
// product family: 2 oven, 3 reflow, 4 kiln, 5 furnace, 6 food, 10 solar).
#pragma once

#include <functional>

class COven;
class CToleranceCurve;

// Null (or an empty function) reads family 1, none.
void SetProductFamilyHook(std::function<int()> hook);
int GetInstalledProductFamily();

// A new empty tolerance curve of the family's class (caller owns it).
CToleranceCurve* CreateToleranceCurve();
CToleranceCurve* CreateToleranceCurve(int productFamily);
// A copy of a curve in the family's class.
CToleranceCurve* CreateToleranceCurveCopy(const CToleranceCurve& source);
CToleranceCurve* CreateToleranceCurveCopy(int productFamily, const CToleranceCurve& source);

// Reflow counts the heated inner zones; the others the zones inside the
// oven, timed zones only for a timed oven type. 0 for no oven.
int GetDisplayedOvenZoneCount(const COven* oven);
int GetDisplayedOvenZoneCount(int productFamily, const COven* oven);

// The automatic oven-start detection's outer and inner gradients, number
// of gradients and divisor: the developer's override when one is given,
// else 0.03, 0.01, 3, 3 for solar and 0.1, 0.05, 3, 3 otherwise.
struct SOvenStartOverride
{
    double outerGradient = 0.1;
    double innerGradient = 0.05;
    int gradientCount = 3;
    int divisor = 3;
};
void GetAutoOvenStartParameters(int productFamily, const SOvenStartOverride* debugOverride, double& outer,
                                double& inner, int& count, int& divisor);
