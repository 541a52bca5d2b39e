// libFuzzer target: arbitrary bytes opened as a compound file, every stream
// walked. Built by scripts/fuzz.sh only.
#include "platform/storage/fuzz/compound_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    compound_walk::Run(data, size);
    return 0;
}
