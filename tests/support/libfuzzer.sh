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
