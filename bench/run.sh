#!/usr/bin/env bash
# Runs every benchmark of the project and prints the figures with their targets.
set -euo pipefail
build=${1:-build}
"$build/bench/bench_lumivara" "$build/src/cli/lumivara-compilar"
