// The Access reader of the manuals catalogue. No Debian package writes
// Access databases, so the reader is tried on what can be made here: a
// missing file and a file that is not a database, both refused with a
// clear error.
#include "kalvix/app/mdb_manuals_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mdb_manuals_catalogue_test {

TEST(MdbManualsCatalogue, RefusesWhatIsNotADatabase)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-mdb-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string text = (folder / "ManualDB.mdb").string();
    std::ofstream(text) << "Standard Jet DB? no, just text\n";
    for (const std::string& path : {(folder / "missing.mdb").string(), text}) {
        SCOPED_TRACE(path);
        CMdbManualsCatalogue catalogue(path.c_str());
        EXPECT_THROW(catalogue.Languages(), CManualsCatalogueError);
        EXPECT_THROW(catalogue.PartNumbers(), CManualsCatalogueError);
    }
    std::filesystem::remove_all(folder);
}

} // namespace mdb_manuals_catalogue_test
