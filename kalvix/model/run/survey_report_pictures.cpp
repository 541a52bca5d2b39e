/*
 * Copies a run's report pictures out and puts an edited list back, with null entries keeping their
 * places in the copy.
 */
#include "kalvix/model/run/survey_report_pictures.h"

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <utility>

std::vector<CDibBlock*> CopyReportPictures(const CVekfile& run)
{
    std::vector<CDibBlock*> copies;
    copies.reserve(run.m_aReportImages.size());
    for (HDIB picture : run.m_aReportImages)
        copies.push_back(picture != nullptr ? CopyGlobalBlock(picture) : nullptr);
    return copies;
}

void ReplaceReportPictures(CVekfile& run, std::vector<CDibBlock*> pictures)
{
    // A picture that is also in the new list is kept, since freeing it would leave the run a dead
    // handle.
    for (HDIB picture : run.m_aReportImages)
        if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
            DibFree(picture);
    run.m_aReportImages = std::move(pictures);
}
