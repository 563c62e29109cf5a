#!/usr/bin/env bash
# Evaluates the FL-200 example run and files it into the user's inspection
# history, as a monitor does at the end of every run; then lists the history
# and says where every file went. Each call files one more run; the folder
# keeps the newest 20, a monitor's default.
#   demo-history.sh ZELMON [EVALUATED-SHOW]   (evaluates the example when no show is given)
set -euo pipefail
ZELMON=${1:?path to zelmon}
EXAMPLES=$(cd "$(dirname "$0")" && pwd)
SHOW="$EXAMPLES/cmm/Programs/FL200/FL200.SLD"
SCENARIO="$EXAMPLES/scenarios/FL200.jsonl"

HISTORY_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/zelmonitor/history"
mkdir -p "$HISTORY_DIR"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

RUN=${2:-}
if [ -z "$RUN" ]; then
  RUN="$WORK/FL200-run.sld"
  echo "== Evaluating the run: $SCENARIO"
  "$ZELMON" evaluate "$SHOW" "$SCENARIO" -o "$RUN" --binary | tail -n 1
fi

echo
echo "== Filing the run into $HISTORY_DIR"
"$ZELMON" history file "$HISTORY_DIR" "$RUN"

echo
echo "== The history, newest first (ID, time, tolerance, status, show, snapshot)"
"$ZELMON" history list "$HISTORY_DIR"

newest=$("$ZELMON" history list "$HISTORY_DIR" | head -n 1 | cut -f 6)
echo
echo "== Where the files went"
echo "  slide show read:   $SHOW (unchanged)"
echo "  run's snapshot:    $newest (binary slide show with this run's results)"
echo "  history file:      $HISTORY_DIR/History.log (one Log block per run, newest first)"
echo "  snapshots kept:    $(find "$HISTORY_DIR" -maxdepth 1 -name 'Hst*.Log' | wc -l) in $HISTORY_DIR"
echo "  look at a run:     $ZELMON show check $newest"
