#!/bin/sh
# Sets up, builds and runs every test twice: as built for use, then again built
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Prints
# ctest's summary of each run and fails when either run has a failure.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh

status=0
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(nproc)") || status=1

launcher=""
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  # Paths below the checkout count as relative, so another clone hits the cache.
  export CCACHE_BASEDIR="$(pwd)"
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYHOARDS_SANITIZE=ON $launcher >/dev/null
cmake --build build-asan --parallel "$(nproc)"
# Any undefined behaviour ends the test that met it; leaks are reported too.
echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd build-asan &&
  ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(nproc)") || status=1
exit $status
