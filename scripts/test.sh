#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a
# throw-away MariaDB for the tests that need the central database and a
# private PulseAudio server for the tests that record and play sound, and runs
# every test with ctest. Exits with ctest's code.
#   scripts/test.sh               normal build in build/
#   scripts/test.sh --sanitize    AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --both        the normal run, then the sanitizer run; fails when either fails
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

modes=(normal)
case "${1:-}" in
  "") ;;
  --sanitize) modes=(sanitize) ;;
  --both) modes=(normal sanitize) ;;
  *) echo "usage: scripts/test.sh [--sanitize|--both]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh

trap 'bash scripts/mariadb.sh stop test || true; bash scripts/pulseaudio.sh stop || true' EXIT
trap 'exit 130' INT TERM
bash scripts/mariadb.sh start test
eval "$(bash scripts/mariadb.sh env test)"
bash scripts/pulseaudio.sh start
eval "$(bash scripts/pulseaudio.sh env)"

# A missing server fails the database tests instead of skipping them; GUI
# tests run without a display; the program's fixed pauses take no time.
export TARVIK_REQUIRE_MYSQL=1
export QT_QPA_PLATFORM=offscreen
export TARVIK_PAUSE_SCALE=0

run() {
  local build_dir=$1
  local started=$SECONDS status=0
  ctest --test-dir "$build_dir" --output-on-failure -j2 --timeout 900 || status=$?
  echo "test.sh: $build_dir: ctest exit $status after $((SECONDS - started))s"
  return "$status"
}

status=0
for mode in "${modes[@]}"; do
  started=$SECONDS
  if [ "$mode" = normal ]; then
    bash scripts/build.sh build
    echo "test.sh: build took $((SECONDS - started))s"
    run build || status=$?
  else
    # The build lists each binary's tests by running it; what it leaves allocated then is no finding.
    ASAN_OPTIONS=detect_leaks=0 CMAKE_ARGS="-DTARVIK_SANITIZE=ON" bash scripts/build.sh build-asan
    echo "test.sh: sanitizer build took $((SECONDS - started))s"
    # Any finding fails its test: undefined behaviour stops the process like a memory error does;
    # leaks inside the system's own libraries (fonts, sound, GL) are theirs, listed in the file.
    # Thread-local storage is not read for pointers (use_tls=0): with a plugin loaded on demand
    # (Qt Multimedia's GStreamer backend) this toolchain's leak check reads a dynamic TLS block that
    # is not set up and crashes. Not reading it can only report more leaks, never hide one.
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1" \
      UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
      LSAN_OPTIONS="suppressions=$repo/tests/sanitizer/lsan.supp:print_suppressions=0:use_tls=0" \
      run build-asan || status=$?
  fi
done
exit "$status"
