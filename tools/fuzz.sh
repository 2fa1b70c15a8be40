#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/NAME_fuzz.cpp) with clang and runs
# each one for a while:
#   ./tools/fuzz.sh [SECONDS] [NAME...]     default: 20 seconds, every target
# Seeds are read from tests/fuzz/corpus/NAME; what the fuzzer learns is kept in
# BUILD/fuzz-corpus/NAME, and an input that fails in BUILD/fuzz-artifacts.
# BUILD is build-fuzz unless VARNOL_FUZZ_BUILD names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
build=${VARNOL_FUZZ_BUILD:-build-fuzz}
jobs=${VARNOL_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNOL_FUZZ=ON -DVARNOL_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

targets=("$@")
if ((${#targets[@]} == 0)); then
    for src in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
status=0
for t in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$t"
    artifacts="$build/fuzz-artifacts"
    log="$build/fuzz-$t.log"
    mkdir -p "$corpus" "$artifacts"
    seeds=()
    [ -d "tests/fuzz/corpus/$t" ] && seeds=("tests/fuzz/corpus/$t")
    if "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$t-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        echo "fuzz $t: no failure; $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" || echo 'done')"
    else
        echo "fuzz $t: FAILED, see $log and $artifacts" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
