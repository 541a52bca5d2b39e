#include "kalvix/app/main_toolbar_layout.h"

#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/command_ids.h"

#include <algorithm>

namespace {

class CToolbarBuilder
{
public:
    explicit CToolbarBuilder(std::vector<SToolbarEntry>& entries) : m_entries(entries) {}
    void Button(int row, UINT command, UINT small, UINT large, UINT caption)
    {
        SToolbarEntry entry;
        entry.command = command;
        entry.smallBitmap = small;
        entry.largeBitmap = large;
        entry.captionId = caption;
        entry.row = row;
        m_entries.push_back(entry);
    }
    void Separator(int row)
    {
        SToolbarEntry entry;
        entry.kind = 1;
        entry.row = row;
        m_entries.push_back(entry);
    }

private:
    std::vector<SToolbarEntry>& m_entries;
};

} // namespace

std::vector<SToolbarEntry> BuildMainToolbarEntries(const SToolbarContext& x)
{
    std::vector<SToolbarEntry> entries;
    CToolbarBuilder b(entries);
    const int f = x.productFamily;
    const bool c = x.zavSurveyActive;
    const bool s = x.veradazActive;
    const bool ambrel = f == kProductAmbrel;
    const bool reflowSurvey = x.startupMode == kStartupReflowSurvey;
    auto featureShown = [&x](int label) { return x.features == nullptr || x.features->IsFeatureShown(label) != 0; };
    auto commandShown = [&x](UINT id) { return x.features == nullptr || x.features->IsCommandShown(id) != 0; };

    if (c)
        b.Button(1, ID_OPEN_SURVEY_FILES, 587, 590, 758);
    else
        b.Button(1, ID_OPEN_RUN_FILES, 587, 590, 593);
    b.Button(2, ID_FILE_SAVE, 581, 579, 589);
    if (!ambrel && !c)
        b.Button(3, ID_SAVE_ALL_RUNS, 939, 941, 589);
    b.Button(4, ID_FILE_PRINT_DIRECT, 600, 601, 599);
    b.Separator(5);
    if (reflowSurvey) {
        b.Button(6, ID_BASELINE_SURVEY_WIZARD, 3252, 3253, 750);
        b.Button(7, ID_SURVEY_OPERATOR_WIZARD, 3254, 3255, 1409);
        b.Separator(8);
    }
    b.Button(9, ID_SEND_CURRENT_FILE, 3069, 3068, 275);
    if (!ambrel && x.enableAlarmsByZone && x.brenholdExport)
        b.Button(10, ID_CUSTOMER_CSV_EXPORT, 560, 561, 2034);
    b.Separator(11);
    if (!c) {
        b.Button(12, ID_RESET_LOGGER, 607, 609, 604);
        b.Button(13, ID_DOWNLOAD_LOGGER, 603, 605, 602);
        b.Separator(14);
    }
    if (f == kProductReflow) {
        b.Button(15, ID_WAVE_SOLDER_WIZARD, 3355, 3356, 2669);
        b.Separator(16);
    }
    if (!ambrel && !c && x.useNewTelemetrySystem && featureShown(906)) {
        b.Button(17, ID_RADIO_RECEIVERS, 3193, 3194, 906);
        b.Separator(18);
    }
    if (s) {
        b.Button(19, ID_START_SURVEY_FROM_TOOLBAR, 3348, 3349, 2543);
        b.Button(20, ID_CALIBRATION_OFFSET_WIZARD, 3350, 3351, 2545);
        b.Button(21, ID_LOGGER_OFFSET_WIZARD, 3352, 3353, 2753);
    }
    if (!ambrel) {
        if (f == kProductOven && featureShown(2623)) {
            b.Button(22, ID_DOWNLOAD_PLUS, 4633, 4634, 2623);
            b.Separator(23);
        }
        if (c)
            b.Button(24, ID_BASELINE_SURVEY_WIZARD, 4638, 4639, 0);
        if (!c && !s) {
            if (commandShown(ID_EDIT_PROCESS_FILE))
                b.Button(25, ID_EDIT_PROCESS_FILE, 611, 613, 608);
            b.Separator(26);
        }
        if (!s) {
            if (commandShown(ID_NEW_SPC_ANALYSIS))
                b.Button(27, ID_NEW_SPC_ANALYSIS, 647, 649, 0);
            if (reflowSurvey)
                b.Button(28, ID_SPC_WIZARD, 150, 152, 0);
            b.Separator(29);
        }
        if (!c && featureShown(2594))
            b.Button(30, ID_REAL_TIME_TOOL, 660, 244, 2594);
        if (!c && featureShown(1559))
            b.Button(31, ID_ADD_LIVE_MEMO, 3003, 3004, 1559);
        const bool row32 = f == kProductOven || f == kProductFood || (f == kProductFurnace && !c && !s);
        if (row32) {
            b.Button(32, ID_GRAPH_OVERVIEW, 3060, 3061, 240);
            if (commandShown(ID_GRAPH_TEMPERATURE))
                b.Button(33, ID_GRAPH_TEMPERATURE, 3065, 3066, 606);
            if (commandShown(ID_GRAPH_TABLE))
                b.Button(34, ID_GRAPH_TABLE, 3062, 3063, 242);
        } else if (f != kProductSolar && featureShown(1638)) {
            b.Button(35, ID_GRAPH_TEMPERATURE, 615, 617, 606);
        }
        b.Button(36, ID_STARTUP_WIZARDS, 619, 621, 610);
        if (f == kProductReflow) {
            b.Button(37, ID_OVEN_CHARACTERISATION_WIZARD, 623, 625, 612);
            b.Button(37, ID_BOARD_SETUP_WIZARD, 651, 653, 626);
            b.Button(37, ID_REFLOW_TARGET_PROFILE_WIZARD, 627, 629, 614);
            b.Button(37, ID_REFLOW_PREDICTION_WIZARD, 631, 633, 616);
            b.Button(37, ID_TEST_PROFILE_WIZARD, 635, 637, 618);
            b.Button(37, ID_ANIMATION_WINDOW, 639, 641, 620);
        }
        if (f == kProductOven || f == kProductFood)
            b.Button(38, ID_CREATE_DERIVED_RUN, 631, 633, 1898);
        b.Separator(39);
    }
    if (!entries.empty() && entries.back().kind == 0)
        b.Separator(40);
    b.Button(41, 4654, 4652, 4653, 2041);
    b.Separator(42);
    b.Button(43, ID_APP_ABOUT, 643, 645, 622);

    std::vector<SToolbarEntry> tidy;
    for (const SToolbarEntry& entry : entries) {
        if (entry.kind == 1 && !tidy.empty() && tidy.back().kind == 1)
            continue;
        tidy.push_back(entry);
    }
    return tidy;
}

