#!/bin/sh
# wine_session.sh LOADER start|stop, with WINEPREFIX set.
#
# start: one wineserver for the prefix, with Wine's services already running,
# that stays up for every test in it. Otherwise each program starts a fresh
# server and fresh services, which write to the program's standard error (a
# crash of one of them under load fails a test that did nothing wrong) and
# keep its pipes open until the server has shut down again.
# stop: ends that server and the services.
set -eu
server="$(dirname "$1")/wineserver"
case "$2" in
  start)
    "$server" -k 2>/dev/null || true
    "$server" -w
    # Ends by itself 30 s after the last program if stop never comes. It
    # outlives this script, so it must not hold CTest's pipes.
    "$server" -p30 </dev/null >/dev/null 2>&1
    # So do the services that wineboot starts: their output goes to a log.
    "$1" wineboot </dev/null >"$WINEPREFIX/services.log" 2>&1
    ;;
  stop)
    "$server" -k 2>/dev/null || true
    "$server" -w
    ;;
  *)
    echo "usage: $0 LOADER start|stop" >&2
    exit 2
    ;;
esac
