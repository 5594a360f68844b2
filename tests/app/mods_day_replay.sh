#!/usr/bin/env bash
# A mods morning on the default map, replayed from recorded input: the menu shows the asset pack coming in (a
# pack script in the data folder), the two-wheel-drive tractor couples the modded trailer and tows it to the mod
# shed's silo, which fills it with corn and refuses the soy after it; the mod tractor's .glb is imported on the
# import screen (the picker answers from the data folder), two files are zipped under a typed name, a map layer
# is switched off, and the phone's ad comes and is closed. The game quits (saving); the map is then opened again
# from that save and the trailer still holds its corn.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

data="$dir/data"
mkdir -p "$data/asset_packs" "$data/para_zip"
echo '{"progress": [0.1, 0.25, 0.456, 0.8, 1.0]}' >"$data/asset_packs/dellmoorbundlesmain.json"
printf 'Trator de mod\n' >"$data/para_zip/leia-me.txt"
printf 'rodas FL FR RL RR\n' >"$data/para_zip/notas.txt"
python3 - "$LAVOURA_CONTENT_DIR/mods/trator_mod.glb" "$data/para_zip" >"$data/file_picker.json" <<'PY'
import json, sys
glb, folder = sys.argv[1], sys.argv[2]
print(json.dumps([[glb], [folder + "/leia-me.txt", folder + "/notas.txt"]]))
PY

replay_into data
log="$dir/data.txt"
for line in "Baixando dellmoorbundlesmain: 45,6%" "Arquivo zip criado em: $data/para_zip/trator_mod.zip" \
    "RND: " "Anúncio na tela: " "full screen content closed."; do
    grep -qF "$line" "$log" || fail "not in the log: $line" "$log"
done
python3 - "$data/para_zip/trator_mod.zip" <<'PY' || exit 1
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = sorted(z.namelist())
    if names != ["leia-me.txt", "notas.txt"]:
        sys.exit("zip entries: %s" % names)
    if z.read("notas.txt") != b"rodas FL FR RL RR\n":
        sys.exit("notas.txt changed in the zip")
print("zip: %s" % names)
PY
[ ! -e "$data/CachedMods" ] || [ -z "$(ls -A "$data/CachedMods")" ] || fail "a file import wrote the model cache"

check() {
    python3 - "$data/Duver Odov/GameData.qxv" "$1" "$2" <<'PY' || exit 1
import json, math, sys

path, when, coupled = sys.argv[1], sys.argv[2], sys.argv[3] == "coupled"
game = json.load(open(path))["GameData"]
trailer = [t for t in game["traillersLoad"] if t["prefabName"] == "Carreta_Mod"]
if len(trailer) != 1:
    sys.exit("%s: %d modded trailers in the save" % (when, len(trailer)))
load = trailer[0]["seedType"]
if load["seedName"] != "Milho" or abs(load["seedStock"] - 1500.0) > 0.01:
    sys.exit("%s: the modded trailer holds %s" % (when, load))
silo = [s for s in game["siloStats"] if s["name"] == "Silo do Galpão de Mods"]
stock = {e["seedName"]: e["seedStock"] for e in silo[0]["seedTypes"]} if silo else {}
if abs(stock.get("Milho", -1)) > 0.01 or abs(stock.get("Soja", -1) - 400.0) > 0.01:
    sys.exit("%s: the mod silo holds %s" % (when, stock))
if coupled:
    # Coupled and towed: the trailer's eye sits on the tractor's drawbar pin, right behind it.
    tractor = [v for v in game["vehiclesLoad"] if v["prefabName"] == "Trator_4x2"][0]
    tx, _, tz = tractor["position"]
    x, _, z = trailer[0]["position"]
    yaw = math.radians(tractor["rotation"][1])
    behind = -((x - tx) * math.sin(yaw) + (z - tz) * math.cos(yaw))
    side = abs((x - tx) * math.cos(yaw) - (z - tz) * math.sin(yaw))
    if not (1.0 < behind < 3.5 and side < 0.5 and tz > 115):
        sys.exit("%s: the trailer is %.2f m behind and %.2f m beside the tractor" % (when, behind, side))
print("%s: the modded trailer holds %.1f kg of %s" % (when, load["seedStock"], load["seedName"]))
PY
}
check "after the replay" coupled
reopen data
check "after a reload" any
exit 0
