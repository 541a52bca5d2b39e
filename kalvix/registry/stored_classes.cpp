// Every stored class of the program, named once so that the linker keeps its
// registration: a class that is only ever created from the class name stored
// in a document would otherwise be left out of the program whenever no code
// names it, and the document would not open.
#include "kalvix/registry/stored_classes.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysis/curves/cab_furnace_survey_tolerance_curve.h"
#include "kalvix/model/documents/model_classes.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "platform/afx/object.h"

#include <mutex>

namespace {

// The stored classes of the analysis side and of the boards. When a class is added there with
// IMPLEMENT_SERIAL or IMPLEMENT_DYNCREATE, add it here too (classes of the
// model and below go to kalvix/model/documents/model_classes.cpp); the
// stored-classes test checks both lists against the sources.
CRuntimeClass* const kStoredClasses[] = {
    RUNTIME_CLASS(CBakeChartToleranceCurve),
    RUNTIME_CLASS(CCABFurnaceSurveyToleranceCurve),
    RUNTIME_CLASS(CCureToleranceAdditionalParameters),
    // Boards of the reflow prediction.
    RUNTIME_CLASS(CPcb),
    RUNTIME_CLASS(CEntity),
    RUNTIME_CLASS(CBoardOutline),
    RUNTIME_CLASS(CComponentPlacement),
    RUNTIME_CLASS(CComponentDefinition),
    RUNTIME_CLASS(CDrilledHole),
    RUNTIME_CLASS(CPlaceRegion),
    RUNTIME_CLASS(CRouteOutline),
    RUNTIME_CLASS(CRouteKeepout),
    RUNTIME_CLASS(CPlaceKeepout),
    RUNTIME_CLASS(CPlaceOutline),
    RUNTIME_CLASS(CViaKeepout),
    RUNTIME_CLASS(CBoardPointSpecification),
    RUNTIME_CLASS(CEntityProperties),
    RUNTIME_CLASS(CNodeHolder),
    RUNTIME_CLASS(CLogicalNode),
    RUNTIME_CLASS(CGraphicalNode),
    RUNTIME_CLASS(CNodedPcb),
    // The reflow prediction.
    RUNTIME_CLASS(CCharacterizedOven),
    RUNTIME_CLASS(CSensor),
    RUNTIME_CLASS(CMetaZone),
    RUNTIME_CLASS(CPredictionTolerances),
    RUNTIME_CLASS(CRecipePredictionProcessLimits),
    RUNTIME_CLASS(CPredictor),
};

}  // namespace

void RegisterStoredClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterModelClasses();
        for (CRuntimeClass* storedClass : kStoredClasses)
            AfxRegisterClass(storedClass);
        RegisterBakeChartToleranceCurveOps();
    });
}
