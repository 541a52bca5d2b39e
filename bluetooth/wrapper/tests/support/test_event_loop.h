#pragma once
// The Bluetooth tests' application object and waits that keep its event
// loop running.

#include <functional>

// Creates the test program's QApplication once.
void EnsureTestApplication();
// Runs the event loop until the condition holds or ms have passed.
bool SpinUntil(const std::function<bool()>& condition, int ms);
