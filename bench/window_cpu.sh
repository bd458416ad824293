#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CPU per frame and peak memory of the game in a real window, under a virtual X server.
#
#   bench/window_cpu.sh [--binary PATH] [--sizes "540x960 1080x1920"] [--renderers "auto software accelerated"]
#                       [--seconds N] [--modes "play idle home map endless"]
#                       [--peer "COMMAND"] [--peer-fps N] [--peer-size WxH]
#
# For each window size, renderer and mode it starts the game under `xvfb-run -a` (the server
# started with -noreset, so that the game's window is the only client it keeps) with a fresh
# data directory, warms the art and sound caches with a run of the same script first (a
# player's later starts; the first start rasterises the art once), then samples the process's /proc/PID/stat (user + system time of all its
# threads) and /proc/PID/status (VmHWM: peak resident memory) while it runs. "play" follows a
# script of shots on level 1; "idle" leaves level 1 up with nobody playing; "home" and "map" leave
# the home screen and the level map up; "endless" plays endless mode. The frames counted are the
# 60 Hz ticks the game stepped after its first frame (read from the run report), so CPU/frame is
# comparable with any program's per-frame figure at the same rate.
#
# With --peer (or the environment variable TOVELIN_BENCH_PEER), another program is measured the
# same way, once, in its own window (--peer-size, default 640x480, is only reported), taking
# --peer-fps (default 60) frames a second, and every line of the game gets its ratios to it.
#
# Prints one line per run:
#   size renderer mode frames cpu_ms_per_frame cores peak_rss_mb [ratio_cpu ratio_cores]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
binary="$here/../build/tovelin"
sizes="540x960 1080x1920"
renderers="software accelerated"
modes="play idle"
seconds=20
peer="${TOVELIN_BENCH_PEER:-}"
peer_fps=60
peer_size="640x480"

while [[ $# -gt 0 ]]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --renderers) renderers="$2"; shift 2 ;;
    --modes) modes="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --peer) peer="$2"; shift 2 ;;
    --peer-fps) peer_fps="$2"; shift 2 ;;
    --peer-size) peer_size="$2"; shift 2 ;;
    -h|--help) sed -n '2,27p' "$0"; exit 0 ;;
    *) echo "window_cpu.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

