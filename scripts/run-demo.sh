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

# Tables, columns and triggers added since the demo database was made: the last part of schema.sql
# adds only what is missing and keeps every row (docs/servidor-central.md, section 7).
sed -n '/^-- From here to the end, a load/,$p' server/schema.sql | sql "$db_name"

# Device accounts, views per company and the server's own numbering (grants.sql brings older demo
# databases up to date too). The shared user of older demo runs goes away.
sql -e "DROP USER IF EXISTS 'tar_vik'@'%', 'tar_vik'@'127.0.0.1', 'tar_vik'@'localhost'"
sql "$db_name" <server/grants.sql
ca=$(bash scripts/mariadb.sh env demo | sed -n 's/^export TARVIK_TEST_MYSQL_CA=//p')

# This demo device's own account, made by the administrator's procedure the first time and kept in
# its tarvik.conf (0600), as an installer would. The account reaches one company: the demo company,
# or the one whose CNPJ TARVIK_DEMO_CNPJ gives (digits), on a device folder of its own.
cnpj=${TARVIK_DEMO_CNPJ:-45723174000110}
if ! [[ "$cnpj" =~ ^[0-9A-Z]{14}$ ]]; then
  echo "run-demo.sh: TARVIK_DEMO_CNPJ must be the 14 digits of a CNPJ" >&2
  exit 2
fi
home="$repo/.tmp/demo-home"
[ "$cnpj" = 45723174000110 ] || home="$repo/.tmp/demo-home-$cnpj"
conf="$home/tarvik.conf"
mkdir -p "$home"
usuario=$(sed -n 's/^usuario=//p' "$conf" 2>/dev/null || true)
viva=0
if [[ "$usuario" =~ ^tvd_[0-9a-f]+$ ]]; then
  viva=$(sql -N "$db_name" -e "SELECT COUNT(*) FROM contas_dispositivo c JOIN mysql.user u
    ON u.User = c.usuario AND u.Host = c.host WHERE c.usuario = '$usuario' AND c.revogada_em IS NULL")
fi
if [ "$viva" != 1 ]; then
  read -r usuario senha banco < <(sql -N "$db_name" \
    -e "CALL criar_conta_dispositivo('$cnpj', 'Aparelho da demonstração')")
  echo "Demo device account $usuario created (database $banco)"
  (umask 077 && cat >"$conf" <<CONF
[servidor]
endereco=127.0.0.1
porta=$port
banco=$banco
usuario=$usuario
senha=$senha
ca=$ca
exigir_tls=true
CONF
  )
fi
chmod 600 "$conf"

export TARVIK_HOME="$home"
for var in TARVIK_DB_HOST TARVIK_DB_PORT TARVIK_DB_NAME TARVIK_DB_USER TARVIK_DB_PASSWORD TARVIK_DB_CA; do
  unset "$var"
done

echo "Device account of CNPJ $cnpj; demo company CNPJ 45.723.174/0001-10, login tecnico@tarvik.com.br / 1234"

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
