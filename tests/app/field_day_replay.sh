#!/usr/bin/env bash
# A field day on the default map, replayed from recorded input: the four-wheel-drive tractor backs onto the
# towed plough and ploughs a band across the harvested corn field, the two-wheel-drive tractor sprays the
# weedy young soy with the boom sprayer, the farmer sprays its west side with the knapsack sprayer, and the
# game quits (saving). The map is then opened again from that save and quit once more: the ploughed ground,
# the ploughed-in stubble and the cleared weeds are still there.
set -u
exe="$1"
replay="$2"
. "$(dirname "$0")/replay_common.sh"

replay_into data
check() {
    python3 - "$dir/data/Duver Odov" "$1" <<'PY' || exit 1
import base64, json, math, os, struct, sys

folder, when = sys.argv[1], sys.argv[2]
raw = open(folder + "/indexMap_saved.bytes", "rb").read()
for channels in (4, 3):
    side = int(round(math.sqrt(len(raw) / channels)))
    if side * side * channels == len(raw):
        break
else:
    sys.exit("%s: the index map file has %d bytes" % (when, len(raw)))

def ground(x, z):
    # The map runs opposite to both world axes over the 1000 m terrain.
    u, v = 0.5 - x / 1000.0, 0.5 - z / 1000.0
    col, row = min(int(u * side), side - 1), min(int(v * side), side - 1)
    return tuple(raw[(row * side + col) * channels:(row * side + col) * channels + 3])

PLOW, HARVESTED = (0, 255, 255), (128, 0, 255)
ploughed = sum(ground(x, 58.0) == PLOW for x in range(50, 82))
if ploughed < 25:
    sys.exit("%s: only %d of 32 metres of the plough's band are ploughed ground" % (when, ploughed))
if ground(65.0, 51.0) != HARVESTED:
    sys.exit("%s: the field off the band is %s, not harvested ground" % (when, ground(65.0, 51.0)))

with open(folder + "/MapData/Cultures.json") as f:
    crops = json.load(f)["Cultures"]
n = crops["count"]
pos = base64.b64decode(crops["pos"])
stage = base64.b64decode(crops["curStage"])
weed = base64.b64decode(crops["haveWeed"])
stubble_band = stubble_off = weeds_boom = weeds_hand = weeds_far = 0
for i in range(n):
    x, _, z = struct.unpack_from("<3f", pos, 12 * i)
    s = struct.unpack_from("<i", stage, 4 * i)[0]
    if s == 16 and 50 <= x <= 80:
        if abs(z - 58.0) <= 1.0:
            stubble_band += 1
        elif abs(z - 64.0) <= 1.0:
            stubble_off += 1
    if weed[i] and 85 <= z <= 100:
        if 21 <= x <= 27:
            weeds_boom += 1
        elif -2 <= x <= 0:
            weeds_hand += 1
        elif 4 <= x <= 10:
            weeds_far += 1
if stubble_off < 50 or stubble_band * 2 > stubble_off:
    sys.exit("%s: %d stubble plants on the plough's band, %d on a band beside it" % (when, stubble_band, stubble_off))
if weeds_boom != 0:
    sys.exit("%s: %d weeds left under the boom sprayer's path" % (when, weeds_boom))
if weeds_far < 50 or weeds_hand * 4 > weeds_far:
    sys.exit("%s: %d weeds on the hand-sprayed strip, %d out of reach" % (when, weeds_hand, weeds_far))
print("%s: %d m ploughed, stubble %d on the band / %d beside it, weeds %d / %d / %d"
      % (when, ploughed, stubble_band, stubble_off, weeds_boom, weeds_hand, weeds_far))
PY
}
check "after the replay"
reopen data
check "after a reload"
exit 0
