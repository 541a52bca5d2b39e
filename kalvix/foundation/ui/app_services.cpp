#include "kalvix/foundation/ui/app_services.h"

namespace {

IAppServices* g_appServices = nullptr;

} // namespace

IAppServices* GetAppServices()
{
    return g_appServices;
}

IAppServices* SetAppServices(IAppServices* services)
{
    IAppServices* previous = g_appServices;
    g_appServices = services;
    return previous;
}
