#!/usr/bin/env bash
# Builds everything and runs the whole test suite: engine, plug-in and host tests (the host and
# editor tests under Xvfb), the same unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the source format check. Fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs="$(nproc)"

# Optimised. The framework's flags define NDEBUG here, as in every configuration but Debug, so its
# assertions would be silent; outside Release the top-level CMakeLists.txt turns on its assertion
# log and its leak detector instead: a failed framework check is printed, and a leak report fails
# the run of any plug-in or host test.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The unit tests again with the sanitizers; the long renders are left to the optimised run.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DGLOAMSPIRE_SANITIZE=ON -DGLOAMSPIRE_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize --target engine_tests plugin_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -L "engine|plugin" -E "LongRun"

bash scripts/check-format.sh
echo "All tests passed."
