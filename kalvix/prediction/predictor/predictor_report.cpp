// The easy-recipes report: the result recipes, one line each, in a text
// file named by the time it was written, in the working directory.
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/system_path.h"

#include <cstdio>
#include <ctime>
#include <string>

CString CPredictor::FormatRecipeLine(const CRecipe* recipe)
{
    CString line;
    if (!recipe)
        return line;
    const COvenSettings& settings = recipe->GetOvenSettings();
    CString part;
    for (int zone = 0; zone < settings.GetZoneCount(); ++zone)
    {
        // A zone without a set temperature adds nothing to the line, not even a placeholder, so
        // the position of a value in the text need not match its zone number.
        CDegreesC t;
        if (!settings.GetZoneSetpoint(zone, t))
            continue;
        part.Format("%.2f ", t.GetCelsius());
        line += part;
    }
    if (recipe->GetLineSpeed().GetSpeedCount() > 0)
    {
        part.Format("ls=%.2f ", recipe->GetLineSpeed().GetSpeed(0) * 6000);
        line += part;
    }
    part.Format(" QI=%f", recipe->GetPredictionRating());
    line += part;
    int type = -9;
    const int flags = recipe->GetPredictionZoneFlags();
    // The lowest set bit from 8 to 15 decides the type, since the loop stops once type has left
    // -9. Flags of 0x0C00 have bits 10 and 11 set and give type=2; flags with none of these bits
    // set give type=-9.
    for (int bit = 8; bit <= 15 && type == -9; ++bit)
        if (flags & (1 << bit))
            type = bit - 8;
    part.Format(" type=%d", type);
    line += part;
    return line;
}

CString CPredictor::WriteEasyRecipesReport() const
{
    char name[96];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[48];
    std::strftime(stamp, sizeof stamp, "Duva Duvivad %Y-%m-%d %H-%M-%S", &local);
    // A report of the same second never goes over the one written before.
    std::snprintf(name, sizeof name, "%s.txt", stamp);
    // The first free name wins: a second report within the same second gets " (2)" before the
    // extension, a third " (3)".
    for (int n = 2; kalvix::afx::PathExists(name); ++n)
        std::snprintf(name, sizeof name, "%s (%d).txt", stamp, n);
    std::string text = "Number of recipes = " + std::to_string(GetRecipeCount()) + "\r\n";
    for (const CRecipe* recipe : m_recipes)
        if (recipe)
        {
            text += static_cast<const char*>(FormatRecipeLine(recipe));
            text += "\r\n";
        }
    // Binary mode keeps the "\r\n" pairs as they are; text mode on Windows would turn each into
    // "\r\r\n".
    std::FILE* file = kalvix::afx::OpenStream(name, "wb");
    if (!file)
        AfxThrowFileException(CFileException::genericException, -1, name);
    // The result of the write is held back until fclose has run, so the file is closed even after
    // a short write. fclose flushes buffered text and can itself fail, which counts as a failed
    // report as well.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written)
        AfxThrowFileException(CFileException::diskFull, -1, name);
    return CString(name);
}
