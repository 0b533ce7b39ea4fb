#!/bin/sh
# The CPU of a frame on a still screen, this build against an older commit's, in one run:
#   bench/desktop/still-paired.sh [COMMIT] [ROUNDS]
# The older commit's sources go to build-before/src, built in build-before/build with this
# checkout's bench/desktop/DesktopBench.cpp, so that both builds run the same measurement on
# their own content. The two run in turn ROUNDS times (default 3); each row gives the medians and
# their ratio. SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise; JOBS (default 4)
# compile jobs; CMAKE_ARGS as for make.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$root" rev-parse "${1:-41b94c5}")
rounds=${2:-3}
jobs=${JOBS:-4}
before=$root/build-before
after=$root/build
targets="vorn_desktop_bench vorn_scenes vorn_pictures vorn_sounds"

if [ "$(cat "$before/commit" 2>/dev/null)" != "$commit" ]; then
    rm -rf "$before/src"
    mkdir -p "$before/src"
    git -C "$root" archive "$commit" | tar -x -C "$before/src"
    echo "$commit" > "$before/commit"
fi
cp "$root/bench/desktop/DesktopBench.cpp" "$before/src/bench/desktop/DesktopBench.cpp"
# shellcheck disable=SC2086
cmake -S "$before/src" -B "$before/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} > /dev/null
# shellcheck disable=SC2086
cmake --build "$before/build" -j "$jobs" --target $targets > /dev/null
# shellcheck disable=SC2086
cmake --build "$after" -j "$jobs" --target $targets > /dev/null

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
i=1
while [ "$i" -le "$rounds" ]; do
    for side in before after; do
        if [ "$side" = before ]; then bin=$before/build/vorn_desktop_bench; else bin=$after/vorn_desktop_bench; fi
        "$bin" --still --benchmark_format=json --benchmark_out="$out/$side-$i.json" > /dev/null 2> "$out/$side-$i.log" ||
            { cat "$out/$side-$i.log" >&2; exit 1; }
    done
    i=$((i + 1))
done

python3 - "$out" "$commit" <<'PY'
import glob, json, statistics, sys
out, commit = sys.argv[1], sys.argv[2]
def medians(side):
    runs = {}
    for f in sorted(glob.glob(f"{out}/{side}-*.json")):
        for b in json.load(open(f))["benchmarks"]:
            if b.get("error_occurred"):
                sys.exit(f"{side}: {b['name']}: {b.get('error_message')}")
            runs.setdefault(b["name"], []).append((b["cpu_time"], b.get("label", "")))
    return {k: (statistics.median(t for t, _ in v), v[0][1], len(v)) for k, v in runs.items()}
was, now = medians("before"), medians("after")
print(f"CPU per frame (whole process), median of {min(v[2] for v in now.values())} runs; before = {commit[:7]}")
print(f"{'benchmark':32} {'renderer':10} {'before ms':>10} {'after ms':>10} {'ratio':>7}")
for name, (t, label, _) in now.items():
    b = was[name][0]
    print(f"{name:32} {label:10} {b:10.3f} {t:10.4f} {b / t:7.1f}")
PY
