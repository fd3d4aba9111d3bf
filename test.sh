#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test through ctest, the benchmarks' smoke runs among them. Exits non-zero
# on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIMOLEN_SANITIZE=ON -DBUILD_TESTING=ON -DTAVIMOLEN_BENCH=ON >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test
set +e
ctest --output-on-failure --timeout 600 -j2 2>&1 | tee ctest-output.log
status=${PIPESTATUS[0]}
# ctest lists skipped tests after its summary; repeat the summary so it closes the run.
grep -E '^[0-9]+% tests passed' ctest-output.log | tail -n 1
exit "$status"
