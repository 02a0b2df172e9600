// Heap allocations made by this process so far (the benchmark binary replaces operator new).
#pragma once
#include <cstdint>

uint64_t AllocationCount();