command -v xvfb-run >/dev/null || { echo "window_cpu.sh: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }
[[ -x "$binary" ]] || { echo "window_cpu.sh: no game binary at $binary (build first)" >&2; exit 2; }
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
clk_tck="$(getconf CLK_TCK)"

# A level played shot after shot: each `fire` waits until a bubble is ready and play is live.
{
  angle=60
  for _ in $(seq 1 40); do
    echo "1 fire $angle"
    angle=$(( angle >= 120 ? 60 : angle + 9 ))
  done
} > "$work/play.txt"
: > "$work/idle.txt"

# Older builds choose the renderer only through SDL's own hints.
supports_renderer_option() { "$binary" --help 2>/dev/null | grep -q -- '--renderer'; }

# Samples process $1 until it exits: sets t0 c0 (two seconds after its start: window, first
# screen, sound start), t1 c1 (its last sample) and hwm (peak resident kB).
# Times are seconds since boot (/proc/uptime), the clock /proc/PID/stat counts its start in.
sample() {
  local pid="$1" now cpu stat h
  t0="" c0="" t1="" c1="" hwm=0 started=""
  while [[ -r "/proc/$pid/stat" ]]; do
    stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || break
    now="$(awk '{print $1}' /proc/uptime)"
    # Fields after the command name (which may hold spaces): utime, stime, starttime.
    read -r -a f <<< "${stat##*) }"
    cpu=$(( f[11] + f[12] ))
    [[ -z "$started" ]] && started="$(awk -v st="${f[19]}" -v hz="$clk_tck" 'BEGIN {print st / hz}')"
    h="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
    [[ -n "$h" && "$h" -gt "$hwm" ]] && hwm="$h"
    if [[ -z "$t0" ]]; then
      if awk -v n="$now" -v s="$started" 'BEGIN {exit !(n - s >= 2.0)}'; then t0="$now"; c0="$cpu"; fi
    else
      t1="$now"; c1="$cpu"
    fi
    sleep 0.1
  done
}

# The peer, once: its CPU per frame at --peer-fps and its cores, or nothing.
peer_ms="" peer_cores=""
measure_peer() {
  local pidfile="$work/peer.pid"
  rm -f "$pidfile"
  # shellcheck disable=SC2086  # the command is words, as typed
  timeout -s INT "$(( seconds + 2 ))" xvfb-run -a -s "-screen 0 1200x2000x24 -noreset" \
    sh -c 'echo $$ > "$0"; exec "$@"' "$pidfile" $peer >/dev/null 2>&1 &
  local runner=$!
  while [[ ! -s "$pidfile" ]]; do sleep 0.05; done
  sample "$(cat "$pidfile")"
  wait "$runner" || true
  if [[ -z "$t1" ]]; then
    echo "peer failed: $peer"
    return
  fi
  read -r peer_ms peer_cores < <(awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v hz="$clk_tck" -v fps="$peer_fps" \
    'BEGIN { wall = t1 - t0; cpu = (c1 - c0) / hz; printf "%.4f %.4f\n", cpu * 1000 / (wall * fps), cpu / wall }')
  printf "%-9s %-11s %-7s %6d  %7.2f ms  %5.2f  %6.1f MB\n" "$peer_size" peer peer \
    "$(awk -v t0="$t0" -v t1="$t1" -v fps="$peer_fps" 'BEGIN { printf "%d", (t1 - t0) * fps }')" \
    "$peer_ms" "$peer_cores" "$(awk -v k="$hwm" 'BEGIN { print k / 1024 }')"
}

run_one() {  # size renderer mode
  local size="$1" renderer="$2" mode="$3"
  local data="$work/data-$size-$renderer-$mode"
  local frames=$(( seconds * 60 ))
  local -a screen script=play.txt
  case "$mode" in
    play) screen=(--level 1) ;;
    idle) screen=(--level 1); script=idle.txt ;;
    home) screen=(); script=idle.txt ;;
    map) screen=(--scene LevelSelect); script=idle.txt ;;
    endless) screen=(--endless) ;;
    *) echo "$size $renderer $mode: unknown mode"; return ;;
  esac
  local -a args=("${screen[@]}" --window "$size" --data-dir "$data" --input "$work/$script" --log-level warning)
  local -a env=()
  if supports_renderer_option; then
    args+=(--renderer "$renderer")
  elif [[ "$renderer" == software ]]; then
    env=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
  fi
  mkdir -p "$data"
  # Warm-up: fills the on-disk art and sound caches.
  env "${env[@]}" xvfb-run -a -s "-screen 0 1200x2000x24 -noreset" "$binary" "${args[@]}" --frames "$frames" >/dev/null 2>&1 || true

  local pidfile="$work/pid" report="$work/report.json"
  rm -f "$pidfile" "$report"
  env "${env[@]}" xvfb-run -a -s "-screen 0 1200x2000x24 -noreset" \
    sh -c 'echo $$ > "$0"; exec "$@"' "$pidfile" "$binary" "${args[@]}" --frames "$frames" --report "$report" \
    >/dev/null 2>&1 &
  local runner=$!
  while [[ ! -s "$pidfile" ]]; do sleep 0.05; done
  sample "$(cat "$pidfile")"
  wait "$runner" || true
  local total first
  total="$(grep -o '"frames": *[0-9]*' "$report" 2>/dev/null | grep -o '[0-9]*$' || true)"
  first="$(grep -o 'First frame after [0-9]* ms' "$data/tovelin.log" 2>/dev/null | tail -1 | grep -o '[0-9]\+' || true)"
  if [[ -z "$t1" || -z "$total" || -z "$first" ]]; then
    echo "$size $renderer $mode failed"
    return
  fi
  # The loop may fall behind 60 Hz: frames in the sampled stretch are the run's frames in
  # proportion to time (the last sample is within a tenth of a second of the exit).
  awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v hz="$clk_tck" -v hwm="$hwm" -v total="$total" \
      -v started="$started" -v first="$first" -v size="$size" -v r="$renderer" -v m="$mode" \
      -v pms="$peer_ms" -v pcores="$peer_cores" 'BEGIN {
    wall = t1 - t0; cpu = (c1 - c0) / hz;
    loop = t1 + 0.05 - (started + first / 1000);
    frames = total * wall / loop; if (frames > wall * 60) frames = wall * 60;
    printf "%-9s %-11s %-7s %6d  %7.2f ms  %5.2f  %6.1f MB",
           size, r, m, frames, cpu * 1000 / frames, cpu / wall, hwm / 1024;
    if (pms > 0 && pcores > 0) printf "  %5.2f  %5.2f", cpu * 1000 / frames / pms, cpu / wall / pcores;
    printf "\n" }'
}

echo "window    renderer    mode    frames  CPU/frame  cores  peak RSS${peer:+  ratio: CPU/frame  cores}"
[[ -n "$peer" ]] && measure_peer
for size in $sizes; do
  for renderer in $renderers; do
    for mode in $modes; do
      run_one "$size" "$renderer" "$mode"
    done
  done
done
