// Cosine and sine by whole degrees from tables of 360 entries, for rotating
// board points by whole-degree angles.
#pragma once

// The angle (in radians when isRadians is set) is truncated toward zero to
// whole degrees and reduced to 0..359.
double CosDegrees(double angle, bool isRadians);
double SinDegrees(double angle, bool isRadians);
