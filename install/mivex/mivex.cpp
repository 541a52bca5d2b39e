/*
 * Loads the OPC server kit from a folder at run time and has it register the main program that
 * lies beside it. The exit code is the same on each path, so a caller learns of a missing kit only
 * from the message box.
 */
#include "install/mivex/mivex.h"

#include "kalvix/app/opc/opc_kit_abi.h"
#include "platform/ui/message_box.h"

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace mivex {

namespace {

// {CECF85F5-FC97-41DC-A317-0917DACB8071}
constexpr SOPCKitGuid kServerClassId = {0xCECF85F5, 0xFC97, 0x41DC, {0xA3, 0x17, 0x09, 0x17, 0xDA, 0xCB, 0x80, 0x71}};

}  // namespace

int Register(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path here = folder.empty() ? std::filesystem::current_path(error) : std::filesystem::path(folder);
    void* kit = dlopen((here / kKitFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (kit == nullptr) {
        AfxMessageBox(kNoKitMessage, MB_OK);
        return kExitCode;
    }
    auto update = reinterpret_cast<PFN_UpdateRegistry>(dlsym(kit, "UpdateRegistry"));
    const std::filesystem::path program = here / kMainProgram;
    // Without the main program there is nothing to register.
    if (update != nullptr && std::filesystem::is_regular_file(program, error))
        update(&kServerClassId, kServerName, kServerDescription, program.c_str());
    // Unloaded only after the call, as the function's code lives in the kit.
    dlclose(kit);
    return kExitCode;
}

}  // namespace mivex
