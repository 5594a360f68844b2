#!/usr/bin/env bash
# A GPS morning on the default map, replayed from recorded input: the farmer buys a survey, picks field 1 with
# margin 6 and spacing 20, fills and couples the planter and drives the four-wheel-drive tractor to the guidance
# line's first point (its follower switches the planter on) and along two passes. The save holds the corn sown
# in strips about 20 m apart, and the map folder the survey's snapshot.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
python3 - "$dir/data/Duver Odov" <<'PY' || exit 1
import base64, json, os, struct, sys

folder = sys.argv[1]
snapshot = os.path.join(folder, "fields_gps_cache.bytes")
if not os.path.exists(snapshot) or os.path.getsize(snapshot) != 1024 * 1024 * 4:
    sys.exit("no survey snapshot of the 1024 index map in the map folder")
with open(folder + "/MapData/Cultures.json") as f:
    crops = json.load(f)["Cultures"]
names = crops["names"]
pos = base64.b64decode(crops["pos"])
idx = base64.b64decode(crops["name"])
xs = []
for i in range(crops["count"]):
    x, _, z = struct.unpack_from("<3f", pos, 12 * i)
    if 40 <= x <= 140 and -60 <= z <= 40:
        if names[struct.unpack_from("<H", idx, 2 * i)[0]] != "Milho":
            sys.exit("a plant on field 1 is not corn")
        xs.append(x)
if len(xs) < 300:
    sys.exit("only %d plants on field 1" % len(xs))
# Strips along the passes: most plants within 4.5 m of lines of x about 20 m apart (two passes and the turn
# into the third).
best = None
for a in range(40, 141):
    for d in range(15, 26):
        lines = (a, a - d, a - 2 * d)
        n = sum(1 for x in xs if any(abs(x - c) <= 4.5 for c in lines))
        if best is None or n > best[0]:
            best = (n, a, d)
if best[0] < 0.85 * len(xs):
    sys.exit("the plants do not stand in strips along the passes: best %s of %d" % (best, len(xs)))
print("%d plants on field 1, %d in strips from x %d every %d m" % (len(xs), best[0], best[1], best[2]))
PY
exit 0
