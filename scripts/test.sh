#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a
# throw-away MariaDB for the tests that need the central database, and runs
# every test with ctest. Exits with ctest's code.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

bash scripts/install-deps.sh
bash scripts/build.sh build

trap 'bash scripts/mariadb.sh stop test || true' EXIT
trap 'exit 130' INT TERM
bash scripts/mariadb.sh start test
eval "$(bash scripts/mariadb.sh env test)"

# A missing server fails the database tests instead of skipping them; GUI
# tests run without a display; the program's fixed pauses take no time.
export TARVIK_REQUIRE_MYSQL=1
export QT_QPA_PLATFORM=offscreen
export TARVIK_PAUSE_SCALE=0

status=0
ctest --test-dir build --output-on-failure -j2 --timeout 900 || status=$?
exit "$status"
