#!/usr/bin/env bash
# A morning's delivery and feeding on the default map, replayed from recorded input: at 07:00 the farmer takes
# the vegetable delivery on the phone, carries the crate into the pickup, drives it to the cooperative and
# walks into its marker (paid by Pix); then he buys a sack of cattle feed at the food shop and tips it into the
# cows' trough, and saves. The map is then opened again from that save and quit once more: the herd, the
# money and the feed bill are still there.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
check() {
    python3 - "$dir/data/Duver Odov" "$1" <<'PY' || exit 1
import json, sys

folder, when = sys.argv[1], sys.argv[2]
with open(folder + "/GameData.qxv") as f:
    game = json.load(f)["GameData"]
w = game["playerData"]["wallet"]
if not w["currency"] > 50000:
    sys.exit("%s: balance %s, the delivery's reward is missing" % (when, w["currency"]))
feed = [d for d in w["debts"] if d["debtorName"] == "Casa Agropecuária"]
if len(feed) != 1 or feed[0]["debtAmount"] != 180:
    sys.exit("%s: the feed sack's bill is %s" % (when, w["debts"]))
with open(folder + "/Animals/AnimalGroups.json") as f:
    groups = json.load(f)["Duver Odov_AnimalGroups"]
cows = [g for g in groups if g["animalType"] == "Vacas"]
if len(groups) != 1 or len(cows) != 1:
    sys.exit("%s: the herd is %s" % (when, groups))
if cows[0]["quantity"] != 5 or not 90.0 <= cows[0]["foodAmount"] <= 100.0:
    sys.exit("%s: the cows are %s, not five with a full trough" % (when, cows[0]))
print("%s: balance %s, cows' trough at %s" % (when, w["currency"], cows[0]["foodAmount"]))
PY
}
check "after the replay"
reopen data
check "after a reload"
exit 0
