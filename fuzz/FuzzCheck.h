#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a finding: print it and abort so libFuzzer keeps the input.
#define BRISA_FUZZ_CHECK(condition)                                                                          \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);           \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
