#!/usr/bin/env bash
# A hunting morning on the default map, replayed from recorded input: the farmer walks to the pasture, shoots
# a capybara twice with the rifle, carries it to the pickup's bed, takes the box of cartridges in front of the
# ammunition counter and reloads; the game quits (saving). Two runs write the same save; the map is then opened
# again from it: the reserve is still what the hunt left, and the box is still gone.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into a
replay_into b
same_saves
grep -q "Capivara 1 morreu!" "$dir/a.txt" || fail "the capybara was not shot dead" "$dir/a.txt"
check() {
    python3 - "$dir/a" "$1" <<'PY' || exit 1
import json, sys

data, when = sys.argv[1], sys.argv[2]
with open(data + "/prefs.json") as f:
    prefs = json.load(f)
if prefs.get("AmmoReserve") != 38:
    sys.exit("%s: the reserve is %s, not 38 (20, two shots reloaded, and the box of 20)" % (when, prefs.get("AmmoReserve")))
with open(data + "/Duver Odov/GameData.qxv") as f:
    game = json.load(f)["GameData"]
boxes = [f for f in game["foodsLoad"] if f["prefabName"] == "Caixa_Municao"]
if boxes:
    sys.exit("%s: the ammunition box is still in the save" % when)
if not game["playerData"]["hasWeapon"]:
    sys.exit("%s: the farmer has no rifle in the save" % when)
print("%s: reserve %d, the box used up" % (when, prefs["AmmoReserve"]))
PY
}
check "after the replay"
reopen a
check "after a reload"
exit 0
