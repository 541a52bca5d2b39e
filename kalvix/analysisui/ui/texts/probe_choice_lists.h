// Probe choice lists and editor backgrounds that the analysis view shares
// with the graph views, dialogs and wizards: a probe drop-down filled with
// every temperature probe of a run and its overlays (or of a product's probe
// map), and the background of the cure-window points chart and the VNV curve
// editor.
#pragma once

class CGraph;
class CLoggerColors;
class CProbeColors;
class CProbeColourComboBox;
class CProduct;
class CVekfile;

// Empties the combo, then adds one entry per temperature probe: with a run
// its probes and those of its overlays (only the run's own with
// baseRunOnly; enabled ones only with enabledOnly), the item data the global
// probe index; without a run entries 0 .. probeCount - 1 numbered by the
// product's probe map (or entry + 1), the item data the entry index. The
// list draws each entry with its trace's line sample. Nothing without the
// combo or either palette.
void FillProbeComboBox(CProbeColourComboBox* combo, const CProbeColors* probeColours,
                       const CLoggerColors* loggerColours, const CVekfile* run, int probeCount, bool baseRunOnly,
                       bool enabledOnly, const CProduct* product);

// The custom background (colour 0x99A8AC) of the cure-window points chart;
// nothing for none. The VNV curve editor takes the same background through
// SetGraphCustomBackground when it is made.
void SetEditorChartBackground(CGraph* chart);
