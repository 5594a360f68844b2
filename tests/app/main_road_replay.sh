#!/usr/bin/env bash
# A season's main road on the default map, replayed from recorded input: a strip of corn sown on field 1, the
# clock moved on from the phone until it is ripe, the combine and its header bought at the dealer on instalments
# and coupled, the strip harvested, the tank poured into the yard's grain trailer, the trailer towed to the town's
# buying silo where about half of the corn is sold, the rest stored in a farm silo, the game saved from the phone,
# and the game quits (saving). The map is then opened again from that save.
#
# The replay's log names each unloading ("Descarga em <silo>: <kg> kg de <grain>", a sale with its price) and the
# sale's total; the save after the replay and after the reload must agree with them: the corn poured into the
# trailer is what was sold plus what the farm silo holds, the sale paid kg x price (rounded half to even) once
# onto the new map's balance, the trailers and the tank are empty and the buying silo keeps nothing.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
check() {
    python3 - "$dir/data/Duver Odov" "$1" "$dir/data.txt" "$dir/figures.txt" <<'PY' || exit 1
import base64, json, re, struct, sys

folder, when, log, figures = sys.argv[1:5]
START_BALANCE = 50000.0  # a new map's wallet
FARM_SILO, BUYER = "Silo da Fazenda 1", "Cerealista da Cidade"
with open(folder + "/GameData.qxv") as f:
    game = json.load(f)["GameData"]
with open(log, encoding="utf-8") as f:
    text = f.read()

sales = re.findall(r"Descarga em %s: ([0-9.]+) kg de Milho a R\$([0-9.]+)/kg" % BUYER, text)
totals = re.findall(r"Venda finalizada: R\$([0-9.]+) acumulado de Milho", text)
stores = re.findall(r"Descarga em %s: ([0-9.]+) kg de Milho$" % FARM_SILO, text, re.M)
if len(sales) != 1 or len(totals) != 1 or len(stores) != 1:
    sys.exit("%s: expected one sale, one sale total and one unloading into %s in the log, found %s %s %s" %
             (when, FARM_SILO, sales, totals, stores))
sold, price = float(sales[0][0]), float(sales[0][1])
total = float(totals[0])
stored = float(stores[0])
poured = sold + stored
if abs(sold * price - total) > 0.02:
    sys.exit("%s: %.3f kg at R$%.4f/kg is not the sale's R$%.2f" % (when, sold, price, total))
if not 0.3 * poured < sold < 0.7 * poured:
    sys.exit("%s: %.3f kg of %.3f sold, not about half" % (when, sold, poured))

if not any(v["prefabName"] == "Colheitadeira_Graos" for v in game["vehiclesLoad"]):
    sys.exit("%s: no combine in the save" % when)
if not any(t["prefabName"] == "Plataforma_Graos" for t in game["traillersLoad"]):
    sys.exit("%s: no grain header in the save" % when)
loads = [t["seedType"]["seedStock"] for t in game["traillersLoad"] if t["prefabName"] == "Carreta_Graos"]
if any(kg != 0 for kg in loads):
    sys.exit("%s: a grain trailer still holds %s kg" % (when, loads))
tank = [v["seedType_Harvest"] for v in game["vehiclesLoad"] if v["prefabName"] == "Colheitadeira_Graos"][0]
if tank and tank["seedStock"] != 0:
    sys.exit("%s: %s kg left in the combine's tank" % (when, tank["seedStock"]))

silos = {s["name"]: {e["seedName"]: e["seedStock"] for e in s["seedTypes"]} for s in game["siloStats"]}
in_silo = silos.get(FARM_SILO, {}).get("Milho")
if in_silo is None or abs(in_silo - stored) > 0.001:
    sys.exit("%s: %s holds %s kg of corn, not the %.3f kg unloaded" % (when, FARM_SILO, in_silo, stored))
if silos.get(BUYER, {}).get("Milho", 0) != 0:
    sys.exit("%s: the buying silo kept %s kg" % (when, silos[BUYER]["Milho"]))
balance = game["playerData"]["wallet"]["currency"]
if balance != START_BALANCE + round(total):
    sys.exit("%s: the balance is R$%.2f, not R$%.2f + the sale's R$%d" % (when, balance, START_BALANCE, round(total)))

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
print("%s: %d corn stalks on field 1, %d debts; %.3f kg poured, %.3f kg sold at R$%.4f/kg for R$%d, "
      "%.3f kg in %s, balance R$%.2f" % (when, stubble, len(debts), poured, sold, price, round(total), in_silo,
                                         FARM_SILO, balance))
with open(figures, "a") as f:
    f.write("%r %r\n" % (in_silo, balance))
PY
}
check "after the replay"
reopen data
check "after a reload"
[ "$(sort -u "$dir/figures.txt" | wc -l)" = 1 ] ||
    fail "the silo's corn or the balance changed over the reload" "$dir/figures.txt"
exit 0
