// A dialog's Help button, clicked: it asks for the dialog's topic once and
// leaves the dialog open.
#pragma once

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <vector>

inline void ExpectHelpShowsTopic(CDialog& dialog, int buttonId, UINT topic)
{
    CFakeAppServices services;
    dialog.EnsureInitialised();
    auto* help = dialog.GetDlgItemAs<QPushButton>(buttonId);
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(services.helpTopics, std::vector<UINT>{topic});
    EXPECT_EQ(dialog.GetEndCode(), 0) << "the dialog stays open";
}
