# Sourced by the replay scripts once `exe` (the game) and `replay` (the recorded session) are set: a scratch
# folder removed on exit, a failure helper, one replay run and the byte-for-byte save check of two runs.
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# fail MESSAGE [FILE]: prints the message (and the file, a log), then fails the test.
fail() { echo "$1"; [ -n "${2:-}" ] && cat "$2"; exit 1; }
# replay_into RUN: replays the session into the data folder $dir/RUN, its log in $dir/RUN.txt.
replay_into() {
    "$exe" --headless --replay "$replay" --data-dir "$dir/$1" --log "$dir/$1.txt" >"$dir/out_$1.txt" 2>&1 ||
        fail "run $1: exit code $?" "$dir/out_$1.txt"
}
# same_saves: the runs a and b wrote the same game state, byte for byte.
same_saves() {
    cmp -s "$dir/a/Duver Odov/GameData.qxv" "$dir/b/Duver Odov/GameData.qxv" ||
        fail "the two runs wrote different saves"
}
# reopen RUN: opens the map again from the save in $dir/RUN for 120 frames and quits (saving once more).
reopen() {
    "$exe" --headless --frames 120 --map "Duver Odov" --data-dir "$dir/$1" --log "$dir/reload.txt" \
        >"$dir/out_reload.txt" 2>&1 || fail "reload: exit code $?" "$dir/out_reload.txt"
    grep -q "Loading scene 'Duver Odov'" "$dir/reload.txt" || fail "the reload did not open the map" "$dir/reload.txt"
}
