#!/usr/bin/env bash
# lavoura --headless --frames 120 --data-dir DIR exits 0 and its log names the scene it loaded.
set -u
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$exe" --headless --frames 120 --data-dir "$dir/data" --log "$dir/log.txt" >"$dir/out.txt" 2>&1
rc=$?
if [ $rc -ne 0 ]; then
    echo "exit code $rc"; cat "$dir/out.txt"; exit 1
fi
if ! grep -q "Loading scene 'Menu'" "$dir/log.txt"; then
    echo "the log does not name the scene:"; cat "$dir/log.txt"; exit 1
fi
"$exe" --headless --frames 30 --map "Duver Odov" --data-dir "$dir/data" --log "$dir/map.txt" >"$dir/out2.txt" 2>&1 || {
    echo "map run failed"; cat "$dir/out2.txt"; exit 1; }
grep -q "Loading scene 'Duver Odov'" "$dir/map.txt" || { echo "map not named"; cat "$dir/map.txt"; exit 1; }
exit 0
