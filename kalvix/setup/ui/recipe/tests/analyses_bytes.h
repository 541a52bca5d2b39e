// What a recipe's analysis sets would write into a file: tests compare it
// before and after a page was shown to see that nothing was changed.
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <string>

inline std::string AnalysesBytes(const CRecipe& recipe)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < recipe.GetAnalysisParametersCount(); ++i)
            recipe.GetAnalysisParameters(i)->Serialize(ar);
        ar.Close();
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}