SToolbarSizes MainToolbarSizes(bool largeButtons, bool withCaptions)
{
    SToolbarSizes sizes;
    if (largeButtons && withCaptions)
        sizes = {32, 43, 39, 65};
    else if (largeButtons)
        sizes = {32, 32, 39, 39};
    return sizes;
}

bool FitRememberedWindow(int left, int top, int right, int bottom, int workRight, int workBottom, SWindowPlace& place)
{
    if (right <= left || bottom <= top)
        return false;
    place.width = std::max(right - left, 100);
    place.height = std::max(bottom - top, 100);
    place.left = left;
    place.top = top;
    if (place.left + place.width > workRight)
        place.left = workRight - place.width;
    place.left = std::max(place.left, 0);
    if (place.top + place.height > workBottom)
        place.top = workBottom - place.height;
    place.top = std::max(place.top, 0);
    return true;
}

int SplitterLowerPaneHeight(double upperShare, int screenHeight)
{
    int lower = static_cast<int>((1.0 - upperShare) * screenHeight);
    if (lower < 305)
        lower = 305;
    if (lower > screenHeight - 200)
        lower = screenHeight - 200;
    return std::max(lower, 1);
}

double SplitterUpperShare(int upperHeight, int screenHeight)
{
    return screenHeight == 0 ? 0.6 : static_cast<double>(upperHeight) / screenHeight;
}
