/*
 * Prints the failed check's text, then aborts, which keeps Fail's promise not to return.
 */
#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace qvr::fuzz {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace qvr::fuzz
