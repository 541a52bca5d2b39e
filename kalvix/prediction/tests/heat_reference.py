#!/usr/bin/env python3
"""Independent check of the node simulation: runs heat_reference_cases, solves
each case's heat balance with scipy's solve_ivp (the inputs held over each
step, as the simulation holds them) and compares the simulated trace with the
solution at every sample and at the peak.

    heat_reference.py <heat_reference_cases program> [sample board file]
"""
import json
import subprocess
import sys

import numpy as np
from scipy.integrate import solve_ivp

SIGMA = 5.669e-8
KELVIN = 273.15


def specific_heat(points, celsius):
    """The value of the first point above the temperature, else the last."""
    for k in range(0, len(points), 2):
        if points[k] > celsius:
            return points[k + 1]
    return points[-1]


def solve(case):
    capacity = [(term["mass"], term["cp"]) for term in case["capacity"]]
    dt = case["dt"]
    e = case["emissivity"]
    area_c = case["area_c"]
    area_r = case["area_r"]

    def heat_capacity(kelvin):
        return sum(mass * specific_heat(cp, kelvin - KELVIN) for mass, cp in capacity)

    n = len(case["trace"])
    out = np.empty(n)
    y = case["t0"] + KELVIN
    out[0] = y
    for i in range(1, n):
        air = case["air"][i - 1] + KELVIN
        radiant = case["radiant"][i - 1] + KELVIN
        h = case["h"][i - 1]

        def rate(_, state):
            x = state[0]
            q = h * area_c * (air - x) + SIGMA * e * area_r * (radiant ** 4 - x ** 4)
            return [q / heat_capacity(x)]

        result = solve_ivp(rate, (0.0, dt), [y], method="RK45", rtol=1e-10, atol=1e-9)
        y = result.y[0, -1]
        out[i] = y
    return out


def main():
    command = [sys.argv[1]] + sys.argv[2:]
    data = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    failed = 0
    for case in data["cases"]:
        trace = np.array(case["trace"], dtype=float)
        if trace.size == 0 or not np.all(np.isfinite(trace)):
            print("%s: no finite simulated trace" % case["name"])
            failed += 1
            continue
        reference = solve(case)
        worst = float(np.max(np.abs(trace - reference)))
        peak = abs(float(np.max(trace)) - float(np.max(reference)))
        ok = worst <= case["tolerance"] and peak <= case["peak_tolerance"]
        print("%-22s max |diff| %.3f K (limit %g), peak diff %.3f K (limit %g) %s"
              % (case["name"], worst, case["tolerance"], peak, case["peak_tolerance"], "ok" if ok else "FAILED"))
        failed += 0 if ok else 1
    if len(data["cases"]) < 3:
        print("the board cases are missing")
        failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
