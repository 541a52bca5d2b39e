// The channel buttons of a logger's probe profile as the reset screens and
// the run wizards' channel page use them: one button per channel (a
// humidity probe's two channels share one), a selected button in the
// normal state and a left-out one latched.
#pragma once

class CProbeButtonBank;
class CProbeProfile;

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
