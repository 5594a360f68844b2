#!/usr/bin/env bash
# A visit to the dealer on the default map, replayed twice from recorded input: the farmer buys a second
# four-wheel-drive tractor on 12 instalments, drives it off its parking slot, moves the clock on two days
# from the phone and pays the first instalment there. Both runs write the same save, byte for byte.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

for run in a b; do
    replay_into "$run"
done

same_saves
python3 - "$dir/a/Duver Odov/GameData.qxv" <<'PY' || exit 1
import json, math, sys

with open(sys.argv[1]) as f:
    a = json.load(f)["GameData"]
w = a["playerData"]["wallet"]
if len(w["debts"]) != 11 or any(d["debtorName"] != "Concessionária" or d["debtAmount"] != 28432 for d in w["debts"]):
    sys.exit("not the 11 instalments of 28432 left: %s" % w["debts"])
if w["currency"] != 50000 - 28432:
    sys.exit("balance %s, not 50000 less the instalment paid" % w["currency"])
if a["weatherStats"]["currentDay"] != 2:
    sys.exit("day %s, not two days on" % a["weatherStats"]["currentDay"])
tractors = [v for v in a["vehiclesLoad"] if v["prefabName"] == "Trator_4x4"]
if len(tractors) != 2:
    sys.exit("%d four-wheel-drive tractors, not the one of the farm and the one bought" % len(tractors))
x, _, z = tractors[1]["position"]
if math.hypot(x + 60.0, z + 30.0) < 10.0:
    sys.exit("the bought tractor is at %s, still on its parking slot" % tractors[1]["position"])
PY
exit 0
