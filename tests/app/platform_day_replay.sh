#!/usr/bin/env bash
# A potato harvest on the default map, replayed from recorded input: the farmer drives the platform harvester
# up to its platform, mounts it with the button, harvests the legacy potato plot and pours the potatoes into
# the grain trailer parked past it, saves with J and quits (saving). The map is then opened again from that
# save: the platform is back on the harvester, the plot keeps its gap and the trailer its potatoes.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
check() {
    python3 - "$dir/data/Duver Odov" "$1" "${2:-}" <<'PY' || exit 1
import json, re, sys

folder, when, log = sys.argv[1], sys.argv[2], sys.argv[3]
with open(folder + "/GameData.qxv") as f:
    game = json.load(f)["GameData"]
trailer = [t for t in game["traillersLoad"] if t.get("Guid") == "a83f0e6b-15c2-47d9-8e3a-5d2b9f6c1e70"]
if not trailer:
    sys.exit("%s: the plot's grain trailer is not in the save" % when)
load = trailer[0]["seedType"]
if load.get("seedName") != "Batata" or not 30.0 <= load.get("seedStock", 0) <= 44.3:
    sys.exit("%s: the trailer holds %s" % (when, load))
with open(folder + "/MapItems.json") as f:
    items = json.load(f)["MapItems"]
platforms = [i for i in items if i["mapItemType"] == 5]
if len(platforms) != 1 or platforms[0]["connectedToItemName"] != "Colhedora_Plataforma":
    sys.exit("%s: the platform's record is %s" % (when, platforms))
plot = ""
if log:
    found = re.findall(r"Plant data loaded\. (\d+)", open(log, encoding="utf-8", errors="replace").read())
    if not found or int(found[-1]) > 100:
        sys.exit("%s: the reopened map loaded %s potato plants, not the plot's remains" % (when, found))
    plot = ", %s plants left in the plot" % found[-1]
print("%s: %.2f kg of %s in the trailer, the platform on %s%s"
      % (when, load["seedStock"], load["seedName"], platforms[0]["connectedToItemName"], plot))
PY
}
check "after the replay"
# Long enough for the saved mount to be put back before the quit saves again.
"$exe" --headless --frames 400 --map "Duver Odov" --data-dir "$dir/data" --log "$dir/reload.txt" \
    >"$dir/out_reload.txt" 2>&1 || fail "reload: exit code $?" "$dir/out_reload.txt"
grep -q "Carregando Configurações" "$dir/reload.txt" || fail "the reload did not read the map items" "$dir/reload.txt"
check "after a reload" "$dir/reload.txt"
exit 0
