#!/usr/bin/env bash
# The demo: what the project can show today, on the shipped examples.
set -euo pipefail
ZELMON=${1:?path to zelmon}
"$ZELMON" --help
