#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/), starts the private MariaDB "bench" on loopback,
# runs every benchmark with the fixed pauses scaled to 0, each on a fresh copy of the demo central
# database, and prints one table: rows, megabytes, time, throughput, the ratio to a reference row
# and the peak memory (VmHWM) of each measured phase.
#   bench/run.sh [Google Benchmark flags for the order-list benchmark, e.g. --benchmark_repetitions=5]
# Extra CMake arguments come from CMAKE_ARGS (e.g. -DCMAKE_CXX_COMPILER_LAUNCHER=ccache).
# The table is also written to build-bench/resultados.md. The benchmarks take about ten minutes, one
# of them the synchronisation benchmark waiting out the marks' safety margin; the fleet simulation's
# thousand seeds then take one to two hours (TARVIK_SIM_BENCH_SEEDS=0 leaves it out).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
build_dir="$repo/build-bench"

extra=()
if [ -n "${CMAKE_ARGS:-}" ]; then
  read -r -a extra <<<"$CMAKE_ARGS"
fi
cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_BUILD_BENCH=ON \
  -DTARVIK_BUILD_TESTS=OFF -DTARVIK_WERROR=ON "${extra[@]}" >/dev/null
cmake --build "$build_dir"

sql() { bash scripts/mariadb.sh client bench "$@"; }
bases=()
finish() {
  for db in "${bases[@]}"; do
    sql -e "DROP DATABASE IF EXISTS $db" || true
  done
  bash scripts/mariadb.sh stop bench || true
}
trap finish EXIT
trap 'exit 130' INT TERM
bash scripts/mariadb.sh start bench
eval "$(bash scripts/mariadb.sh env bench)"
# Over TLS verified against the bench server's own CA, as devices connect (TLS is required by default).
export TARVIK_DB_CA="$TARVIK_TEST_MYSQL_CA"
export TARVIK_DB_HOST="$TARVIK_TEST_MYSQL_HOST" TARVIK_DB_PORT="$TARVIK_TEST_MYSQL_PORT" \
  TARVIK_DB_USER="$TARVIK_TEST_MYSQL_USER" TARVIK_DB_PASSWORD="$TARVIK_TEST_MYSQL_PASSWORD"
export QT_QPA_PLATFORM=offscreen TARVIK_PAUSE_SCALE=0 TARVIK_ANIMATION_SCALE=0

# A database of its own for one benchmark: the central schema, its access rules (the server numbers
# new rows) and the demo company, as the demo has it.
banco_novo() {
  sql -e "DROP DATABASE IF EXISTS $1; CREATE DATABASE $1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
  bases+=("$1")
  sql "$1" <server/schema.sql
  sql "$1" <server/grants.sql
  sql "$1" <server/demo-data.sql
}

resultados="$build_dir/resultados.tsv"
: >"$resultados"
falhas=0
# rodar DATABASE PROGRAM [ARGS...]: the program's result rows go to the table, its progress to the terminal.
rodar() {
  local db=$1 programa=$2
  shift 2
  banco_novo "$db"
  echo "== $programa $*" >&2
  TARVIK_DB_NAME="$db" "$build_dir/bench/$programa" "$@" >>"$resultados" || {
    echo "!! $programa failed" >&2
    falhas=$((falhas + 1))
  }
}

rodar tvk_bench_base CargaDiretaBench
rodar tvk_bench_sinc SincronizacaoBench
rodar tvk_bench_sinc10 SincronizacaoBench 10
rodar tvk_bench_anexo AnexoGrandeBench
rodar tvk_bench_ativacao AtivacaoBench
rodar tvk_bench_inicio InicializacaoBench sem-internet
rodar tvk_bench_inicio InicializacaoBench com-servidor
rodar tvk_bench_relatorio RelatorioBench
rodar tvk_bench_lista ListaOrdensBench "$@"
rodar tvk_bench_conc ConcorrenciaBench 50

