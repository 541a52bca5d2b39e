/*
 * Holds both hooks in function-local statics, so a setter works even during static initialisation.
 * Until set, the copier is empty and the run files are null, so callers must test them first.
 */
#include "kalvix/comms/ui/download_run_services.h"

namespace {

DownloadExtrasCopier& Copier()
{
    static DownloadExtrasCopier copier;
    return copier;
}

} // namespace

void SetDownloadExtrasCopier(DownloadExtrasCopier copier) { Copier() = std::move(copier); }

const DownloadExtrasCopier& GetDownloadExtrasCopier() { return Copier(); }

namespace {

IDownloadRunFiles*& RunFiles()
{
    static IDownloadRunFiles* files = nullptr;
    return files;
}

} // namespace

void SetDownloadRunFiles(IDownloadRunFiles* files) { RunFiles() = files; }

IDownloadRunFiles* GetDownloadRunFiles() { return RunFiles(); }
