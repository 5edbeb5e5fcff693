# Shared by the libFuzzer runner scripts (sourced, not run): finding clang, building a
# target from sources when they changed, and skipping the run when a tool is missing.

skip=77

# Sets $clang and $clang_c, or skips the run when clang is not installed.
require_clang() {
    clang=$(command -v clang++ || command -v clang++-14 || true)
    clang_c=$(command -v clang || command -v clang-14 || true)
    if [ -z "$clang" ] || [ -z "$clang_c" ]; then
        echo "clang is not installed (scripts/setup.sh adds clang and libclang-rt-14-dev); skipping the fuzz run"
        exit $skip
    fi
}

# After a failed build whose log is $1: skips the run when only clang's libFuzzer runtime
# is missing, else shows the end of the log and fails.
fuzzer_build_failed() {
    if grep -q "libclang_rt.fuzzer\|fsanitize=fuzzer" "$1"; then
        echo "clang's libFuzzer runtime is missing (libclang-rt-14-dev); skipping the fuzz run"
        exit $skip
    fi
    tail -50 "$1"
    exit 1
}

# build_fuzzer OUTPUT LOG DEPENDENCY... -- CLANG-ARGUMENT...
# Compiles OUTPUT with libFuzzer and the sanitizers unless it is newer than every dependency.
build_fuzzer() {
    local fuzzer=$1 log=$2 stale=0
    shift 2
    [ -x "$fuzzer" ] || stale=1
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        [ "$1" -nt "$fuzzer" ] && stale=1
        shift
    done
    shift
    [ $stale = 1 ] || return 0
    "$clang" -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        "$@" -o "$fuzzer" 2> "$log" || fuzzer_build_failed "$log"
}

# run_cmake_fuzzer PROJECT WORK TARGET SECONDS [SEED-DIR...]
# Configures the stand-alone fuzz project in PROJECT once under WORK, builds TARGET with
# libFuzzer (one build at a time per WORK) and runs it for SECONDS on its corpus and seeds.
run_cmake_fuzzer() {
    local project=$1 work=$2 target=$3 seconds=$4
    shift 4
    require_clang
    local build="$work/build"
    mkdir -p "$build" "$work/corpus-$target"
    (
        flock 9
        if [ ! -f "$build/build.ninja" ]; then
            if ! CC="$clang_c" CXX="$clang" cmake -S "$project" -B "$build" -G Ninja \
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
                > "$work/configure.log" 2>&1; then
                cat "$work/configure.log"
                exit 1
            fi
        fi
        cmake --build "$build" -j3 --target "$target" > "$work/build.log" 2>&1 || fuzzer_build_failed "$work/build.log"
    ) 9> "$work/build.lock"

    local seeds=() dir
    for dir in "$@"; do
        [ -d "$dir" ] && seeds+=("$(cd "$dir" && pwd)")
    done

    cd "$work"
    export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    exec "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 "corpus-$target" "${seeds[@]}"
}
