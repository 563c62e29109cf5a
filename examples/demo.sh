#!/usr/bin/env bash
# The demo: plays the FL-200 flange inspection as the monitor would. It checks
# the slide show, evaluates the example scenario, renders every slide as the
# monitor's slide area shows it, files the run into the inspection history and
# says where every file went. Each run files one more record.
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
# it: the same flange run, filed into the same history by the monitor.
MONITOR_SHOTS="$DATA/demo/monitor"
rm -rf "$MONITOR_SHOTS"
"$ZELMON" reg set ZelStation HistoryDirectory "$DATA/history"
"$ZELMON" reg set 'Monitors\ZELMonitor' Name 'FL-200 demo'
"$ZELMON" reg set 'Users\Operator\Layout\ZELMonitor' Position '0|0|12000|7200'
echo
echo "== The monitor playing the inspection: every call it makes on the host"
"$ZELMON" run "$EXAMPLES/scenarios/FL200-run.jsonl" --snapshots "$MONITOR_SHOTS" | sed 's/^/  /'
echo "  the monitor window after each line: $MONITOR_SHOTS"
echo "  to watch it live:  ZELMON_REGISTRY=$ZELMON_REGISTRY $ZELMON run $EXAMPLES/scenarios/FL200-run.jsonl --display --pace 300"
echo
echo "  evaluated run:     $RUN"
echo "  slide images:      $SLIDES"
echo "  demo settings:     $ZELMON_REGISTRY (drive C: mapped to $EXAMPLES/cmm)"
