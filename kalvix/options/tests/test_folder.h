#pragma once
// A scratch folder per test, removed afterwards, with helpers to put and read
// whole files.

#include "kalvix/testing/test_case_folder.h"

class TestFolder : public kalvix::testing::TestCaseFolder
{
public:
    TestFolder() : TestCaseFolder("kalvix-options") {}
};
