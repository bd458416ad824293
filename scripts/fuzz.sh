#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every libFuzzer harness of a fuzz build (see `make fuzz`) for a while each, one after
# another. The corpus grows in <build>/corpus/<target>/ (kept between runs); a crash, a
# sanitizer report, a hang or a broken invariant is saved in <build>/findings/<target>/ and
# makes the script fail.   Usage: scripts/fuzz.sh [build-dir] [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-300}

seeds_for() {
  case "$1" in
    table_reader) echo resources/MapData/*.txt ;;
    level_loader) echo resources/MapData/config_level_data_*.txt ;;
    rule_tables) echo resources/MapData/config_aim_data.txt resources/MapData/config_star_evaluate_data.txt \
                      resources/MapData/pre_five_bubble_data.txt resources/MapData/ScoreRulesData.txt ;;
    plain_prefs|secure_prefs) echo fuzz/seeds/PlayerPrefs.txt ;;
    input_script) echo fuzz/seeds/script.txt ;;
  esac
}

status=0
for harness in "$build"/fuzz/fuzz_*; do
  [ -x "$harness" ] || continue
  name=$(basename "$harness")
  name=${name#fuzz_}
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  for seed in $(seeds_for "$name"); do cp -n "$seed" "$corpus/seed-$(basename "$seed")"; done
  echo "== $name: ${seconds} s"
  if ! "$harness" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -dict=fuzz/formats.dict -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" \
       > "$build/fuzz-$name.log" 2>&1; then
    echo "   FOUND something: see $build/fuzz-$name.log and $findings/"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^Done [0-9]+ runs" "$build/fuzz-$name.log" | sed 's/^/   /' || true
done
exit $status
