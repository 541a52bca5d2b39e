#include "kalvix/analysisui/ui/analysis_view_options.h"

CAnalysisViewOptions::CAnalysisViewOptions() = default;
