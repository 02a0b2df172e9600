// Heap allocations made by the test or benchmark binary so far: its own operator new counts them, so
// a test can check that a warm run allocates nothing. Address-sanitizer builds keep the
// sanitizer's operator new, which finds the faults the count could not: there is no count there.
#pragma once
#include <cstdint>

/// Whether this build counts allocations (false under the address sanitizer).
bool AllocationsCounted();
/// Allocations through operator new since the process started (0 when not counted).
uint64_t AllocationCount();
