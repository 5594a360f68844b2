#!/usr/bin/env bash
# The first half of a season on the default map, replayed from recorded input: a strip of corn sown on field 1,
# the clock moved on from the phone until it is ripe, the combine and its header bought at the dealer on
# instalments and coupled, the strip harvested, and the game quits (saving). The map is then opened again from
# that save: the combine, its header, the debts and the stubble are still there.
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
if not any(v["prefabName"] == "Colheitadeira_Graos" for v in game["vehiclesLoad"]):
    sys.exit("%s: no combine in the save" % when)
if not any(t["prefabName"] == "Plataforma_Graos" for t in game["traillersLoad"]):
    sys.exit("%s: no grain header in the save" % when)
debts = game["playerData"]["wallet"]["debts"]
if len(debts) != 24:
    sys.exit("%s: %d debts, not the two purchases on 12 instalments" % (when, len(debts)))
if game["weatherStats"]["currentDay"] < 12:
    sys.exit("%s: day %s, the crop cannot be ripe" % (when, game["weatherStats"]["currentDay"]))
with open(folder + "/MapData/Cultures.json") as f:
    crops = json.load(f)["Cultures"]
pos = base64.b64decode(crops["pos"])
stage = base64.b64decode(crops["curStage"])
stubble = 0
for i in range(crops["count"]):
    x, _, z = struct.unpack_from("<3f", pos, 12 * i)
    if 40 <= x <= 140 and -60 <= z <= 40 and struct.unpack_from("<i", stage, 4 * i)[0] == 16:
        stubble += 1
if stubble < 50:
    sys.exit("%s: only %d corn stalks on field 1" % (when, stubble))
print("%s: %d corn stalks on field 1, %d debts" % (when, stubble, len(debts)))
PY
}
check "after the replay"
reopen data
check "after a reload"
exit 0
