# Shared by the scripts that run a private server under .tmp/: sourced, not run.

# A Unix socket path must fit in 108 bytes; a deep checkout gets one in /tmp.
#   short_socket PATH PREFIX FOLDER
short_socket() {
  if [ ${#1} -gt 100 ]; then
    echo "/tmp/$2-$(printf '%s' "$3" | md5sum | cut -c1-12).sock"
  else
    echo "$1"
  fi
}

# The pid kept in PIDFILE when that process runs and its command line holds TEXT, else nothing,
# so a recycled pid is never mistaken for our server.
#   pid_running_with PIDFILE TEXT
pid_running_with() {
  [ -f "$1" ] || return 0
  local pid
  pid=$(cat "$1" 2>/dev/null || true)
  case "$pid" in "" | *[!0-9]*) return 0 ;; esac
  kill -0 "$pid" 2>/dev/null || return 0
  if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$2"; then
    echo "$pid"
  fi
}
