#!/usr/bin/env bash
# Runs the benchmark programs of a build folder and prints each figure as a ratio against its
# floor measured in the same run:
#   bench/run.sh [BUILD_DIR] [REPETITIONS] [PROGRAM...]      (defaults: build-bench, 5, all)
# A figure BM_X is paired with its floor Boden_X of the same program (or with the floor its label
# names: a word "Boden_Y" of the label, or "Boden=NAME" for any other figure, e.g.
# "Boden=BM_Y"); both run REPETITIONS times (unless the program fixes a figure's repetitions),
# randomly interleaved. Printed per figure: the median times, the ratio of the medians, the range
# of the ratios of the single repetitions, the spread (max-min)/median of each side (the machine
# noise) and the goal from the figure's counter "Ziel"; below it the same for the CPU time of the
# timed part (user + system, children included), which a busy machine disturbs far less.
# A figure with the counters "Speicher_MB" and "SpeicherZiel_MB" (bench/BenchHilfe.h) gets a line
# with its highest memory peak of the repetitions against that goal; it needs no floor.
# The raw results stay in BUILD_DIR/bench-results/.
# The exit status is 1 when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-bench}
repetitions=${2:-5}
shift 2 || shift $# || true
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  mapfile -t programs < <(find "$build_dir/bench" -maxdepth 1 -type f -executable -name '*_bench' -printf '%f\n' | sort)
fi
[ ${#programs[@]} -gt 0 ] || { echo "no benchmark programs in $build_dir/bench" >&2; exit 2; }

out=$build_dir/bench-results
mkdir -p "$out"
for p in "${programs[@]}"; do
  echo "-- $p (${repetitions} repetitions)" >&2
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build_dir/bench/$p" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_format=json --benchmark_out_format=json --benchmark_out="$out/$p.json" >/dev/null
done

python3 - "$out" "${programs[@]}" <<'PY'
import json, statistics, sys

out, programs = sys.argv[1], sys.argv[2:]
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
missed = False
print(f"{'figure':34} {'median ms':>10} {'floor ms':>10} {'ratio':>6} {'range':>13} "
      f"{'noise fig/floor':>16} {'goal':>5}  result")
for p in programs:
    with open(f"{out}/{p}.json") as f:
        data = json.load(f)
    runs, cpus, goals, errors, mbps, floors, parts = {}, {}, {}, {}, {}, {}, {}
    peaks, peak_goals = {}, {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"].split("/")[0]  # without suffixes such as /real_time
        for wort in b.get("label", "").split():
            if wort.startswith("Boden_"):
                floors[name] = wort
            elif wort.startswith("Boden="):
                floors[name] = wort[len("Boden="):]
        if b.get("error_occurred"):
            errors[name] = b.get("error_message", "error")
            continue
        rep = b.get("repetition_index", 0)
        runs.setdefault(name, {})[rep] = b["real_time"] * to_ms[b["time_unit"]]
        # CPU time of the timed part: a figure timed by hand reports it as cpu_ms.
        cpus.setdefault(name, {})[rep] = b["cpu_ms"] if "cpu_ms" in b else b["cpu_time"] * to_ms[b["time_unit"]]
        if "Ziel" in b:
            goals[name] = b["Ziel"]
        for k, v in b.items():  # parts of a figure in milliseconds, e.g. start_ms
            if k.endswith("_ms") and k != "cpu_ms":
                parts.setdefault(name, {}).setdefault(k, []).append(v)
        if "bytes_per_second" in b:
            mbps.setdefault(name, []).append(b["bytes_per_second"] / 1e6)
        if "Speicher_MB" in b:
            peaks.setdefault(name, []).append(b["Speicher_MB"])
            peak_goals[name] = b.get("SpeicherZiel_MB")

    def memory(name, label):
        """Prints the figure's memory line; True when its goal is missed."""
        peak, goal = max(peaks[name]), peak_goals[name]
        ok = goal is None or peak <= goal
        print(f"  {label:32} memory peak {peak:.0f} MB, goal {'-' if goal is None else f'{goal:.0f}'} MB"
              f"  {'ok' if ok else 'MISSED'}  (median {statistics.median(runs[name].values()):.0f} ms)")
        return not ok

    print(f"[{p}]")
    for name in sorted(runs.keys() | errors.keys()):
        if not name.startswith("BM_"):
            continue
        floor = floors.get(name, "Boden_" + name[3:])
        label = name[3:]
        if name in peaks and name not in errors and floor not in runs and floor not in errors:
            missed |= memory(name, label)
            continue
        if name in errors or floor in errors or floor not in runs:
            print(f"  {label:32} not measured: {errors.get(name) or errors.get(floor) or 'no floor ' + floor}")
            missed = True
            continue
        f, b = runs[name], runs[floor]
        mf, mb = statistics.median(f.values()), statistics.median(b.values())
        pairs = [f[i] / b[i] for i in f if i in b]
        ratio = mf / mb
        noise = lambda v, m: (max(v) - min(v)) / m * 100
        goal = goals.get(name)
        ok = goal is None or ratio <= goal
        missed |= not ok
        extra = ""
        if name in mbps and floor in mbps:
            extra = f"  ({statistics.median(mbps[name]):.0f} vs {statistics.median(mbps[floor]):.0f} MB/s)"
        print(f"  {label:32} {mf:10.1f} {mb:10.1f} {ratio:6.2f} {min(pairs):6.2f}-{max(pairs):<6.2f} "
              f"{noise(f.values(), mf):7.1f}%/{noise(b.values(), mb):5.1f}% "
              f"{'' if goal is None else f'{goal:5.2f}'}  {'ok' if ok else 'MISSED'}{extra}")
        cf, cb = cpus[name], cpus[floor]
        cpairs = [cf[i] / cb[i] for i in cf if i in cb and cb[i] > 0]
        if cpairs and statistics.median(cb.values()) > 0:
            mcf, mcb = statistics.median(cf.values()), statistics.median(cb.values())
            print(f"    cpu time: {mcf:.1f} vs {mcb:.1f} ms, ratio {mcf / mcb:.2f} ({min(cpairs):.2f}-{max(cpairs):.2f}), "
                  f"noise {noise(cf.values(), mcf):.0f}%/{noise(cb.values(), mcb):.0f}%")
        if name in parts:
            print("    parts (median ms): " + ", ".join(f"{k[:-3]} {statistics.median(v):.0f}" for k, v in sorted(parts[name].items())))
        if name in peaks:
            missed |= memory(name, label)
sys.exit(1 if missed else 0)
PY