# The fleet simulation over many seeds with every operation and fault: how many seeds fail (target
# 0) and what they covered. It lives in the test suite, so it is built in a folder of its own; each
# seed makes a database of its own on this server. Its runs mostly wait on the server and on the
# devices' programs, so the seeds go in TARVIK_SIM_BENCH_JOBS (3) shares at once.
# TARVIK_SIM_BENCH_SEEDS (1000) sets the count; a seed takes about 15 s.
sim_dir="$repo/build-bench-sim"
sim_sementes=${TARVIK_SIM_BENCH_SEEDS:-1000}
sim_partes=${TARVIK_SIM_BENCH_JOBS:-3}
if [ "$sim_sementes" -gt 0 ]; then
  cmake -S "$repo" -B "$sim_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_WERROR=ON "${extra[@]}" >/dev/null
  cmake --build "$sim_dir" --target tarvik_simulacao_frota
  echo "== simulação da frota, $sim_sementes sementes em $sim_partes partes" >&2
  sim_pids=()
  for ((p = 0; p < sim_partes; p++)); do
    desde=$((1 + p * sim_sementes / sim_partes))
    ate=$(((p + 1) * sim_sementes / sim_partes))
    "$sim_dir/tests/tarvik_simulacao_frota" --from "$desde" --seeds $((ate - desde + 1)) --ops=all --faults=all \
      >"$build_dir/simulacao-$p.log" 2>&1 &
    sim_pids+=($!)
  done
  for pid in "${sim_pids[@]}"; do wait "$pid" || true; done
  # The failing seeds with their broken rules, then the shares' totals added up.
  grep -hE '^(seed [0-9]+: FAILED|  [a-z]+: |  replay: )' "$build_dir"/simulacao-*.log | head -300 >&2 || true
  sim_falhas=$(LC_ALL=C awk '
  /^failed: / { f += $2; n += $4 }
  /^(seeds per broken rule|covered): / { lado = ($1 == "covered:") ? "c" : "r"
    for (i = ($1 == "covered:") ? 2 : 5; i <= NF; i++) { split($i, kv, "="); soma[lado, kv[1]] += kv[2]; nomes[lado, kv[1]] = kv[1] } }
  /^time: / { t += $2; partes++ }
  END {
    for (k in nomes) { split(k, p, SUBSEP); linha[p[1]] = linha[p[1]] " " nomes[k] "=" soma[k] }
    printf "simulação: %d de %d sementes falharam; regras: %s\ncobertura:%s\n%.1f s por semente\n", f, n, linha["r"], linha["c"], partes ? t / partes : 0 > "/dev/stderr"
    print f + 0 }' "$build_dir"/simulacao-*.log)
  printf 'META\t7\tsimulação da frota, todas as operações e falhas\t%s de %s sementes falharam (%s)\t0 falhas\t%d\n' \
    "$sim_falhas" "$sim_sementes" "$build_dir/simulacao-*.log" "$([ "$sim_falhas" = 0 ] && echo 1 || echo 0)" >>"$resultados"
fi

# Byte semantics in every awk: a character's width is its count of non-continuation bytes.
LC_ALL=C awk -F'\t' '
function largura(s,   t) { t = s; gsub(/[\200-\277]/, "", t); return length(t) }
function tempo(s) { return s < 1 ? sprintf("%.1f ms", s * 1000) : sprintf("%.2f s", s) }
function celula(r, c, v) { cel[r, c] = v; if (largura(v) > w[c]) w[c] = largura(v) }
$1 == "RESULT" { n++; id[n] = $2; nome[n] = $3; linhas[n] = $4; bytes[n] = $5; seg[n] = $6; pico[n] = $7;
                 ref[n] = $8; nota[n] = $9; segDe[$2] = $6; if ($8 != "") citado[$8] = 1 }
END {
  split("benchmark|linhas|MB|tempo|linhas/s|MB/s|razão|pico MiB|notas", cab, "|")
  for (c = 1; c <= 9; c++) celula(0, c, cab[c])
  for (r = 1; r <= n; r++) {
    s = seg[r] + 0
    razao = "-"
    if (ref[r] != "" && (ref[r] in segDe) && segDe[ref[r]] > 0) {
      q = s / segDe[ref[r]]
      razao = q >= 1 ? sprintf("%.2f× %s", q, ref[r]) : sprintf("%.2g%% de %s", q * 100, ref[r])
    }
    celula(r, 1, (id[r] in citado) ? nome[r] " [" id[r] "]" : nome[r])
    celula(r, 2, linhas[r] > 0 ? linhas[r] : "-")
    celula(r, 3, bytes[r] > 0 ? sprintf("%.1f", bytes[r] / 1e6) : "-")
    celula(r, 4, tempo(s))
    celula(r, 5, linhas[r] > 0 && s > 0 ? sprintf("%.0f", linhas[r] / s) : "-")
    celula(r, 6, bytes[r] > 0 && s > 0 ? sprintf("%.1f", bytes[r] / 1e6 / s) : "-")
    celula(r, 7, razao)
    celula(r, 8, sprintf("%.0f", pico[r] / 1024))
    celula(r, 9, nota[r])
  }
  for (r = 0; r <= n; r++) {
    linha = "|"
    for (c = 1; c <= 9; c++) {
      v = cel[r, c]; pad = w[c] - largura(v); esp = ""
      for (i = 0; i < pad; i++) esp = esp " "
      linha = linha " " ((c >= 2 && c <= 8) ? esp v : v esp) " |"
    }
    print linha
    if (r == 0) {
      linha = "|"
      for (c = 1; c <= 9; c++) {
        traco = ""
        for (i = 0; i < w[c]; i++) traco = traco "-"
        linha = linha ((c >= 2 && c <= 8) ? "-" traco ":|" : ":" traco "-|")
      }
      print linha
    }
  }
}' "$resultados" | tee "$build_dir/resultados.md"

cat <<'NOTE'

linhas, MB: nas sincronizações e na base, linhas gravadas pelo servidor (nas sincronizações também o
contador que numera as ordens) e bytes que ele recebeu; na criação, linhas e bytes de fotos gravados
no dispositivo; na ativação, funcionários gravados no dispositivo e bytes que o servidor enviou.
razão: o tempo da linha diante do da linha citada. pico MiB: a maior memória residente do processo
durante a fase medida (VmHWM, zerado antes dela).
NOTE

# The targets, in their order: the ratios and memory peaks judged here from the result rows, the
# rest as the benchmarks judged them (META rows). A target whose benchmark did not run is not met.
LC_ALL=C awk -F'\t' '
$1 == "RESULT" { seg[$2] = $6; pico[$2] = $7 }
$1 == "META" { medida[$2] = $3; medido[$2] = $4; meta[$2] = $5; ok[$2] = $6 }
function razao(p, m, a, b, fator, limite) {
  medida[p] = m; meta[p] = sprintf("≤ %.1f×", limite)
  if (!(a in seg) || !(b in seg) || seg[b] <= 0) { medido[p] = "não medido"; ok[p] = 0; return }
  q = seg[a] / (fator * seg[b]); medido[p] = sprintf("%.2f× (%.2f s ÷ %s%.2f s)", q, seg[a], fator == 1 ? "" : fator " × ", seg[b])
  ok[p] = q <= limite
}
function memoria(p, m, id) {
  medida[p] = m; meta[p] = "≤ 64 MiB"
  if (!(id in pico)) { medido[p] = "não medido"; ok[p] = 0; return }
  medido[p] = sprintf("%.0f MiB", pico[id] / 1024); ok[p] = pico[id] <= 64 * 1024
}
END {
  razao(1, "1ª sincronização (2.000 ordens, 10.000 itens, 200 anexos de 1 MB) diante da base", "sinc1", "base", 1, 1.0)
  razao(2, "a mesma com 10× as ordens e os itens diante de 10× a de 1×", "sinc1_10x", "sinc1", 10, 1.1)
  memoria(3, "pico acima do repouso ao enviar um anexo de 300 MB", "anexo_envio")
  memoria(4, "pico acima do repouso ao receber um anexo de 300 MB", "anexo_recebimento")
  if (!(5 in medida)) { medida[5] = "2ª sincronização sem mudanças"; medido[5] = "não medido"; meta[5] = "0 linhas, 0 anexos" }
  if (!(6 in medida)) { medida[6] = "aparelhos da empresa ao mesmo tempo"; medido[6] = "não medido"; meta[6] = "todos concluídos" }
  if (!(7 in medida)) { medida[7] = "simulação da frota"; medido[7] = "não medido"; meta[7] = "0 falhas" }
  print ""
  print "| meta | medido | alvo | |"
  print "|:--|:--|:--|:-:|"
  for (p = 1; p <= 7; p++)
    printf "| %s | %s | %s | %s |\n", medida[p], medido[p], meta[p], ok[p] ? "✓" : "✗"
}' "$resultados" | tee -a "$build_dir/resultados.md"
[ "$falhas" -eq 0 ]
