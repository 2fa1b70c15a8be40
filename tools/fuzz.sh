#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*_fuzz.cpp) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each for a bounded time.
#   tools/fuzz.sh [SECONDS] [TARGET...]     default: 20 seconds, every target
# Seeds come from tests/fuzz/corpus/<target>/; what a run finds is kept in
# build-fuzz/corpus/<target>/ for the next run. A crash leaves its input in
# build-fuzz/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOL_WERROR=ON \
    -DVARNOL_SANITIZE=ON -DVARNOL_FUZZ=ON -DVARNOL_TESTS=OFF >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
    for f in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
status=0
for t in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$t"
    seeds=()
    [ -d "tests/fuzz/corpus/$t" ] && seeds=("tests/fuzz/corpus/$t")
    echo "== $t: $seconds s"
    if ! "$dir/tests/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=4096 \
            -artifact_prefix="$dir/$t-" -print_final_stats=1 "$dir/corpus/$t" "${seeds[@]}" \
            >"$dir/$t.log" 2>&1; then
        tail -n 40 "$dir/$t.log"
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$dir/$t.log" || true
done
exit $status
