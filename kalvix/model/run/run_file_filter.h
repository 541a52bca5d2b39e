// What the run-list searches ask of a run file before they list it: an
// overlaid run whose first overlay is a named reference run, the runs of a
// process file or of a product (by name), and runs of one kind.
#pragma once

class CVekfile;

enum ERunFileFilter
{
    kRunFilterOverlayName = 1,
    kRunFilterProcessName = 2,
    kRunFilterProductName = 4,
    kRunFilterRunType = 8,
};

// The parts of a run file the tests of the flags read.
unsigned RunFileFilterLoadMask(int filterFlags);
// Whether the loaded run passes every test of the flags: name is the file
// title (no folder, no extension) of the reference run, the process file or
// the product; kind the run type asked for.
bool RunPassesFileFilter(const CVekfile& run, int filterFlags, const char* name, int kind);
