#!/usr/bin/python3
"""The yield of trovex check against a Monte Carlo of its own.

  yield_numpy.py TROVEX WORKDIR [CASE ...]

For each case the filter is designed with "trovex design", read back from
its netlist, and analysed here as an ABCD cascade with numpy on 20,001
points of each requirement's place (linear over a range, the place itself at
one frequency).  First the worst figures of the exact design are shown to
agree with "trovex check --require" within 0.01 dB; then 20,000 runs drawn
with numpy's own generator give each requirement's yield and that of all,
with Wilson's 95 % interval, which must overlap the interval trovex check
prints for its own 20,000 runs.  Prints "N passed, N failed".
"""
import os
import re
import subprocess
import sys

import numpy as np

RUNS = 20000
POINTS = 20001
Z95 = 1.959963984540054

# name: design arguments, tolerance, distribution, requirements
CASES = {
    "cheb5_lp_uniform_5pct": (
        ["chebychev", "lowpass", "--freq", "100", "--poles", "5", "--ripple", "0.5", "--edge", "ripple", "--z", "50"],
        "5%", "uniform", "swr<=2.2@band,s21<=-30@250"),
    "cheb7_lp_normal_c5_l2": (
        ["chebychev", "lowpass", "--freq", "150", "--poles", "7", "--ripple", "0.1", "--edge", "ripple", "--z", "50"],
        "C=5%,L=2%", "normal", "swr<=1.5@band,s21<=-40@300"),
    "cheb7_lp_uniform_l2_own": (
        ["chebychev", "lowpass", "--freq", "150", "--poles", "7", "--ripple", "0.1", "--edge", "ripple", "--z", "50"],
        "C=2%,L=3%,L2=1%", "uniform", "rl>=12@0:150,s21<=-45@300:400"),
    "cheb3_bp_uniform_2pct": (
        ["chebychev", "bandpass", "--freq", "10", "--bandwidth", "2", "--poles", "3", "--ripple", "0.1", "--edge",
         "ripple", "--z", "50"],
        "2%", "uniform", "loss<=0.2@9.2:10.8,s21<=-25@6"),
    "elliptic_lp_traps_normal_10pct": (
        ["elliptic", "lowpass", "--pass", "10", "--stop", "13", "--zeros", "2", "--rejection", "50", "--z", "50"],
        "10%", "normal", "loss<=3@0:10,s21<=-35@13:40"),
}


def read_ladder(path):
    """The elements of a .CKT ladder from port 1 to port 2 as
    (place, kind, L, C, cname, lname), with the load resistance."""
    elements = []
    port1 = port2 = None
    load = None
    for line in open(path):
        t = line.split()
        if not t:
            continue
        if line.strip().startswith("!"):
            m = re.search(r"Load r = ([0-9.]+) ohms", line)
            if m:
                load = float(m.group(1))
            continue
        kw = t[0].upper()
        if kw in ("CAP", "IND", "PLC", "SLC") and len(t) >= 4 and t[1].isdigit():
            vals = dict(re.findall(r"([LC])=\s*([-+0-9.eE]+)", line.replace("= ", "=")))
            l = float(vals["L"]) * 1e-9 if "L" in vals else 0.0
            c = float(vals["C"]) * 1e-12 if "C" in vals else 0.0
            elements.append((kw, int(t[1]), int(t[2]), l, c))
        elif kw == "DEF2P":
            port1, port2 = int(t[1]), int(t[2])
    ladder = []
    node = port1
    counts = {"C": 0, "L": 0}
    for kw, a, b, l, c in elements:
        if 0 in (a, b):
            assert node in (a, b), (kw, a, b)
            place = "shunt"
        else:
            assert node in (a, b), (kw, a, b)
            place = "series"
            node = b if a == node else a
        names = {}
        for k, v in (("C", c), ("L", l)):
            if v:
                counts[k] += 1
                names[k] = k + str(counts[k])
        ladder.append((place, kw, l, c, names.get("C"), names.get("L")))
    assert node == port2
    return ladder, (load if load else 50.0)


