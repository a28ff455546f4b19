#!/usr/bin/env bash
# Set-up, sanitizer build of everything, every test through CTest.
# Exits non-zero on any build or test failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh

BUILD_DIR=${VL_TEST_BUILD_DIR:-build/test}
JOBS=${VL_JOBS:-$(nproc)}
start=$(date +%s)
# Unity batches; the libraries at -Og, the test programs' own code at -O0;
# line tables only (-g1): the sanitizers' reports need file and line, not
# types or variables, and full debug information makes the build tree half
# as large again (a sanitizer build of every test program is several GB).
# -pipe keeps the assembler's files out of /tmp. The test programs' own code
# goes without the dynamic-type check (vptr): gtest's expansions made it a
# sixth of their compile time, while the libraries under test keep every check.
# UBSan's null and alignment checks go too there: they were over a quarter of
# those programs' compile time, and a null access in test code stops the run
# with a report of its own (the libraries keep every check).
# -Og rather than -O1 halves the libraries' compile time under the two
# sanitizers, for a third more time running the tests: the whole run is
# shorter by a fifth on two cores.
mkdir -p "$BUILD_DIR"
echo "free space for the build: $(df -Ph "$BUILD_DIR" | awk 'NR==2 {print $4}')"
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1 -fno-var-tracking -pipe" \
  -DVL_SANITIZE=ON -DVL_WERROR=ON -DVL_UNITY=ON "-DVL_TEST_COMPILE_OPTIONS=-O0;-fno-sanitize=vptr,alignment,null" \
  ${VL_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
end=$(date +%s)
echo "build wall time: $((end - start)) s"

# The unity batches above let a file use a header an earlier file of its batch
# included; every other build (the fuzz build, a single file rebuilt) compiles
# it alone. So each source a change reaches compiles alone too, syntax only,
# from a tree configured without VL_UNITY: those changed since main (on main
# itself, since the commit .ci/include-check-base names) and those that include
# a changed header (only directly once that passes VL_INCLUDE_CHECK_MOST sources, 300: some five
# minutes on two cores). VL_INCLUDE_CHECK=all checks every source (about half
# an hour of CPU), =off none.
check=${VL_INCLUDE_CHECK:-changed}
if [ "$check" != off ]; then
  alone="${BUILD_DIR}-alone"
  cmake -S . -B "$alone" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DVL_UNITY=OFF -DVL_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${VL_CMAKE_ARGS:-} >/dev/null
  since=()
  if [ "$check" != all ]; then
    base=${VL_INCLUDE_CHECK_BASE:-$(git merge-base HEAD origin/main 2>/dev/null || git merge-base HEAD main 2>/dev/null || true)}
    if [ -n "$base" ] && [ "$(git rev-parse "$base")" = "$(git rev-parse HEAD)" ]; then
      # On main itself: everything landed since the main that
      # .ci/include-check-base names (the last landed main this check passed
      # on whole; each landing moves it there), not only the last merge.
      base=$(git rev-parse --verify -q "$(cat .ci/include-check-base 2>/dev/null)^{commit}" ||
             git rev-parse --verify -q HEAD~1 || true)
    fi
    if [ -n "$base" ]; then since=(--since "$base" --most "${VL_INCLUDE_CHECK_MOST:-300}"); fi
  fi
  python3 scripts/check-includes.py "$alone" -j "$JOBS" "${since[@]}"
fi

# LeakSanitizer stays on; system libraries that leak by design are suppressed in
# tests/lsan.supp by library, never our own code.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0}
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One X server for the whole run: OpenGL tests draw on it through Mesa;
# widget tests use Qt's offscreen platform (set per test).
xvfb-run -a -s "-screen 0 1600x1200x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"
