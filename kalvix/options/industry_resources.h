#pragma once
// The texts and pictures of the options and set-up screens that differ by
// industry.

// Registers the industry variants with the industry customizer; does
// nothing when no customizer was created.
void RegisterIndustryResources();
