#!/usr/bin/env bash
# A private PulseAudio server for the tests, kept under <repo>/.tmp/pulseaudio/: a silent
# output ("tarvik_sink", a null sink that plays in real time) and a microphone ("tarvik_mic")
# that hears whatever is played into that output. It never touches a system-wide server.
#
#   pulseaudio.sh start   start it; no-op if running
#   pulseaudio.sh stop    stop it and wait
#   pulseaudio.sh env     print the export line that points clients at it
set -euo pipefail

usage() {
  echo "usage: $0 start|stop|env" >&2
  exit 2
}
[ $# -eq 1 ] || usage

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=private-server.sh
source "$repo/scripts/private-server.sh"
dir="$repo/.tmp/pulseaudio"
pidfile="$dir/pulseaudio.pid"
listener_pidfile="$dir/listener.pid"
logfile="$dir/pulseaudio.log"
socket=$(short_socket "$dir/native" tarvik-pulse "$dir")
start_timeout=20

# The pid of our server when it runs, else nothing.
running_pid() {
  pid_running_with "$pidfile" "socket=$socket "
}

ctl() {
  PULSE_SERVER="unix:$socket" pactl "$@"
}

do_start() {
  if [ -n "$(running_pid)" ]; then
    echo "PulseAudio already running on $socket"
    return 0
  fi
  command -v pulseaudio >/dev/null || { echo "pulseaudio.sh: pulseaudio not found (install pulseaudio)" >&2; exit 1; }
  mkdir -p "$dir/home" "$dir/runtime"
  chmod 700 "$dir/runtime"
  rm -f "$socket" "$pidfile"
  echo "--- $(date -u '+%Y-%m-%d %H:%M:%S') start on $socket" >>"$logfile"
  # Root may run a per-user server: -n skips the system's default script, so only the modules
  # below are loaded; it never exits on its own (--exit-idle-time=-1, --disallow-exit). Its own
  # HOME and runtime folder keep its cookie and state out of the user's.
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
    setsid --wait pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --system=no -n \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1 " \
    -L "module-null-sink sink_name=tarvik_sink sink_properties=device.description=Tarvik_saida" \
    -L "module-virtual-source source_name=tarvik_mic master=tarvik_sink.monitor" \
    </dev/null >>"$logfile" 2>&1 &
  # $! is the background job, which becomes the server only when it gets to run: on a busy machine
  # its command line is still the shell's for a while. It lives exactly as long as the server
  # (--wait), so its liveness is what the start-up watches.
  local bg=$!
  echo "$bg" >"$pidfile"
  local waited=0
  until ctl info >/dev/null 2>&1; do
    if ! kill -0 "$bg" 2>/dev/null; then
      echo "pulseaudio.sh: the server exited during start-up; end of $logfile:" >&2
      tail -n 20 "$logfile" >&2
      exit 1
    fi
    if [ "$waited" -ge $((start_timeout * 4)) ]; then
      echo "pulseaudio.sh: the server did not answer within ${start_timeout}s" >&2
      # Our own job, whatever its command line shows by now: a stop by command line could miss it.
      kill -KILL "$bg" 2>/dev/null || true
      wait "$bg" 2>/dev/null || true
      rm -f "$pidfile" "$socket"
      exit 1
    fi
    sleep 0.25
    waited=$((waited + 1))
  done
  ctl set-default-sink tarvik_sink
  ctl set-default-source tarvik_mic
  # Until some client asks for a short latency, the microphone delivers in two-second blocks, so
  # a recorder opening it would hear nothing for up to two seconds. A listener that asks for
  # 20 ms and throws the sound away keeps it delivering in small blocks, as a sound card does.
  PULSE_SERVER="unix:$socket" setsid parec --raw --latency-msec=20 \
    --format=s16le --rate=44100 --channels=1 --device=tarvik_mic </dev/null >/dev/null 2>>"$logfile" &
  echo $! >"$listener_pidfile"
  # The block under way when the listener came must end before the short blocks begin.
  sleep 2.5
  echo "PulseAudio running on $socket (microphone tarvik_mic hears tarvik_sink)"
}

do_stop() {
  local listener
  listener=$(cat "$listener_pidfile" 2>/dev/null || true)
  case "$listener" in
    "" | *[!0-9]*) ;;
    *) if tr '\0' ' ' <"/proc/$listener/cmdline" 2>/dev/null | grep -q '^parec '; then kill -TERM "$listener" 2>/dev/null || true; fi ;;
  esac
  rm -f "$listener_pidfile"
  local pid
  pid=$(running_pid)
  if [ -n "$pid" ]; then
    kill -TERM "$pid"
    local waited=0
    while kill -0 "$pid" 2>/dev/null; do
      if [ "$waited" -ge 40 ]; then
        kill -KILL "$pid" 2>/dev/null || true
        break
      fi
      sleep 0.25
      waited=$((waited + 1))
    done
    echo "PulseAudio stopped"
  fi
  rm -f "$pidfile" "$socket"
}

case "$1" in
  start) do_start ;;
  stop) do_stop ;;
  env) echo "export PULSE_SERVER=unix:$socket" ;;
  *) usage ;;
esac
