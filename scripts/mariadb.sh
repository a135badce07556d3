#!/usr/bin/env bash
# A throw-away MariaDB server on loopback, one per instance name ("test",
# "demo", ...), kept under <repo>/.tmp/mariadb-NAME/. It never touches the
# system's server, its data folder or its configuration.
#
#   mariadb.sh start NAME       start it (first time: create it); no-op if running
#   mariadb.sh stop NAME        shut it down cleanly and wait
#   mariadb.sh env NAME         print export lines for connecting as root over TCP, and the
#                               throw-away CA that signed the server's TLS certificate
#   mariadb.sh client NAME ...  run the mariadb client as root (extra args passed on)
#
# Ports: test 33306, demo 33307, bench 33309, others 33308; TARVIK_MARIADB_PORT overrides.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop|env|client NAME [client args...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
cmd=$1
name=$2
shift 2
case "$name" in
  "" | *[!A-Za-z0-9_-]*) echo "mariadb.sh: bad instance name '$name'" >&2; exit 2 ;;
esac

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=private-server.sh
source "$repo/scripts/private-server.sh"
dir="$repo/.tmp/mariadb-$name"
datadir="$dir/data"
pidfile="$dir/mariadb.pid"
logfile="$dir/mariadb.log"
marker="$dir/initialised"
tlsdir="$dir/tls"
socket=$(short_socket "$dir/mariadb.sock" tarvik-mariadb "$dir")

case "$name" in
  test) default_port=33306 ;;
  demo) default_port=33307 ;;
  bench) default_port=33309 ;;
  *) default_port=33308 ;;
esac
# The tests and the demo run with a packet limit above the devices' default attachment limit
# (50 MB), as a company's server would be: a larger file is set aside by the synchronisation. The
# benchmarks send recordings of hundreds of megabytes.
# The benchmarks' server is sized as a company's central server would be for them (a redo log and a
# buffer pool that hold a run's 200 MB of attachments); the others stay small to start fast.
case "$name" in
  bench) max_packet=1G innodb_log=512M innodb_pool=512M ;;
  *) max_packet=64M innodb_log=16M innodb_pool=64M ;;
esac
port=${TARVIK_MARIADB_PORT:-$default_port}
root_password=tarvik_root
start_timeout=60


# A throw-away certificate authority and the server's certificate signed by it, for the address
# the clients use (127.0.0.1 only, so a client that asks for another name is refused).
make_tls() {
  [ ! -s "$tlsdir/server.pem" ] || return 0
  command -v openssl >/dev/null || { echo "mariadb.sh: openssl not found (install openssl)" >&2; exit 1; }
  rm -rf "$tlsdir"
  mkdir -p "$tlsdir"
  (
    cd "$tlsdir"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
      -subj "/CN=Tarvik CA de teste ($name)" -keyout ca.key -out ca.pem
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
      -subj "/CN=127.0.0.1" -keyout server.key -out server.csr
    printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >server.ext
    openssl x509 -req -days 3650 -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial \
      -extfile server.ext -out server.pem
  ) >"$dir/tls.log" 2>&1 || { echo "mariadb.sh: making the test certificates failed; see $dir/tls.log" >&2; exit 1; }
}

# The pid of our server when it runs, else nothing.
running_pid() {
  pid_running_with "$pidfile" "--datadir=$datadir "
}
admin() {
  local pw=()
  [ ! -f "$marker" ] || pw=(--password="$root_password")
  mariadb-admin --no-defaults --socket="$socket" --user=root "${pw[@]}" "$@"
}

