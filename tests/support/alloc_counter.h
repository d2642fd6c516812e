// Counts every C++ heap allocation made by the test program, so a test can
// show that a steady-state path allocates nothing.
#pragma once

#include <cstddef>

size_t AllocationCount();
