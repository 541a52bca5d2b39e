// The manuals catalogue read from the installation's Access database
// ("ManualDB.mdb") through libmdb, read-only. Each table is read whole when
// it is asked for.
#pragma once

#include "kalvix/app/manuals_catalogue.h"

class CMdbManualsCatalogue : public IManualsCatalogue
{
public:
    explicit CMdbManualsCatalogue(const CString& path) : m_path(path) {}

    // Whether this build reads Access databases at all.
    static bool IsAvailable();

    std::vector<SManualLanguageRow> Languages() const override;
    std::vector<SManualTypeRow> Types() const override;
    std::vector<SManualGroupRow> Groups() const override;
    std::vector<SManualProductRow> Products() const override;
    std::vector<SManualRecordRow> Records() const override;
    std::vector<SManualPartNumberRow> PartNumbers() const override;

private:
    CString m_path;
};
