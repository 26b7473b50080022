#!/usr/bin/env bash
# Builds every deliverable (release) and starts the program's main job.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build/release" --parallel "$(nproc)"
app="$top/build/release/Tavora4/Tavora4"
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built the libraries in build/release. The desktop program Tavora4 is not built yet: there is nothing to start."
