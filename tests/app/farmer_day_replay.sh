#!/usr/bin/env bash
# The farmer's morning on the default map, replayed twice from recorded input: he walks to the four-wheel-
# drive tractor, gets in, drives it about 50 m, stops, gets out, walks into the farmhouse and eats and
# drinks at the fridge. The replay's session line names the map, the seed and the frame time; both runs
# write the same save, byte for byte.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

for run in a b; do
    replay_into "$run"
    grep -q "Exit pressed" "$dir/$run.txt" || fail "run $run: the farmer never left the tractor" "$dir/$run.txt"
done

same_saves
python3 - "$dir/a/Duver Odov/GameData.qxv" <<'PY' || exit 1
import json, math, sys

def load(path):
    with open(path) as f:
        return json.load(f)["GameData"]

a = load(sys.argv[1])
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
