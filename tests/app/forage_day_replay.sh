#!/usr/bin/env bash
# A silage day on the default map, replayed from recorded input: the two-wheel-drive tractor mounts the forage
# harvester on the corn field's headland, chops the edge of the corn into the forage trailer parked beside the
# field, leaves the harvester, couples the trailer, tips the forage in the silage bunker as piles, and the game
# quits (saving). The map is then opened again from that save and quit once more: the chopped band is still bare,
# the piles still hold their forage and both machines are where they were left.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
check() {
    python3 - "$dir/data/Duver Odov" "$1" <<'PY' || exit 1
import base64, json, struct, sys

folder, when = sys.argv[1], sys.argv[2]
with open(folder + "/GameData.qxv") as f:
    game = json.load(f)["GameData"]
piles = [p["value"] for p in game["silageMaps"]]
if len(piles) < 3:
    sys.exit("%s: %d silage piles, not the trailer's load" % (when, len(piles)))
for p in piles:
    x, y, z = p["worldPosition"]
    if p["silageName"] != "Silage_Milho" or not 0 < p["amount"] <= 100:
        sys.exit("%s: a pile of %s kg of %s" % (when, p["amount"], p["silageName"]))
    # The bunker's concrete floor: 12 x 24 m about (12, 60), its top 4 cm above the ground.
    if not (6 < x < 18 and 48 < z < 72 and y > 0.02):
        sys.exit("%s: a pile at (%.2f, %.2f, %.2f), off the bunker's floor" % (when, x, y, z))
amounts = sorted(p["amount"] for p in piles)
if any(a != 100 for a in amounts[1:]):
    sys.exit("%s: pile amounts %s, not full piles and one rest" % (when, amounts))
machines = {}
for t in game["traillersLoad"]:  # the first of a kind: the loader's forage trailer by the bunker comes later
    machines.setdefault(t["prefabName"], t)
wagon, chopper = machines.get("Carreta_Forragem"), machines.get("Ensiladeira")
if not wagon or not chopper:
    sys.exit("%s: the forage trailer or the harvester is missing from the save" % when)
if wagon["seedType"]["seedStock"] != 0 or wagon["position"][2] > 75:
    sys.exit("%s: the trailer holds %s kg at %s" % (when, wagon["seedType"]["seedStock"], wagon["position"]))
if abs(chopper["position"][0] + 102.5) > 2 or chopper["position"][2] < 100:
    sys.exit("%s: the harvester stands at %s, not where it was left" % (when, chopper["position"]))

with open(folder + "/MapData/Cultures.json") as f:
    crops = json.load(f)["Cultures"]
pos = base64.b64decode(crops["pos"])
stage = base64.b64decode(crops["curStage"])
band = beyond = 0
for i in range(crops["count"]):
    x, _, z = struct.unpack_from("<3f", pos, 12 * i)
    if struct.unpack_from("<i", stage, 4 * i)[0] == 3 and 90 <= z <= 112:
        if -106 <= x <= -100.5:
            band += 1
        elif -118 <= x <= -112.5:
            beyond += 1
if band != 0 or beyond < 100:
    sys.exit("%s: %d corn plants on the chopped band, %d beyond the harvester's reach" % (when, band, beyond))
print("%s: %d piles (%.0f kg), chopped band bare, %d plants standing beyond it"
      % (when, len(piles), sum(amounts), beyond))
PY
}
check "after the replay"
reopen data
check "after a reload"
exit 0