launch() {
  local mariadbd
  mariadbd=$(command -v mariadbd || echo /usr/sbin/mariadbd)
  [ -x "$mariadbd" ] || { echo "mariadb.sh: mariadbd not found (install mariadb-server)" >&2; exit 1; }
  local user_opt=()
  [ "$(id -u)" -ne 0 ] || user_opt=(--user=root)
  mkdir -p "$dir/tmp"
  make_tls
  rm -f "$socket" "$pidfile"
  echo "$port" >"$dir/port"
  echo "--- $(date -u '+%Y-%m-%d %H:%M:%S') start on port $port" >>"$logfile"
  # Own session, so a Ctrl-C meant for the caller does not hit the server;
  # --wait keeps $! alive exactly as long as the server.
  setsid --wait "$mariadbd" --no-defaults "${user_opt[@]}" \
    --datadir="$datadir" --socket="$socket" --pid-file="$pidfile" --tmpdir="$dir/tmp" \
    --port="$port" --bind-address=127.0.0.1 --skip-name-resolve \
    --default-time-zone='+00:00' --max-allowed-packet="$max_packet" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size="$innodb_pool" --innodb-log-file-size="$innodb_log" \
    --skip-log-bin --log-error="$logfile" \
    --ssl-ca="$tlsdir/ca.pem" --ssl-cert="$tlsdir/server.pem" --ssl-key="$tlsdir/server.key" \
    </dev/null >>"$logfile" 2>&1 &
  local bg=$!
  # "ping" answers 0 as soon as the server accepts connections.
  local waited=0
  until [ -S "$socket" ] && admin --connect-timeout=2 ping >/dev/null 2>&1; do
    if ! kill -0 "$bg" 2>/dev/null; then
      echo "mariadb.sh: server '$name' exited during start-up; end of $logfile:" >&2
      tail -n 30 "$logfile" >&2
      exit 1
    fi
    if [ "$waited" -ge $((start_timeout * 2)) ]; then
      echo "mariadb.sh: server '$name' did not answer within ${start_timeout}s; end of $logfile:" >&2
      tail -n 30 "$logfile" >&2
      local pid
      pid=$(running_pid)
      kill "$bg" ${pid:+"$pid"} 2>/dev/null || true
      exit 1
    fi
    sleep 0.5
    waited=$((waited + 1))
  done
}

# First start: a new data folder, root with a password on the socket and on
# 127.0.0.1 (with skip-name-resolve, TCP clients are matched by address).
initialise() {
  rm -rf "$datadir"
  mkdir -p "$datadir"
  local user_opt=()
  [ "$(id -u)" -ne 0 ] || user_opt=(--user=root)
  if ! mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$datadir" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1; then
    echo "mariadb.sh: mariadb-install-db failed; end of $dir/install.log:" >&2
    tail -n 30 "$dir/install.log" >&2
    exit 1
  fi
  launch
  mariadb --no-defaults --socket="$socket" --user=root <<SQL
DELETE FROM mysql.global_priv WHERE User = '' OR (User = 'root' AND Host NOT IN ('localhost', '127.0.0.1'));
DELETE FROM mysql.proxies_priv WHERE Host <> 'localhost';
FLUSH PRIVILEGES;
ALTER USER 'root'@'localhost' IDENTIFIED BY '$root_password';
CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY '$root_password';
ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY '$root_password';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  touch "$marker"
}

do_start() {
  mkdir -p "$dir"
  if [ ! -f "$marker" ]; then
    # An interrupted first start leaves no marker: begin again from scratch.
    [ -z "$(running_pid)" ] || do_stop
    initialise
  elif [ -n "$(running_pid)" ]; then
    echo "MariaDB '$name' already running on 127.0.0.1:$port"
    return 0
  else
    launch
  fi
  echo "MariaDB '$name' running on 127.0.0.1:$port (data in $dir)"
}

do_stop() {
  local pid
  pid=$(running_pid)
  if [ -z "$pid" ]; then
    rm -f "$pidfile"
    return 0
  fi
  # SIGTERM is MariaDB's clean shutdown.
  kill -TERM "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge 240 ]; then
      echo "mariadb.sh: server '$name' (pid $pid) ignored SIGTERM for 120s; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.5
    waited=$((waited + 1))
  done
  rm -f "$pidfile"
  echo "MariaDB '$name' stopped"
}

do_env() {
  echo "export TARVIK_TEST_MYSQL_HOST=127.0.0.1"
  echo "export TARVIK_TEST_MYSQL_PORT=$port"
  echo "export TARVIK_TEST_MYSQL_USER=root"
  echo "export TARVIK_TEST_MYSQL_PASSWORD=$root_password"
  echo "export TARVIK_TEST_MYSQL_CA=$tlsdir/ca.pem"
  # The tests' relay answers TLS as the server does, so it needs the server's certificate too.
  echo "export TARVIK_TEST_MYSQL_CERT=$tlsdir/server.pem"
  echo "export TARVIK_TEST_MYSQL_KEY=$tlsdir/server.key"
}

do_client() {
  exec mariadb --no-defaults --protocol=TCP --host=127.0.0.1 --port="$port" \
    --user=root --password="$root_password" --default-character-set=utf8mb4 "$@"
}

# env and client follow the port a running server was started with.
if [ "$cmd" != start ] && [ -n "$(running_pid)" ] && [ -f "$dir/port" ]; then
  port=$(cat "$dir/port")
fi

case "$cmd" in
  start) do_start ;;
  stop) do_stop ;;
  env) do_env ;;
  client) do_client "$@" ;;
  *) usage ;;
esac
