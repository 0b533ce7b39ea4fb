#!/usr/bin/env bash
# The desktop window end to end under Xvfb: starts `vorn` on a content folder, waits for the
# title, clicks New game, and checks the window's screenshots (F12) show the title, then the room.
# Skipped (exit 77) when Xvfb or xdotool is missing.
#   desktop-smoke.sh VORN PNG_PROBE CONTENT_DIR OUT_DIR [NAME [TITLE BACKGROUND ROOM]]
# TITLE, BACKGROUND and ROOM are "X Y RRGGBB": a canvas point (1080 x 1920 units) and the colour
# it has on the title's New game button (at canvas 540, 860), on its background, and in the
# room once the fade has cleared; the defaults are the fixture content's
# (tests/fixtures/content/scenes/vorntitle.json). The screenshots are left in OUT_DIR as
# NAME-title.png and NAME-room.png (NAME: desktop-smoke).
set -uo pipefail
vorn=$1 probe=$2 content=$3 out=$4 name=${5:-desktop-smoke}
titlePoint=${6:-320 800 3060a0} backgroundPoint=${7:-40 40 203040} roomPoint=${8:-540 1300 304050}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps installs it)"; exit 77; }
done

work=$(mktemp -d /tmp/vorn-smoke-XXXXXX)
game="" xvfb=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- vorn's output"; tail -n 40 "$work/vorn.out" 2>/dev/null
  exit 1
}

# The server picks a free display and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$work/display")"

SDL_AUDIODRIVER=dummy "$vorn" --content "$content" --data-dir "$work/data" --verbose >"$work/vorn.out" 2>&1 &
game=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^vorn$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "the window did not open"
xdotool windowfocus "$wid"

# Where a canvas point (1080 x 1920 units) lies in the window: the canvas is letterboxed into it.
eval "$(xdotool getwindowgeometry --shell "$wid")"
if [ $((WIDTH * 1920)) -ge $((HEIGHT * 1080)) ]; then
  vh=$HEIGHT vw=$(((HEIGHT * 1080 + 960) / 1920))
else
  vw=$WIDTH vh=$(((WIDTH * 1920 + 540) / 1080))
fi
vx=$(((WIDTH - vw) / 2)) vy=$(((HEIGHT - vh) / 2))
canvas() { echo "$((vx + $1 * vw / 1080)) $((vy + $2 * vh / 1920))"; }

# Presses F12 and prints the path of the new screenshot.
shot() {
  local before after
  before=$(ls "$work/data"/screenshot-*.png 2>/dev/null | wc -l)
  xdotool key F12
  for _ in $(seq 50); do
    after=$(ls "$work/data"/screenshot-*.png 2>/dev/null | wc -l)
    [ "$after" -gt "$before" ] && { ls -t "$work/data"/screenshot-*.png | head -n 1; return 0; }
    sleep 0.1
  done
  return 1
}

# Takes screenshots until the canvas point has the colour (RRGGBB), for at most $4 seconds; prints the shot.
await() {
  local x y file deadline=$((SECONDS + $4))
  read -r x y <<<"$(canvas "$1" "$2")"
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$game" 2>/dev/null || return 1
    file=$(shot) && "$probe" "$file" "$x" "$y" "$3" >/dev/null && { echo "$file"; return 0; }
    sleep 0.3
  done
  return 1
}

# Not blank: more than one colour.
notBlank() { local w h n; read -r w h n _ <<<"$("$probe" "$1")"; [ "$n" -gt 1 ]; }

# The title: its background and the New game button, near its corner, off its label.
read -r tx ty tc <<<"$titlePoint"
read -r bx by bc <<<"$backgroundPoint"
read -r rx ry rc <<<"$roomPoint"
title=$(await "$tx" "$ty" "$tc" 30) || fail "the title did not show its New game button"
"$probe" "$title" "$bx" "$by" "$bc" >/dev/null || fail "the title's background is wrong: $("$probe" "$title" "$bx" "$by")"
notBlank "$title" || fail "the title's screenshot is blank"
cp "$title" "$out/$name-title.png"

read -r x y <<<"$(canvas 540 860)"
xdotool mousemove --window "$wid" "$x" "$y" click 1
# The room once the fade has cleared.
room=$(await "$rx" "$ry" "$rc" 15) || fail "New game did not lead into the room"
notBlank "$room" || fail "the room's screenshot is blank"
cp "$room" "$out/$name-room.png"

# Closing the window (SDL turns the signal into a quit) shuts the game down cleanly.
kill -TERM "$game"
wait "$game"
rc=$?
game=""
[ $rc -eq 0 ] || fail "vorn exited with $rc on closing"
echo "ok: title and room shown, screenshots in $out"
