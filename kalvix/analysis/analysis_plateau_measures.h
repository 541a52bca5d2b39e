// The analyses' answers to a run's plateau-window questions.
#pragma once

// Installs the measures (the results-set keeper does so at start-up).
void InstallAnalysisPlateauMeasures();
