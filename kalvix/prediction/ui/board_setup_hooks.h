// What the board set-up wizard offers the product pages it borrows (the
// picture and probe-map pages in their board mode): its board product, the
// node model built from it, and its run. The wizard implements it; a page
// finds it on its own wizard.
#pragma once

class CGlobalDebugOptions;
class CNodedPcb;

// Imports an IDF board file into the board with the developer's import
// settings, the same for the board wizard and the product pages: node
// pitch, all drilled holes, the largest board side for the fine grid (when
// set), core board information and the part-number fix. Without developer
// options: pitch 4 and the others off. 1 on success.
int ImportIdfWithDeveloperSettings(const CGlobalDebugOptions* debug, CNodedPcb* board, const char* path);

class IBoardSetupHooks
{
public:
    virtual ~IBoardSetupHooks() = default;
    // The board the wizard edits (null before it has one).
    virtual CNodedPcb* GetBoardProduct() = 0;
    // Rebuilds the board's node model from the product; 0 on failure.
    virtual int BuildNodeModel() = 0;
    virtual int IsSkipFlagSet() const = 0;
    virtual int UsesRunFile() const = 0;
    // Makes the wizard's run when it has none; true when a run exists.
    virtual bool PrepareRun() = 0;
    // Takes the run's set-up into the wizard; 1.
    virtual int ApplyRun() = 0;
};
