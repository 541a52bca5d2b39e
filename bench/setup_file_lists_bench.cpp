// The set-up file lists' costs: 1000 oven files and 1000 recipe files in a
// temporary folder, the oven list filled by oven type and the recipe list by
// zone count (each fill opens every file). One line per measurement:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
// Exits 1 when a limit is missed. Runs offscreen.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "platform/afx/collections.h"
#include "bench/bench_timing.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


using bench::Measure;
using bench::Report;
using bench::Timing;

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    constexpr int kFiles = 1000;
    QTemporaryDir dir;
    const std::string ovens = dir.path().toStdString() + "/ovens";
    const std::string recipes = dir.path().toStdString() + "/recipes";
    std::filesystem::create_directories(ovens);
    std::filesystem::create_directories(recipes);
    for (int i = 0; i < kFiles; ++i) {
        COven oven;
        oven.SetOvenTypeCode(i % 4);
        for (int z = 0; z < 10; ++z)
            oven.AddZone(CZone());
        SaveOven(&oven, (ovens + "/oven" + std::to_string(i) + ".ovn").c_str());
        CRecipe recipe;
        recipe.SetRecipeType(9);
        recipe.GetOvenSettings().SetZoneCount(6 + i % 4);
        SaveRecipe(&recipe, (recipes + "/recipe" + std::to_string(i) + ".rcp").c_str());
    }

    bool ok = true;
    COvenFileListBox ovenList;
    CUIntArray types;
    types.Add(0);
    types.Add(1);
    const Timing byType = Measure(5, [&] {
        ovenList.FillListByOvenType(ovens.c_str(), "*.ovn", 0, true, &types, 1);
    });
    ok &= Report("setup_file_lists", "list=ovens_by_type files=1000 listed=" + std::to_string(ovenList.count()),
                 byType, 1000.0);
    CRecipeFileListBox recipeList;
    const Timing byZones = Measure(5, [&] {
        recipeList.FillListByZoneCount(recipes.c_str(), "*", 0, true, 8, 0, nullptr, 1);
    });
    ok &= Report("setup_file_lists", "list=recipes_by_zone_count files=1000 listed=" + std::to_string(recipeList.count()),
                 byZones, 1000.0);
    return ok ? 0 : 1;
}
