#pragma once
// The pictures printed with a survey run's notes, kept with the run and
// saved in its file.

#include <vector>

class CDibBlock;
class CVekfile;

// Copies of the run's pictures, in their order; the caller frees them.
std::vector<CDibBlock*> CopyReportPictures(const CVekfile& run);
// The run's pictures become these (taken over); the ones it held are freed.
void ReplaceReportPictures(CVekfile& run, std::vector<CDibBlock*> pictures);
