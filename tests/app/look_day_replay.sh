#!/usr/bin/env bash
# The world's look on the default map, replayed from recorded input by the executable: the farmer drives the
# 4x2 tractor across the grass, through the mud patch, over the dirt track into the young soy, then opens the
# menu, picks the preset "Médio" and grass density 3, saves the grass and reloads the map. The reloaded map
# applies all of it: the stored preferences, the medium quality level, and grass three times as dense.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
grep -q "Exit pressed" "$dir/data.txt" || fail "the farmer never left the tractor" "$dir/data.txt"
[ "$(grep -c "Loading scene 'Duver Odov'" "$dir/data.txt")" -ge 2 ] || fail "the map was not reloaded" "$dir/data.txt"

python3 - "$dir/data/prefs.json" "$dir/data.txt" "$dir/data/Duver Odov/GameData.qxv" <<'PY' || exit 1
import json, math, re, sys

# Leaving the map saved it first: the tractor stands where it was parked in the soy, not in the yard.
game = json.load(open(sys.argv[3]))["GameData"]
tractor = [v for v in game["vehiclesLoad"] if v["prefabName"] == "Trator_4x2"][0]
x, _, z = tractor["position"]
if x < 40 or z > -70:
    sys.exit("the 4x2 tractor is saved at %s, not in field 2" % tractor["position"])

prefs = json.load(open(sys.argv[1]))
def pref(key):
    v = prefs.get(key)
    return v["value"] if isinstance(v, dict) and "value" in v else v
for key, want in (("GraphicsPresset", 3), ("GrassDensity", 3), ("ShadowQuality", 2), ("AntiAliasing", "4x"),
                  ("CurrentScale", 1)):
    if pref(key) != want:
        sys.exit("preference %s is %r, not %r (%s)" % (key, pref(key), want, prefs))
builds = [(int(n), int(d)) for n, d in re.findall(r"Grama: (\d+) folhas, (\d+) por m", open(sys.argv[2]).read())]
if len(builds) != 2:
    sys.exit("the grass was built %d times, not once per map start: %s" % (len(builds), builds))
(first, d1), (second, d2) = builds
if (d1, d2) != (1, 3) or second < 2.5 * first:
    sys.exit("grass %d blades at density %d, then %d at %d: not denser after the reload" % (first, d1, second, d2))
PY
exit 0
