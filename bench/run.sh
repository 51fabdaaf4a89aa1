#!/usr/bin/env bash
# Runs every benchmark of the project and prints the figures with their targets.
# Extra arguments go to Google Benchmark (e.g. --benchmark_filter=cli).
set -uo pipefail
build=${1:-build}
shift || true
falhas=0
"$build/bench/bench_lumivara" "$build/src/cli/lumivara-compilar" "$@" || falhas=1
if [ -x "$build/bench/bench_bancada" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/bench_bancada" "$build/src/cli/lumivara-compilar" \
    "$build/bench/bench_inicio" "$build/bench/bench_janela" "$@" || falhas=1
fi
# The step run: a step in the workbench, and Executar devagar against a plain run.
if [ -x "$build/bench/bench_passo" ]; then
  "$build/bench/bench_passo" "$(dirname "$0")/../exemplos" || falhas=1
fi
# The grader: a class on every core, and one run against a bare DOSBox.
if [ -x "$build/bench/bench_corrigir" ]; then
  "$build/bench/bench_corrigir" "$build/src/corrigir/lumivara-corrigir" || falhas=1
fi
# The web edition: its translator under Node, and the page in Chromium.
if [ -f "$build/web/lumivara-nucleo.js" ]; then
  node --no-experimental-fetch "$(dirname "$0")/web/web.mjs" "$build/web" \
    "$build/src/cli/lumivara-compilar" || falhas=1
fi
exit $falhas
