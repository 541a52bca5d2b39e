/*
 * Reads tables of an Access database through libmdb and turns their rows into the catalogue's row
 * structures. A public query hands ReadTable a table name, its column names and a callback.
 * ReadTable opens the database, fetches the rows as text and passes them on one at a time, and the
 * callback converts the fields with Long and Text. No handle or row is kept between queries, so a
 * query opens the file again and reports its own failure as CManualsCatalogueError.
 */
#include "kalvix/app/mdb_manuals_catalogue.h"

#include "platform/afx/system_path.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#ifdef KALVIX_HAVE_LIBMDB
#include <mdbtools.h>
#endif

namespace mdb_manuals_catalogue {

// One row: the text of each named column.
using Row = std::map<std::string, std::string>;

#ifdef KALVIX_HAVE_LIBMDB
// Columns are bound by name, so their order in the database does not matter. An exception from
// here or from the callback still closes both handles, because unique_ptr owns them.
void ReadTable(const CString& path, const char* tableName, const std::vector<const char*>& columns,
               const std::function<void(const Row&)>& take)
{
    const std::string systemPath = kalvix::afx::ToSystemPath(static_cast<const char*>(path));
    std::unique_ptr<MdbHandle, decltype(&mdb_close)> mdb(mdb_open(systemPath.c_str(), MDB_NOFLAGS), &mdb_close);
    if (!mdb)
        throw CManualsCatalogueError("The manuals catalogue " + std::string(path.GetString())
                                     + " is missing or is not a database.");
    if (mdb_read_catalog(mdb.get(), MDB_TABLE) == nullptr)
        throw CManualsCatalogueError("The manuals catalogue " + std::string(path.GetString()) + " cannot be read.");
    // libmdb takes names as non-const char pointers, so it gets a writable copy instead of the
    // literal.
    std::string name = tableName;
    // Declared after the database handle and so destroyed before it: the table definition refers
    // to the open database.
    std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)> table(
        mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE), &mdb_free_tabledef);
    if (!table)
        throw CManualsCatalogueError("The manuals catalogue has no table " + name + ".");
    // The column definitions must be loaded before a column can be bound by name, and all binding
    // must be done before the first fetch.
    mdb_read_columns(table.get());
    mdb_rewind_table(table.get());
    // libmdb keeps the raw pointers bound below and writes each fetched row through them, so
    // neither vector may be resized until the loop ends.
    std::vector<std::vector<char>> values(columns.size(), std::vector<char>(MDB_BIND_SIZE));
    std::vector<int> lengths(columns.size(), 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string column = columns[i];
        if (mdb_bind_column_by_name(table.get(), column.data(), values[i].data(), &lengths[i]) < 0)
            throw CManualsCatalogueError("The manuals catalogue's table " + name + " has no column " + column + ".");
    }
    while (mdb_fetch_row(table.get())) {
        Row row;
        // The buffers are reused for the next row, so the text is copied out by its reported
        // length. A negative length counts as empty.
        for (size_t i = 0; i < columns.size(); ++i)
            row[columns[i]] = std::string(values[i].data(), static_cast<size_t>(std::max(0, lengths[i])));
        take(row);
    }
}
#else
void ReadTable(const CString& path, const char*, const std::vector<const char*>&, const std::function<void(const Row&)>&)
{
    throw CManualsCatalogueError("This build cannot read the manuals catalogue " + std::string(path.GetString()) + ".");
}
#endif

// A column absent from the row gives 0, as does text that does not start with a number; "12" gives
// 12. A name spelt differently from the one requested therefore yields 0 and no error.
long Long(const Row& row, const char* column)
{
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
}

// An absent column gives an empty string, like an empty field.
CString Text(const Row& row, const char* column)
{
    const auto it = row.find(column);
    return it == row.end() ? CString() : CString(it->second.c_str());
}

} // namespace mdb_manuals_catalogue

bool CMdbManualsCatalogue::IsAvailable()
{
#ifdef KALVIX_HAVE_LIBMDB
    return true;
#else
    return false;
#endif
}

std::vector<SManualLanguageRow> CMdbManualsCatalogue::Languages() const
{
    using namespace mdb_manuals_catalogue;
    std::vector<SManualLanguageRow> rows;
    // The rows gather in a local vector, so a failure part way throws and the caller gets no
    // partial list.
    ReadTable(m_path, "Languages", {"iLanguageID", "strLanguage"},
              [&](const Row& r) { rows.push_back({Long(r, "iLanguageID"), Text(r, "strLanguage")}); });
    return rows;
}

std::vector<SManualTypeRow> CMdbManualsCatalogue::Types() const
{
    using namespace mdb_manuals_catalogue;
    std::vector<SManualTypeRow> rows;
    ReadTable(m_path, "ManualType", {"iManualTypeID", "strManualType"},
              [&](const Row& r) { rows.push_back({Long(r, "iManualTypeID"), Text(r, "strManualType")}); });
    return rows;
}

std::vector<SManualGroupRow> CMdbManualsCatalogue::Groups() const
{
    using namespace mdb_manuals_catalogue;
    std::vector<SManualGroupRow> rows;
    ReadTable(m_path, "ManualGroups", {"iManualGroupID", "strManualGroup", "iManualTypeID"}, [&](const Row& r) {
        rows.push_back({Long(r, "iManualGroupID"), Text(r, "strManualGroup"), Long(r, "iManualTypeID")});
    });
    return rows;
}

std::vector<SManualProductRow> CMdbManualsCatalogue::Products() const
{
    using namespace mdb_manuals_catalogue;
    std::vector<SManualProductRow> rows;
    ReadTable(m_path, "Products", {"iProductID", "strProductDescription"},
              [&](const Row& r) { rows.push_back({Long(r, "iProductID"), Text(r, "strProductDescription")}); });
    return rows;
}

std::vector<SManualRecordRow> CMdbManualsCatalogue::Records() const
{
    using namespace mdb_manuals_catalogue;
    std::vector<SManualRecordRow> rows;
    ReadTable(m_path, "ManualRecords", {"iManualRecordID", "iManualGroupID", "iProductID"}, [&](const Row& r) {
        rows.push_back({Long(r, "iManualRecordID"), Long(r, "iManualGroupID"), Long(r, "iProductID")});
    });
    return rows;
}

std::vector<SManualPartNumberRow> CMdbManualsCatalogue::PartNumbers() const
{
    using namespace mdb_manuals_catalogue;
    std::vector<SManualPartNumberRow> rows;
    // The names requested here and those looked up in the callback must match exactly, since a row
    // holds just the requested columns.
    ReadTable(m_path, "ManualPartNumbers",
              {"iManualPartNumberID", "strPartNumber", "strFileName", "strDescription", "iLanguageID", "iManualGroupID"},
              [&](const Row& r) {
                  rows.push_back({Long(r, "iManualPartNumberID"), Text(r, "strPartNumber"), Text(r, "strFileName"),
                                  Text(r, "strDescription"), Long(r, "iLanguageID"), Long(r, "iManualGroupID")});
              });
    return rows;
}
