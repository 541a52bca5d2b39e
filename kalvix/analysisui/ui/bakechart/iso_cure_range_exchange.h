// The iso-cure temperatures of a bake chart calculation as a range: the
// minimum, maximum and step edits that the set-up wizard and the bake chart
// settings share.
#pragma once

class CDataExchange;
class CDegreesC;

// Exchanges the three edits in the exchange's formatter: minimum and
// maximum as absolute temperatures within the product limits, the step as a
// difference from 1 degC (0.55 degC in Fahrenheit) up to the limits'
// maximum; a step of 0 is not checked. Saving puts the values in order: a
// reversed pair is swapped, an equal maximum becomes minimum + 1 degC and a
// step of 0 becomes 1 degC.
void ExchangeIsoCureRange(CDataExchange* pDX, int minimumId, int maximumId, int stepId, CDegreesC& minimum,
                          CDegreesC& maximum, CDegreesC& step);
