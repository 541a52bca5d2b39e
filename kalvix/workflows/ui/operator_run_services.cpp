/*
 * Keeps one program-wide pointer to the operator run services, null until set and never deleted
 * here.
 */
#include "kalvix/workflows/ui/operator_run_services.h"

namespace {
IOperatorRunServices* g_operatorRunServices = nullptr;
} // namespace

void SetOperatorRunServices(IOperatorRunServices* services)
{
    g_operatorRunServices = services;
}

IOperatorRunServices* GetOperatorRunServices()
{
    return g_operatorRunServices;
}
