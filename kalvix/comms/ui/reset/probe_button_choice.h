// The channel buttons of a logger's probe profile as the reset screens and
// the run wizards' channel page use them: one button per channel (a
// humidity probe's two channels share one), a selected button in the
// normal state and a left-out one latched.
#pragma once

#include <vector>

class CProbeButtonBank;
class CProbeProfile;
class QLabel;
class QWidget;

// The buttons the profile needs: temperature, voltage and current channels
// one each, a humidity probe one for its two channels.
int CountProfileChannels(const CProbeProfile& profile);
// Sets the buttons from bit 0 of each probe's interval mask; a profile with
// no probe recording records them all again. allSelected: every button is
// selected (loggers without a choice); probeOneFixed: the first stays
// selected and is marked fixed.
void LoadProbeButtonStates(CProbeButtonBank& bank, CProbeProfile& profile, bool allSelected, bool probeOneFixed);
int CountSelectedButtons(const CProbeButtonBank& bank);
// Draws each button in the colour of its probe (the options' probe
// colours), as the probe is drawn everywhere else.
void ColourProbeButtons(CProbeButtonBank& bank);
// The channels the selected buttons record: a humidity button two.
int CountSelectedChannels(const CProbeButtonBank& bank);
bool HasSelectedHumidityButton(const CProbeButtonBank& bank);
// Whether the button of probe `probe` is selected; probes take their
// buttons in order, a humidity probe's second channel the button of its
// first. Without a button the probe records.
bool IsProbeButtonSelected(const CProbeButtonBank& bank, const CProbeProfile& profile, int probe);

// The pictures of the probes' types over the buttons of the bank, which
// fills `place`: a cell above each button, the first row's in the room above
// the bank, the others' in the gap below the row before (the large pictures
// with largeSet). The bank is moved down and arranged and `place` sized to
// hold both; the cells replace those given. A click on a cell is no click on
// the probe.
void PlaceProbeTypePictures(QWidget& place, CProbeButtonBank& bank, int rows, bool largeSet,
                            std::vector<QLabel*>& cells);
// Each cell shows the type of its button's probe: the buttons' probes in
// order, a humidity probe's one button its first channel's.
void ShowProbeTypePictures(const CProbeProfile* profile, bool largeSet, const std::vector<QLabel*>& cells);
