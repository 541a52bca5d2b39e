// The units formatter of the wizard pages: the one their wizard gives, else
// a formatter of the default settings shared by every page.
#pragma once

class CUnitsFormatter;

const CUnitsFormatter& GetWizardFormatter(const CUnitsFormatter* given);
