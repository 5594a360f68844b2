#!/usr/bin/env bash
# Headless runs of the executable: they exit 0, open the menu unless a map is named, and the first start of
# the default map leaves a parsable save holding the key "GameData".
set -u
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

"$exe" --headless --frames 120 --data-dir "$dir/menu" --log "$dir/menu.txt" >"$dir/out.txt" 2>&1 ||
    fail "menu run: exit code $?" "$dir/out.txt"
grep -q "Loading scene 'Menu'" "$dir/menu.txt" || fail "without --map the menu does not open" "$dir/menu.txt"
grep -q "Loading scene 'Duver Odov'" "$dir/menu.txt" && fail "without --map the map opened" "$dir/menu.txt"

"$exe" --headless --frames 300 --data-dir "$dir/data" --map "Duver Odov" --log "$dir/map.txt" >"$dir/out2.txt" 2>&1 ||
    fail "map run: exit code $?" "$dir/out2.txt"
grep -q "Loading scene 'Duver Odov'" "$dir/map.txt" || fail "the log does not name the map" "$dir/map.txt"
save="$dir/data/Duver Odov/GameData.qxv"
[ -f "$save" ] || fail "no save at $save" "$dir/map.txt"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); sys.exit(0 if "GameData" in d else 1)' "$save" ||
    fail "the save does not parse or lacks the key GameData" "$save"
exit 0
