// Writes the sample characterised oven (see sample_oven.h) as an oven file.
//
//   kalvix_sample_oven <path>
#include "kalvix/model/documents/document_files.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: kalvix_sample_oven <path>\n");
        return 2;
    }
    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    if (!oven)
    {
        std::fprintf(stderr, "the sample oven was not characterised (code %d)\n", code);
        return 1;
    }
    oven->SetDescription("Sample oven characterised from one artefact run at 0.8 m/min");
    return SaveOven(oven.get(), argv[1]) ? 0 : 1;
}
