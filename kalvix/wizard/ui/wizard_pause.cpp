/*
 * Blocks the calling thread for the given milliseconds, unless a replacement function is set to
 * run instead.
 */
#include "kalvix/wizard/ui/wizard_pause.h"

#include <QThread>

namespace {

std::function<void(int)> g_wizardPause;

} // namespace

void WizardPause(int ms)
{
    if (g_wizardPause)
        g_wizardPause(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

void SetWizardPauseFunction(std::function<void(int ms)> pause)
{
    // An empty function brings the real sleep back.
    g_wizardPause = std::move(pause);
}
