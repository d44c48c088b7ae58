"""Prints Brisa / Baseline for each CASE/Brisa and CASE/Baseline pair of benchmark results."""
import json
import sys

medians = {}
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name", "median") != "median":
                continue
            medians[b["run_name"]] = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]

print(f"{'case':<50} {'baseline':>12} {'brisa':>12} {'ratio':>7}")
for name in sorted(medians):
    if "/Brisa" not in name:
        continue
    base = name.replace("/Brisa", "/Baseline")
    if base in medians:
        print(f"{name.replace('/Brisa', ''):<50} {medians[base] / 1e6:>10.3f}ms {medians[name] / 1e6:>10.3f}ms "
              f"{medians[name] / medians[base]:>7.2f}")
