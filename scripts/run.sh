#!/usr/bin/env bash
# Builds every deliverable (release) and starts the program. On a desktop the program
# opens its window; without a display it starts offscreen in a fresh user folder, waits
# until its start-up is complete, ends it with SIGTERM as a desktop would and shows its log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build/release" --parallel "$(nproc)"
app="$top/build/release/Tavora4/Tavora4"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec "$app" "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" && chmod 700 "$home/run"
log="$home/state/Kestrane/Tavora4/TAVORA4_LOG.LOG"
text() { [ -f "$log" ] && iconv -f UTF-16 -t UTF-8 "$log" | tr -d '\r' || true; }
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
  "$app" "$@" &
pid=$!
for _ in $(seq 600); do
  text | grep -q -- '- InitInstance completed' && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
text
echo "Tavora4 ran offscreen (no display) and ended with exit code $status."
exit "$status"
