#!/usr/bin/env bash
# The demo: plays the FL-200 flange inspection as the monitor would. It checks
# the slide show, evaluates the example scenario, renders every slide as the
# monitor's slide area shows it, files the run into the inspection history,
# then plays three runs through the monitor and its status window (live on a
# display, else as snapshots with a page that shows them in order) and says
# where every file went. Each demo files more records.
#   demo.sh ZELMON
set -euo pipefail
ZELMON=${1:?path to zelmon}
EXAMPLES=$(cd "$(dirname "$0")" && pwd)
SHOW="$EXAMPLES/cmm/Programs/FL200/FL200.SLD"
SCENARIO="$EXAMPLES/scenarios/FL200.jsonl"
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/zelmonitor"

# The demo keeps settings of its own, so that mapping drive C: to the example
# folder never touches the settings of a real installation.
export ZELMON_REGISTRY="$DATA/demo/registry.db"
mkdir -p "$DATA/demo"
"$ZELMON" reg set 'Platform\Drives' C "$EXAMPLES/cmm"

echo "== The slide show: $SHOW"
"$ZELMON" show check "$SHOW"

RUN="$DATA/demo/FL200-run.sld"
echo
echo "== The inspection, one line per reported feature: $SCENARIO"
"$ZELMON" evaluate "$SHOW" "$SCENARIO" -o "$RUN" --binary

SLIDES="$DATA/demo/slides"
rm -rf "$SLIDES"
echo
echo "== Rendering every slide with the run's results into $SLIDES"
"$ZELMON" show render "$RUN" --all -o "$SLIDES"
ls -1 "$SLIDES" | sed 's/^/  /'

echo
bash "$EXAMPLES/demo-history.sh" "$ZELMON" "$RUN"

# The monitor itself, driven by the project's own host as a CMM host drives
# it: three flange runs filed into the same history, then the operator's tour
# through a past run and the average of the three.
MONITOR_SHOTS="$DATA/demo/monitor"
TOUR="$DATA/demo/FL200-tour.jsonl"
rm -rf "$MONITOR_SHOTS"
"$ZELMON" reg set ZelStation HistoryDirectory "$DATA/history"
"$ZELMON" reg set ZelStation SampleSize 3
"$ZELMON" reg set 'Monitors\ZELMonitor' Name 'FL-200 demo'
"$ZELMON" reg set 'Monitors\ZELStatus' Name '@30091'  # the status window's own caption
"$ZELMON" reg set 'Users\Operator\Layout\ZELMonitor' Position '0|0|12000|7200'
"$ZELMON" reg set 'Users\Operator\Layout\ZELStatusMonitor' Position '12150|0'
# The tour without its print: a demo station has no printer to spare.
grep -v '"cmdPrint"' "$EXAMPLES/scenarios/FL200-history-average.jsonl" > "$TOUR"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo
  echo "== The monitor and its status window on your screen: three runs, a past run, the average."
  echo "   Click around when it is done; close both windows, the monitor and the status window, to end."
  "$ZELMON" run "$TOUR" --status 'Monitors\ZELStatus' --display --pace 250 --keep-open > "$DATA/demo/monitor.jsonl"
  echo "  every call the monitor made on the host: $DATA/demo/monitor.jsonl"
else
  echo
  echo "== The monitor offscreen (no display): three runs, a past run, the average"
  "$ZELMON" run "$TOUR" --status 'Monitors\ZELStatus' --snapshots "$MONITOR_SHOTS" > "$DATA/demo/monitor.jsonl"
  PAGE="$MONITOR_SHOTS/index.html"
  {
    echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>ZELMonitor demo</title>'
    echo '<style>body{font-family:sans-serif} figure{display:inline-block;margin:8px;vertical-align:top}</style></head><body>'
    echo '<h1>The FL-200 flange on the monitor</h1><p>The windows after each line of the scenario.</p>'
    n=0
    while IFS= read -r line; do
      n=$((n + 1))
      shots=$(cd "$MONITOR_SHOTS" && ls "$(printf '%04d' "$n")"-*.png 2>/dev/null || true)
      [ -n "$shots" ] || continue
      text=$(printf '%s' "$line" | sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g')
      echo "<h3>Line $n</h3><p><code>$text</code></p>"
      for shot in $shots; do echo "<figure><img src=\"$shot\"><figcaption>$shot</figcaption></figure>"; done
    done < "$TOUR"
    echo '</body></html>'
  } > "$PAGE"
  echo "  every call the monitor made on the host: $DATA/demo/monitor.jsonl"
  echo "  the windows after each line:             $PAGE"
  echo "  to watch it live on a display:  ZELMON_REGISTRY=$ZELMON_REGISTRY $ZELMON run $TOUR --status 'Monitors\\ZELStatus' --display --pace 250 --keep-open"
  echo "                                  (close both windows, the monitor and the status window, to end)"
fi
echo
echo "  evaluated run:     $RUN"
echo "  slide images:      $SLIDES"
echo "  history folder:    $DATA/history"
echo "  demo settings:     $ZELMON_REGISTRY (drive C: mapped to $EXAMPLES/cmm)"
