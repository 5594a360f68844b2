#!/usr/bin/env bash
# The farmer's morning on the default map, replayed twice from recorded input: he walks to the four-wheel-
# drive tractor, gets in, drives it about 50 m, stops, gets out, walks into the farmhouse and eats and
# drinks at the fridge. Both runs end in the same saved state (identities apart: they are new each run).
set -u
exe="$1"
replay="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }

for run in a b; do
    "$exe" --headless --fixed-dt 0.016666668 --frames 2000 --replay "$replay" --data-dir "$dir/$run" \
        --log "$dir/$run.txt" >"$dir/out_$run.txt" 2>&1 || fail "run $run: exit code $?" "$dir/out_$run.txt"
    grep -q "Exit pressed" "$dir/$run.txt" || fail "run $run: the farmer never left the tractor" "$dir/$run.txt"
done

python3 - "$dir/a/Duver Odov/GameData.qxv" "$dir/b/Duver Odov/GameData.qxv" <<'PY' || exit 1
import json, math, sys

def load(path):
    with open(path) as f:
        return json.load(f)["GameData"]

def strip(o):
    if isinstance(o, dict):
        return {k: strip(v) for k, v in o.items() if k.lower() != "guid"}
    if isinstance(o, list):
        return [strip(x) for x in o]
    return o

a, b = load(sys.argv[1]), load(sys.argv[2])
if strip(a) != strip(b):
    sys.exit("the two runs end in different states")
p = a["playerData"]
if (p["hunger"], p["thirst"]) != (35.0, 20.0):
    sys.exit("hunger and thirst %s %s, not 35 and 20 from the milk and the bread" % (p["hunger"], p["thirst"]))
x, _, z = p["position"]
if math.hypot(x + 6.4, z - 2.6) > 1.0:
    sys.exit("the farmer is at %s, not at the fridge" % p["position"])
tractor = [v for v in a["vehiclesLoad"] if v["prefabName"] == "Trator_4x4"][0]
moved = math.hypot(tractor["position"][0] - 8.0, tractor["position"][2] + 4.0)
if not 49.0 <= moved <= 60.0:
    sys.exit("the tractor moved %.1f m, not about 50" % moved)
PY
exit 0
