// Counts every operator new of the test binary that links it, so that a test
// can prove a path allocates nothing.
#pragma once

long allocationCount();
