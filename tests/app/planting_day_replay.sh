#!/usr/bin/env bash
# A sowing morning on the default map, replayed from recorded input: the farmer takes the sack of corn seed
# by the barn, pours it into the planter behind the four-wheel-drive tractor, couples the planter with the
# interact press, drives across field 1 with it switched on, and the game quits (saving). The map is then
# opened again from that save and quit once more: the plants and the planter's load are still there.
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
planters = [t for t in game["traillersLoad"] if t["prefabName"] == "Plantadeira_Simples"]
if len(planters) != 1:
    sys.exit("%s: %d planters in the save" % (when, len(planters)))
load = planters[0]["seedType"]
if load["seedName"] != "Milho" or not 39.0 < load["seedStock"] < 40.0:
    sys.exit("%s: the planter holds %s, not a little under 40 kg of Milho" % (when, load))
sacks = sorted(s["seedType"]["seedName"] for s in game["seedsLoad"])
if sacks != ["Girassol", "Soja", "Trigo"]:
    sys.exit("%s: the sacks left are %s; the poured corn sack should be gone" % (when, sacks))
with open(folder + "/MapData/Cultures.json") as f:
    crops = json.load(f)["Cultures"]
names = crops["names"]
pos = base64.b64decode(crops["pos"])
idx = base64.b64decode(crops["name"])
stage = base64.b64decode(crops["curStage"])
sown = 0
for i in range(crops["count"]):
    x, _, z = struct.unpack_from("<3f", pos, 12 * i)
    if 40 <= x <= 140 and -60 <= z <= 40:
        name = names[struct.unpack_from("<H", idx, 2 * i)[0]]
        if name != "Milho" or struct.unpack_from("<i", stage, 4 * i)[0] != -1:
            sys.exit("%s: a plant on field 1 is %s, not freshly sown Milho" % (when, name))
        sown += 1
if sown < 100:
    sys.exit("%s: only %d plants on field 1" % (when, sown))
print("%s: %d plants on field 1, planter %.4f kg of Milho" % (when, sown, load["seedStock"]))
PY
}
check "after the replay"
reopen data
check "after a reload"
exit 0
