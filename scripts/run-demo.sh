#!/usr/bin/env bash
# Runs Tarvik against a local demo central database: installs what is
# missing, builds, starts the "demo" MariaDB, creates the database tar_vik
# with the demo data the first time, and starts the app with its data folder
# in .tmp/demo-home. The demo server is stopped when the app closes; its data
# stays for the next run (delete .tmp/mariadb-demo to start over).
#
# Without a display the app runs under xvfb-run (or offscreen) where nobody
# can see it; TARVIK_DEMO_TIMEOUT=SECONDS closes it after that time.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

db_name=tar_vik
db_user=tar_vik
db_password=tarvik_demo

bash scripts/install-deps.sh
# Only the program: the test suite is not needed to try it.
bash scripts/build.sh build tarvik

trap 'bash scripts/mariadb.sh stop demo || true' EXIT
trap 'exit 130' INT TERM
bash scripts/mariadb.sh start demo
port=$(bash scripts/mariadb.sh env demo | sed -n 's/^export TARVIK_TEST_MYSQL_PORT=//p')

sql() { bash scripts/mariadb.sh client demo "$@"; }

exists=$(sql -N -e "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$db_name'")
if [ "$exists" = 0 ]; then
  echo "Creating the demo database $db_name"
  sql -e "CREATE DATABASE $db_name CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
  # A half-loaded database would never be loaded again: drop it on failure.
  if ! { sql "$db_name" <server/schema.sql && sql "$db_name" <server/demo-data.sql; }; then
    sql -e "DROP DATABASE $db_name" || true
    echo "run-demo.sh: loading server/schema.sql or server/demo-data.sql failed" >&2
    exit 1
  fi
fi

# A demo database made before the history kept two devices' versions of one record apart gets the
# column and the key it needs (docs/servidor-central.md, section 7).
tem_coluna=$(sql -N -e "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '$db_name' AND
  TABLE_NAME = 'ordem_servico_historico' AND COLUMN_NAME = 'versao_do_dispositivo'")
if [ "$tem_coluna" = 0 ]; then
  for par in ordem_servico_historico:ordem_uuid ordem_servico_itens_historico:item_uuid \
    ordem_servico_anexos_historico:item_uuid; do
    tabela=${par%%:*} chave=${par##*:}
    sql "$db_name" -e "ALTER TABLE $tabela ADD COLUMN versao_do_dispositivo CHAR(32) NOT NULL DEFAULT '',
      DROP INDEX uk_${tabela}_versao, ADD UNIQUE KEY uk_${tabela}_versao ($chave, versao, origem, versao_do_dispositivo)"
  done
fi

# The app's own least-privileged user, over TLS, as on a real server (users of older demo runs,
# which could delete, are dropped first).
sql -e "DROP USER IF EXISTS '$db_user'@'127.0.0.1', '$db_user'@'localhost'"
sql --init-command="SET @senha_dispositivo = '$db_password', @usuario_dispositivo = '$db_user'" \
  "$db_name" <server/grants.sql
ca=$(bash scripts/mariadb.sh env demo | sed -n 's/^export TARVIK_TEST_MYSQL_CA=//p')

mkdir -p "$repo/.tmp/demo-home"
export TARVIK_HOME="$repo/.tmp/demo-home"
export TARVIK_DB_HOST=127.0.0.1
export TARVIK_DB_PORT="$port"
export TARVIK_DB_NAME="$db_name"
export TARVIK_DB_USER="$db_user"
export TARVIK_DB_PASSWORD="$db_password"
export TARVIK_DB_CA="$ca"

echo "Demo company CNPJ 45.723.174/0001-10, login tecnico@tarvik.com.br / 1234"

launcher=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    echo "No DISPLAY or WAYLAND_DISPLAY: running the app under xvfb-run, on a virtual screen nobody sees."
    launcher=(xvfb-run -a)
  else
    echo "No DISPLAY or WAYLAND_DISPLAY and no xvfb-run: running the app offscreen, nothing will be shown."
    export QT_QPA_PLATFORM=offscreen
  fi
fi
if [ -n "${TARVIK_DEMO_TIMEOUT:-}" ]; then
  launcher=(timeout "$TARVIK_DEMO_TIMEOUT" "${launcher[@]}")
fi

status=0
"${launcher[@]}" "$repo/build/tarvik" || status=$?
# Being closed by TARVIK_DEMO_TIMEOUT is the expected end of a timed run.
if [ -n "${TARVIK_DEMO_TIMEOUT:-}" ] && [ "$status" -eq 124 ]; then
  status=0
fi
exit "$status"
