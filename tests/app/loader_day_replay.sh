#!/usr/bin/env bash
# A loader day on the default map, replayed from recorded input: the front-loader tractor scoops the first
# pile of the silage bunker, pours part of it into the forage trailer south of the bunker, fills up again from
# the last pile and pours the bucket out as a new pile on the bunker floor; the game quits (saving). The map
# is then opened again from that save and quit once more: the piles and the trailer's silage are still there.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
check() {
    python3 - "$dir/data/Duver Odov/GameData.qxv" "$1" <<'PY' || exit 1
import json, sys

path, when = sys.argv[1], sys.argv[2]
game = json.load(open(path))["GameData"]
piles = {tuple(round(v, 3) for v in e["key"]): e["value"] for e in game["silageMaps"]}
first, second, third, last = ((12.0, 0.04, z) for z in (54.0, 58.0, 62.0, 66.0))
if first in piles:
    sys.exit("%s: the scooped pile is still saved (%s kg)" % (when, piles[first]["amount"]))
for key in (second, third):
    if key not in piles or abs(piles[key]["amount"] - 100.0) > 1e-3:
        sys.exit("%s: the untouched pile at z %s is %s" % (when, key[2], piles.get(key)))
if last not in piles or not 0.0 < piles[last]["amount"] < 100.0:
    sys.exit("%s: the last pile is %s, not lowered" % (when, piles.get(last)))
fresh = [(k, p) for k, p in piles.items() if k[2] < 52.0]
if len(fresh) != 1 or abs(fresh[0][1]["amount"] - 100.0) > 1e-3 or fresh[0][1]["silageName"] != "Silage_Milho":
    sys.exit("%s: the new pile at the bunker's mouth is %s" % (when, fresh))
# The forage trailer south of the bunker (its eye at 14.8, 38); another stands by the corn field.
trailers = [t for t in game["traillersLoad"] if t["prefabName"] == "Carreta_Forragem"
            and abs(t["position"][0] - 14.8) < 2 and abs(t["position"][2] - 38) < 2]
if len(trailers) != 1:
    sys.exit("%s: %d forage trailers saved by the bunker" % (when, len(trailers)))
load = trailers[0]["seedType"]
kg = load["seedStock"]
if load["seedName"] != "Silage_Milho" or kg <= 0 or kg != int(kg):
    sys.exit("%s: the forage trailer holds %s" % (when, load))
total = kg + sum(p["amount"] for p in piles.values())
if abs(total - 400.0) > 0.01:
    sys.exit("%s: %.3f kg of silage in piles and trailer, not the 400 the bunker had" % (when, total))
print("%s: %d kg in the trailer, the last pile at %.1f kg, a new pile of %.0f kg at (%.1f, %.1f)"
      % (when, kg, piles[last]["amount"], fresh[0][1]["amount"], fresh[0][0][0], fresh[0][0][2]))
PY
}
check "after the replay"
reopen data
check "after a reload"
exit 0
