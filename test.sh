#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer,
# checks libBrelux's ABI against its baseline, starts a throwaway PostgreSQL on loopback, runs
# every test and exits non-zero when one failed; then builds and checks the Debian packages.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh test

# The C++ as .clang-format lays it out.
scripts/format.sh check

build=build/test
# ccache, where a developer has it, makes rebuilds cheap; CI builds without it.
launch=()
command -v ccache >/dev/null && launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja "${launch[@]}" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
cmake --build "$build"

# libBrelux's ABI against its committed baseline, from a build of its own without sanitizers.
scripts/abi.sh check

# libFuzzer: a short bounded run of each fuzz target when clang is there.
if command -v clang++ >/dev/null; then
  fuzz=build/fuzz
  CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_FUZZ=ON -DQV_BUILD_BENCH=OFF >/dev/null
  cmake --build "$fuzz" --target fuzz_profile
  mkdir -p "$fuzz/corpus"
  "$fuzz/tests/platform/profile/fuzz/fuzz_profile" -max_total_time=20 -max_len=4096 \
    "$fuzz/corpus" 2>"$fuzz/fuzz.log" || { tail -n 40 "$fuzz/fuzz.log"; exit 1; }
  echo "Fuzzing of the profile parser: no crash ($(grep -c . "$fuzz/fuzz.log") log lines)."
fi

source scripts/pg-throwaway.sh
trap pg_stop EXIT
pg_start

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j2

# Once more through a PgBouncer in transaction pooling mode: the PostgreSQL engine, the sign-in and
# the selector (the ODBC rows and the private servers' tests reach no pooler).
pgbouncer_start
QV_TEST_PG_POOLED=1 QV_TEST_PG_PORT=$QV_TEST_PGBOUNCER_PORT ctest --test-dir "$build" \
  --output-on-failure -j2 \
  -L 'test_platform_db|test_launcher_signin|test_selector_control|test_selector_shared' \
  -E 'ODBC|OnPrivateServer|ServerFailover|FrozenServer'

# The Debian packages: built from a Release build, checked by lintian, and a host program built
# against the library's packages and run.
scripts/check-packages.sh build/package
