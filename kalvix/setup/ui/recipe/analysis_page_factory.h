// The parameter page that edits one analysis entry of a recipe, for the
// process sheet's calculations page and the one-page process details.
#pragma once

#include "kalvix/setup/ui/recipe/process_calculations_page.h"

#include <memory>

class COven;
class CPPageProcessAnalysisDlg;
class CProduct;
class CRecipe;
class CVekfile;
class QWidget;

// Null for the kinds without a page of their own.
std::unique_ptr<CPPageProcessAnalysisDlg> MakeProcessAnalysisPage(const SAnalysisEntry& entry, CRecipe& recipe,
                                                                   CVekfile* run, COven* oven, CProduct* product,
                                                                   int probes, QWidget* parent);
