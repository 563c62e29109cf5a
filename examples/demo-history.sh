#!/usr/bin/env bash
# Files an evaluated run into the user's inspection history and lists it.
#   demo-history.sh ZELMON EVALUATED_SHOW
# EVALUATED_SHOW is a slide-show file (text or binary) holding the results of
# the run, as `zelmon evaluate` leaves it. Every call files one more run; the
# folder keeps the newest 20, as a monitor does by default.
set -euo pipefail
ZELMON=${1:?path to zelmon}
SHOW=${2:?evaluated slide-show file}

HISTORY_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/zelmonitor/history"
mkdir -p "$HISTORY_DIR"

echo "== Filing the run into $HISTORY_DIR"
"$ZELMON" history file "$HISTORY_DIR" "$SHOW"

echo
echo "== The history, newest first (ID, time, tolerance, status, show, snapshot)"
"$ZELMON" history list "$HISTORY_DIR"

echo
echo "== Where the files went"
echo "  evaluated show:    $SHOW"
echo "  history file:      $HISTORY_DIR/History.log"
newest=$("$ZELMON" history list "$HISTORY_DIR" | head -n 1 | cut -f 6)
echo "  snapshot of run:   $newest (binary slide show with this run's results)"
echo "  snapshots kept:    $(find "$HISTORY_DIR" -maxdepth 1 -name 'Hst*.Log' | wc -l) in $HISTORY_DIR"
