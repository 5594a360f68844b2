#!/usr/bin/env bash
# A recorded session on the default map, replayed twice by the executable: the farmer rides the motorcycle
# 100 m through its gears, stops and gets off; drives the four-wheel-drive tractor from idle to the high
# range's third gear; switches the farmhouse radio on, skips a song and switches it off. The playlist comes
# from the local fixture server, set as the preference "Playlist_URL"; nothing reaches the internet.
# Both runs write the same save, byte for byte, and each downloads the playlist's two songs once.
set -u
exe="$1"
replay="$2"
fixture="$3"
. "$(dirname "$0")/replay_common.sh"

# The server prints its port on its first line and ends when its stdin closes.
coproc SERVER { exec python3 "$fixture"; }
trap 'exec {SERVER[1]}>&-; rm -rf "$dir"' EXIT
read -r -t 20 port <&"${SERVER[0]}" || fail "the fixture server did not start"
url="http://127.0.0.1:$port"

for run in a b; do
    mkdir -p "$dir/$run"
    printf '{"Playlist_URL": "%s/playlist/2"}\n' "$url" >"$dir/$run/prefs.json"
    replay_into "$run"
    [ "$(grep -c "Exit pressed" "$dir/$run.txt")" -eq 2 ] ||
        fail "run $run: he did not get off the motorcycle and the tractor" "$dir/$run.txt"
    grep -q "Playlist carregada com 2 músicas." "$dir/$run.txt" || fail "run $run: no playlist" "$dir/$run.txt"
    if grep -q "Erro ao" "$dir/$run.txt"; then fail "run $run: a radio error" "$dir/$run.txt"; fi
done

for song in 0 1; do
    hits="$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode())' \
        "$url/hits?path=/silence/2/song$song.mp3")"
    [ "$hits" = "2" ] || fail "song $song was fetched $hits times in two runs, not once in each"
done

same_saves
python3 - "$dir/a/Duver Odov/GameData.qxv" <<'PY' || exit 1
import json, math, sys

with open(sys.argv[1]) as f:
    game = json.load(f)["GameData"]
start = {"Moto": (-2.5, 6.0), "Trator_4x4": (8.0, -4.0)}
for prefab, least in (("Moto", 100.0), ("Trator_4x4", 15.0)):
    v = [v for v in game["vehiclesLoad"] if v["prefabName"] == prefab][0]
    x0, z0 = start[prefab]
    moved = math.hypot(v["position"][0] - x0, v["position"][2] - z0)
    if moved < least:
        sys.exit("the %s moved %.1f m, not %.0f m or more" % (prefab, moved, least))
x, _, z = game["playerData"]["position"]
if not (-8.5 < x < -1.5 and -2.0 < z < 4.0):
    sys.exit("the farmer is at %s, not in the farmhouse" % game["playerData"]["position"])
PY
exit 0
