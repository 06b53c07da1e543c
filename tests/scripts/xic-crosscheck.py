#!/usr/bin/env python3
"""Cross-checks `zentrova-cli xic --mass M` and `spectrum --scan N` on AIA
mass-spectrometry files against values taken independently from ncdump's
text output.

For every scan s the mass window M - 0.3 <= mass < M + 0.7 (compared in
single precision, as the files store masses) is summed over
the values from scan_index[s] up to scan_index[s + 1] (the last scan up to
the end of the values), with the abundances truncated to whole numbers as
the ion window holds them.

usage: xic-crosscheck.py ZENTROVA_CLI FILE MASS [MASS...]
Exits 0 when every scan agrees, 1 otherwise, 77 when ncdump is missing.
"""
import json
import math
import struct
import re
import shutil
import subprocess
import sys


def f32(x):
    """x rounded to single precision, as the files store masses."""
    return struct.unpack("f", struct.pack("f", x))[0]


def ncdump_values(path, names):
    text = subprocess.run(["ncdump", "-v", ",".join(names), path], check=True,
                          capture_output=True, text=True).stdout
    data = text.split("data:", 1)[1]
    values = {}
    for name in names:
        m = re.search(r"\b" + name + r"\s*=\s*(.*?);", data, re.S)
        values[name] = [float(v) for v in re.findall(r"[-+0-9.eE]+", m.group(1))]
    return values


def main():
    if shutil.which("ncdump") is None:
        print("ncdump is not installed", file=sys.stderr)
        return 77
    cli, path, masses = sys.argv[1], sys.argv[2], [float(m) for m in sys.argv[3:]]
    v = ncdump_values(path, ["mass_values", "intensity_values", "scan_index"])
    mass, inten, index = v["mass_values"], v["intensity_values"], [int(i) for i in v["scan_index"]]
    bad = 0
    for m in masses:
        lo, hi = f32(m - 0.3), f32(m + 0.7)
        expected = []
        for s in range(len(index)):
            start = index[s]
            end = index[s + 1] if s + 1 < len(index) else len(mass)
            total = sum(inten[i] for i in range(start, end) if lo <= f32(mass[i]) < hi)
            expected.append(math.trunc(total))
        out = subprocess.run([cli, "xic", "--mass", str(m), "--dump", path], check=True,
                             capture_output=True, text=True).stdout
        got = json.loads(out)["view"]["m_plAbund"][1:]
        diffs = [s for s, (a, b) in enumerate(zip(got, expected)) if a != b]
        if len(got) != len(expected) or diffs:
            bad += 1
            print(f"{path} mass {m}: {len(diffs)} scans differ, first {diffs[:5]}")
        else:
            print(f"{path} mass {m}: {len(got)} scans agree (largest {max(got)})")
    # The spectrum of a scan is that scan's slice of the values.
    for s in sorted({1, len(index) // 2, len(index)}):
        start = index[s - 1]
        end = index[s] if s < len(index) else len(mass)
        out = subprocess.run([cli, "spectrum", "--scan", str(s), "--json", path], check=True,
                             capture_output=True, text=True).stdout
        got = json.loads(out)
        if [f32(m) for m in got["mass"]] != [f32(m) for m in mass[start:end]] or \
                got["abundance"] != inten[start:end]:
            bad += 1
            print(f"{path} spectrum of scan {s}: differs from its slice")
        else:
            print(f"{path} spectrum of scan {s}: {end - start} pairs agree")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
