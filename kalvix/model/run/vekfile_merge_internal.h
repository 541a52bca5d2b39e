// What the two ways of joining runs (probes appended side by side, or
// recordings end to end) do alike once the probes are joined.
#pragma once

class CString;
class CVekfile;

// The target's source files become its own and the source's names (when
// recorded), its run details are cleared but for its furnace-survey
// details, and its logger text joins the two texts when both runs were
// downloads with texts (else it is empty).
void ClearJoinedRunDetails(CVekfile& target, const CVekfile& source, bool recordFiles, int targetSourceType,
                           int sourceSourceType, const CString& targetLogger, const CString& sourceLogger);
// A wave-solder run of fewer than 6 temperature probes and a reflow
// baseline or survey run become ordinary runs (the recipe's tolerance
// curves go with the latter).
void SettleJoinedRunType(CVekfile& run);
