#pragma once
// The tap on the bytes of live telemetry: while a sink is set, the telemetry
// reader hands it every frame it takes from the receiver, with the index of
// the frame's first and last byte in the bytes handed (-1 each when what was
// read is no frame the reader knows). The sink is called on the reader's
// thread; without one the reader pays one atomic load a frame.

#include <functional>

using RawTelemetrySink = std::function<void(const unsigned char* bytes, int length, int start, int end)>;

// An empty sink removes the one set.
void SetRawTelemetrySink(RawTelemetrySink sink);
bool HasRawTelemetrySink();
void TapRawTelemetry(const unsigned char* bytes, int length, int start, int end);
