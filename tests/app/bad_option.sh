#!/usr/bin/env bash
set -u
out="$("$1" --no-such-option 2>&1)"
rc=$?
[ $rc -eq 2 ] || { echo "exit code $rc, expected 2"; exit 1; }
echo "$out" | grep -q "usage: lavoura" || { echo "no usage text: $out"; exit 1; }
"$1" --frames notanumber >/dev/null 2>&1; [ $? -eq 2 ] || { echo "bad --frames accepted"; exit 1; }
for seed in -1 4294967296 12x ""; do
    "$1" --headless --frames 1 --data-dir "$(mktemp -d)" --seed "$seed" >/dev/null 2>&1; [ $? -eq 2 ] || { echo "bad --seed '$seed' accepted"; exit 1; }
done
exit 0
