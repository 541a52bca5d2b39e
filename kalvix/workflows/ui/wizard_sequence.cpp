/*
 * Turns each entry of the sequence into one call on the wizard: -1 for a page without successors,
 * a single page id, or the whole list.
 */
#include "kalvix/workflows/ui/wizard_sequence.h"

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/workflows/operator_mode_rules.h"

void DeclareWizardSequence(CWizard& wizard, const SOperatorModeSequence& sequence)
{
    for (const auto& entry : sequence.next) {
        if (entry.second.empty())
            wizard.SetNextPage(entry.first, -1);
        else if (entry.second.size() == 1)
            wizard.SetNextPage(entry.first, entry.second.front());
        else
            wizard.SetNextPageList(entry.first, entry.second);
    }
}
