#pragma once

#include <cstddef>
// How the process keeps the memory it frees. A run's traces are arrays of
// megabytes that analyses take and give back again and again; by default the
// C library hands such blocks straight back to the system and every new one
// is faulted in page by page, which makes the calculations grow faster than
// the readings. Called once at the start of a program's main, before any
// other thread starts.

// Large blocks come from the heap and freed memory stays with the process
// for the next allocation (up to the limits in memory_policy.cpp). The heap's
// first gigabyte of address space is taken at once and advised for
// transparent huge pages, so fresh memory is faulted in 2 MB at a time.
// Returns 1 when the C library took the settings.
int KeepFreedMemory();

// Gives the free memory inside the heap back to the system (after a passing
// peak, such as the blocks a run file's compressed streams are inflated
// into), keeping the heap's huge-page stretch.
void GiveBackFreedMemory();

// Advises the 2 MB pages wholly inside a fresh block of `bytes` bytes for
// transparent huge pages before it is written: a block a calculation thread
// takes comes from that thread's own arena, outside the heap's huge-page
// stretch, and would otherwise be faulted in 4 KB at a time. Blocks of less
// than a few megabytes are left as they are.
void AdviseHugePages(void* block, std::size_t bytes);
