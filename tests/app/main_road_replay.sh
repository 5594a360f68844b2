#!/usr/bin/env bash
# The first half of a season on the default map, replayed from recorded input: a strip of corn sown on field 1,
# the clock moved on from the phone until it is ripe, the combine and its header bought at the dealer on
# instalments and coupled, the strip harvested, the yard's grain trailer coupled to a tractor and the tank
# poured into it, and the game quits (saving). The map is then opened again from that save: the combine, its
# header, the debts, the stubble and the corn in the trailer (none left in the tank) are still there.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
check() {
    python3 - "$dir/data/Duver Odov" "$1" "$dir/trailer_kg.txt" <<'PY' || exit 1
import base64, json, struct, sys

folder, when = sys.argv[1], sys.argv[2]
with open(folder + "/GameData.qxv") as f:
    game = json.load(f)["GameData"]
if not any(v["prefabName"] == "Colheitadeira_Graos" for v in game["vehiclesLoad"]):
    sys.exit("%s: no combine in the save" % when)
if not any(t["prefabName"] == "Plataforma_Graos" for t in game["traillersLoad"]):
    sys.exit("%s: no grain header in the save" % when)
trailer = [t["seedType"] for t in game["traillersLoad"]
           if t["prefabName"] == "Carreta_Graos" and t["seedType"]["seedName"] == "Milho"]
if len(trailer) != 1 or trailer[0]["seedStock"] < 100:
    sys.exit("%s: the grain trailer holds %s, not the harvested corn" % (when, trailer))
tank = [v["seedType_Harvest"] for v in game["vehiclesLoad"] if v["prefabName"] == "Colheitadeira_Graos"][0]
if tank and tank["seedStock"] != 0:
    sys.exit("%s: %s kg left in the combine's tank" % (when, tank["seedStock"]))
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
print("%s: %d corn stalks on field 1, %d debts, %.3f kg of corn in the trailer" %
      (when, stubble, len(debts), trailer[0]["seedStock"]))
with open(sys.argv[3], "a") as f:
    f.write("%r\n" % trailer[0]["seedStock"])
PY
}
check "after the replay"
reopen data
check "after a reload"
[ "$(sort -u "$dir/trailer_kg.txt" | wc -l)" = 1 ] || fail "the trailer's load changed over the reload" "$dir/trailer_kg.txt"
exit 0
