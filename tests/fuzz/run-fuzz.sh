#!/usr/bin/env bash
# Runs each libFuzzer target on its committed corpus and dictionary for SECONDS (docs/reliability.md).
#   tests/fuzz/run-fuzz.sh BUILD_DIR SECONDS [TARGET...]
# New inputs go to BUILD_DIR/fuzz-corpus/NAME (the committed corpus is only read); a crash,
# leak or sanitizer report is saved as BUILD_DIR/fuzz-findings/NAME/crash-* and fails the run.
# Prints each target's executions, seconds and executions per second.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_loader play_script preference_store)

# target -> corpus folder and dictionary under tests/fuzz
declare -A corpus=([scene_loader]=scene [play_script]=script [preference_store]=prefs)

status=0
for name in "${targets[@]}"; do
  kind="${corpus[$name]:?unknown fuzz target $name}"
  work="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  mkdir -p "$work" "$findings"
  log="$build/fuzz-$name.log"
  echo "== fuzz $name for ${seconds}s"
  # One process; a finding stops it. rss_limit_mb bounds a run that grows without crashing.
  # The entropic schedule costs more than these targets' own work (each input runs much of the
  # game): without it they run two to three times as many inputs for the same coverage.
  if ! (cd "$findings" && "$build/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 -entropic=0 \
          -timeout=10 -dict="$here/$kind.dict" "$work" "$here/corpus/$kind") >"$log" 2>&1; then
    status=1
    tail -n 60 "$log"
    echo "fuzz $name: a finding, saved in $findings" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  echo "fuzz $name: ${runs:-?} executions in ${seconds}s, ${rate:-?} per second, ${edges:-?} edges, corpus $(ls "$work" | wc -l) new inputs"
done
exit $status
