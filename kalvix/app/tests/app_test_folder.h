#pragma once
// A scratch folder per test, removed afterwards.

#include "kalvix/testing/test_case_folder.h"

class AppTestFolder : public kalvix::testing::TestCaseFolder
{
public:
    AppTestFolder() : TestCaseFolder("kalvix-app") {}
};
