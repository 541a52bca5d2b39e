// The exponential of many values at once, for calculations that take one per
// reading (lethal rates and the like).
#pragma once

// out[i] = e^x[i] for n values (out may be x). Within two units in the last
// place of the exact value, several values at a time; values beyond +-700
// and NaN go through std::exp and give exactly what it gives.
void ExpBlock(const double* x, double* out, int n);