def element_zy(kind, w, l, c):
    """Impedance (series arms) or admittance (shunt arms) as arrays."""
    if kind == "CAP":
        return 1j * w * c, 1 / (1j * w * c)
    if kind == "IND":
        return 1 / (1j * w * l), 1j * w * l
    if kind == "PLC":
        y = 1j * w * c + 1 / (1j * w * l)
        return y, 1 / y
    z = 1j * w * l + 1 / (1j * w * c)
    return 1 / z, z


def s_params(ladder, values, rs, rl, hz):
    """S21 and S11 for values (runs x parts of (L, C)) at hz: arrays runs x points."""
    w = 2 * np.pi * hz[None, :]
    runs = values.shape[0]
    a = np.ones((runs, hz.size), complex)
    b = np.zeros_like(a)
    c = np.zeros_like(a)
    d = np.ones_like(a)
    for i, (place, kind, _l, _c, _cn, _ln) in enumerate(ladder):
        l = values[:, i, 0][:, None]
        cap = values[:, i, 1][:, None]
        y, z = element_zy(kind, w, l, cap)
        if place == "series":
            b += a * z
            d += c * z
        else:
            a += b * y
            c += d * y
    den = a * rl + b + c * rs * rl + d * rs
    return 2 * np.sqrt(rs * rl) / den, (a * rl + b - c * rs * rl - d * rs) / den


def figure(fig, s21, s11):
    if fig == "rl":
        return -20 * np.log10(np.abs(s11))
    if fig == "swr":
        g = np.abs(s11)
        return (1 + g) / (1 - g)
    if fig == "loss":
        return -20 * np.log10(np.abs(s21))
    return 20 * np.log10(np.abs(s21))


def parse_requirements(text, band_hi_hz):
    out = []
    for item in text.split(","):
        m = re.fullmatch(r"(rl|swr|loss|s21)(<=|>=)([-+0-9.eE]+)@(.+)", item)
        fig, op, limit, place = m.group(1), m.group(2), float(m.group(3)), m.group(4)
        if place == "band":
            lo, hi = 0.0, band_hi_hz
        elif ":" in place:
            lo, hi = (float(x) * 1e6 for x in place.split(":"))
        else:
            lo = hi = float(place) * 1e6
        if lo == hi:
            hz = np.array([lo])
        else:
            hz = np.linspace(max(lo, hi * 1e-6), hi, POINTS)
        out.append((item, fig, op == "<=", limit, hz))
    return out


def worst(fig, at_most, s21, s11):
    v = figure(fig, s21, s11)
    return v.max(axis=1) if at_most else v.min(axis=1)


def wilson(k, n):
    p = k / n
    den = 1 + Z95 * Z95 / n
    centre = (p + Z95 * Z95 / (2 * n)) / den
    half = Z95 * np.sqrt(p * (1 - p) / n + Z95 * Z95 / (4 * n * n)) / den
    return max(0.0, centre - half), min(1.0, centre + half)


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(" ".join(cmd) + ": status %d: %s" % (r.returncode, r.stderr))
    return r.stdout


