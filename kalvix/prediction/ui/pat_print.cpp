/*
 * Keeps one print callback for the whole program in a function-local static; PrintProfileCurve
 * passes the job straight to it, and an empty callback yields 0 instead of std::bad_function_call.
 */
#include "kalvix/prediction/ui/pat_print.h"

#include <utility>

namespace pat_print_local {
ProfileCurvePrinter& InstalledProfileCurvePrinter()
{
    static ProfileCurvePrinter printer;
    return printer;
}
} // namespace pat_print_local

void SetProfileCurvePrinter(ProfileCurvePrinter printer)
{
    pat_print_local::InstalledProfileCurvePrinter() = std::move(printer);
}

int PrintProfileCurve(const SProfileCurvePrintJob& job)
{
    const ProfileCurvePrinter& printer = pat_print_local::InstalledProfileCurvePrinter();
    return printer ? printer(job) : 0;
}
