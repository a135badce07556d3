#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a
# throw-away MariaDB for the tests that need the central database and a
# private PulseAudio server for the tests that record and play sound, and runs
# every test with ctest. Exits with ctest's code.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

bash scripts/install-deps.sh
bash scripts/build.sh build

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

status=0
ctest --test-dir build --output-on-failure -j2 --timeout 900 || status=$?
exit "$status"
