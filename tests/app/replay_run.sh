#!/usr/bin/env bash
# A session recorded on the default map, replayed twice into fresh data folders: both replays write the very
# save the recording wrote, byte for byte.
set -u
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
save() { echo "$dir/$1/Duver Odov/GameData.qxv"; }

"$exe" --headless --frames 200 --map "Duver Odov" --data-dir "$dir/rec" --record "$dir/session.jsonl" \
    --log "$dir/rec.txt" >"$dir/out.txt" 2>&1 || fail "recording: exit code $?" "$dir/out.txt"
head -n 1 "$dir/session.jsonl" | grep -q '"session"' || fail "the recording has no session line" "$dir/session.jsonl"
for run in a b; do
    "$exe" --headless --data-dir "$dir/$run" --replay "$dir/session.jsonl" --log "$dir/$run.txt" \
        >"$dir/out-$run.txt" 2>&1 || fail "replay $run: exit code $?" "$dir/out-$run.txt"
    grep -q "Loading scene 'Duver Odov'" "$dir/$run.txt" || fail "replay $run did not open the recorded map" "$dir/$run.txt"
    cmp "$(save rec)" "$(save $run)" || fail "replay $run wrote another save than the recording"
done
"$exe" --headless --map Menu --replay "$dir/session.jsonl" >"$dir/out-c.txt" 2>&1 &&
    fail "a replay on another map than its own was accepted" "$dir/out-c.txt"
exit 0
