#pragma once
// Declares a wizard's successor lists from a sequence of the workflow rules.

class CWizard;
struct SOperatorModeSequence;

// Each page's successors as the sequence lists them; a page with none is
// the last page.
void DeclareWizardSequence(CWizard& wizard, const SOperatorModeSequence& sequence);
