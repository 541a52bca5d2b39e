// What one node simulation of CPredictor::SimulateProfile simulates and with
// what. Callers name the fields they set:
//
//     predictor.SimulateProfile(recipe, {.points = ESimulatedPoints::OneNode, .row = r, .column = c});
#pragma once

class CNodedProduct;
class CProbeResult;

// The board points a simulation follows.
enum class ESimulatedPoints : int {
    ProbeNodes = 0,   // the nodes of the product's probe map, one probe each
    OneNode = 1,      // the node at (row, column)
    BoardMap = 2,     // the display blocks of a noded board
};

struct SProfileSimulation
{
    ESimulatedPoints points = ESimulatedPoints::ProbeNodes;
    int row = 0;
    int column = 0;
    // Another product than the predictor's, and whether the run made keeps it.
    CNodedProduct* givenProduct = nullptr;
    bool useGivenProductInRun = false;
    // Air and radiant temperatures already predicted; the oven predicts them
    // when absent.
    const CProbeResult* airSeries = nullptr;
    const CProbeResult* radiantSeries = nullptr;
    // The run scaled to the recipe's line speed.
    bool useRecipeSpeed = false;
};