def check_case(trovex, workdir, name):
    design, tol, dist, reqtext = CASES[name]
    path = os.path.join(workdir, name + ".ckt")
    run([trovex, "design"] + design + ["-o", path])
    ladder, rload = read_ladder(path)
    rs = 50.0
    band_hi = float(design[design.index("--freq") + 1]) * 1e6 if "--freq" in design else None
    reqs = parse_requirements(reqtext, band_hi)
    failures = []

    # The exact design: the worst of each place, here and in trovex check.
    nominal = np.array([[(l, c) for (_p, _k, l, c, _cn, _ln) in ladder]])
    text = run([trovex, "check", path, "--require", reqtext])
    for item, fig, at_most, limit, hz in reqs:
        s21, s11 = s_params(ladder, nominal, rs, rload, hz)
        mine = worst(fig, at_most, s21, s11)[0]
        m = re.search(re.escape(item) + r"\s+(-?[0-9.]+)", text)
        theirs = float(m.group(1))
        if fig == "swr":  # compared as dB of |S11|
            mine_db, theirs_db = (20 * np.log10((x - 1) / (x + 1)) for x in (mine, theirs))
        else:
            mine_db, theirs_db = mine, theirs
        if abs(mine_db - theirs_db) > 0.01 + 0.0005:  # trovex prints 3 decimals
            failures.append("%s %s: exact figure %.4f here, %.3f in trovex check" % (name, item, mine, theirs))

    # The tolerance of each part, as trovex reads the option.
    tols = {}
    for part in tol.split(","):
        if "=" in part:
            k, v = part.split("=")
            tols[k] = float(v.rstrip("%")) / 100
        else:
            tols["all"] = float(part.rstrip("%")) / 100

    def tol_of(pname):
        return tols.get(pname, tols.get(pname[0], tols.get("all", 0.0)))

    rng = np.random.default_rng(20270103)
    met = np.zeros((len(reqs), RUNS), bool)
    chunk = 20
    for start in range(0, RUNS, chunk):
        n = min(chunk, RUNS - start)
        vals = np.repeat(nominal, n, axis=0).copy()
        for i, (_p, _k, _l, _c, cname, lname) in enumerate(ladder):
            for j, pname in ((0, lname), (1, cname)):
                if pname is None or tol_of(pname) == 0:
                    continue
                t = tol_of(pname)
                if dist == "uniform":
                    dev = rng.uniform(-t, t, n)
                else:
                    dev = rng.normal(0, t / 3, n)
                    bad = np.abs(dev) > t
                    while bad.any():
                        dev[bad] = rng.normal(0, t / 3, bad.sum())
                        bad = np.abs(dev) > t
                vals[:, i, j] *= 1 + dev
        for k, (item, fig, at_most, limit, hz) in enumerate(reqs):
            s21, s11 = s_params(ladder, vals, rs, rload, hz)
            v = worst(fig, at_most, s21, s11)
            met[k, start:start + n] = v <= limit if at_most else v >= limit

    text = run([trovex, "check", path, "--tolerance", tol, "--distribution", dist, "--require", reqtext,
                "--runs", str(RUNS)])
    rows = [(item, met[k]) for k, (item, *_rest) in enumerate(reqs)] + [("All requirements", met.all(axis=0))]
    for item, ok in rows:
        m = re.search(re.escape(item) + r"\s+(?:-?[0-9.]+(?: dB)?\s+)?(\d+)\s+([0-9.]+) %\s+([0-9.]+) to ([0-9.]+) %",
                      text)
        if not m:
            failures.append("%s: no yield row for %s in:\n%s" % (name, item, text))
            continue
        k_t = int(m.group(1))
        lo_t, hi_t = float(m.group(3)) / 100, float(m.group(4)) / 100
        k_n = int(ok.sum())
        lo_n, hi_n = wilson(k_n, RUNS)
        line = "%s %s: trovex %d of %d (%.2f to %.2f %%), numpy %d (%.2f to %.2f %%)" % (
            name, item, k_t, RUNS, lo_t * 100, hi_t * 100, k_n, lo_n * 100, hi_n * 100)
        print(line)
        # The intervals overlap: the yields differ by less than the sum of
        # the two intervals' reaches towards each other.
        if lo_t > hi_n + 0.00005 or lo_n > hi_t + 0.00005:
            failures.append(line)
    return failures


def main():
    trovex, workdir = sys.argv[1], sys.argv[2]
    names = sys.argv[3:] or list(CASES)
    os.makedirs(workdir, exist_ok=True)
    passed = failed = 0
    for name in names:
        f = check_case(trovex, workdir, name)
        for line in f:
            print("FAILED " + line)
        if f:
            failed += 1
        else:
            passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
