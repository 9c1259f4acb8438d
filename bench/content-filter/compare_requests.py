#!/usr/bin/env python3
"""Reports the subscription filter against the comparison engine on the same typed requests.

Reads, from the folder given: subscription.json (velvane_bench), theirs-requests.json
(ghostery_requests.mjs), requests.txt, ours.txt and theirs.txt (one decision per request:
"block", "allow" or "none", a tab and the deciding rule). Prints the figures against their targets
and every request decided differently, grouped by the two rules that decided, each group with the
reason when it is one of the known differences. Exits 1 when a target is missed.

Usage: compare_requests.py folder
"""
import json
import os
import sys
from collections import Counter

# Known differences between the engines: an option of the deciding rule, and why.
KNOWN = [
    ("popup", "the comparison engine drops every rule with the popup option, including its "
              "other types; here the rule applies to its other types and to page windows"),
    ("redirect-rule", "a redirect-rule only redirects what another rule blocks; it is skipped "
                      "here"),
    ("csp", "content-security rules change headers rather than block; both skip them"),
]
BRACKETED_HOST = ("the comparison engine reads a bracketed IPv6 page host ([::1]) without its "
                  "brackets, so the rule's exclusion of that host does not apply there")


def options_of(decision):
    rule = decision.split("\t", 1)[-1]
    if "$" not in rule:
        return []
    return [option.split("=", 1)[0].lstrip("~") for option in rule.rsplit("$", 1)[1].split(",")]


def reason(decisions, request):
    for option, text in KNOWN:
        if any(option in options_of(decision) for decision in decisions):
            return text
    if "\thttps://[" in request or "\thttp://[" in request:
        return BRACKETED_HOST
    return "UNEXPLAINED"


def main():
    folder = sys.argv[1]
    ours = {b["name"].split("/")[1]: b for b in
            json.load(open(os.path.join(folder, "subscription.json")))["benchmarks"]}
    theirs = json.load(open(os.path.join(folder, "theirs-requests.json")))
    decide, load, compile_, hiding = (ours["Decide"], ours["Load"], ours["Compile"],
                                      ours["ElementHidingPerPage"])

    def lines(name):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f]

    requests, our_lines, their_lines = lines("requests.txt"), lines("ours.txt"), lines("theirs.txt")
    differing = [i for i, (a, b) in enumerate(zip(our_lines, their_lines))
                 if a.startswith("block") != b.startswith("block")]
    agreement = 1 - len(differing) / max(1, len(requests))

    print("%d requests; %d network and %d element-hiding rules, %d skipped; image %.1f MB, "
          "compiled in %.0f ms" % (decide["requests"], compile_["network_rules"],
                                   compile_["cosmetic_rules"], compile_["unsupported_rules"],
                                   compile_["image_bytes"] / 1e6, compile_["real_time"]))
    print("%-36s %10s %10s %10s %10s %8s" % ("", "median us", "p99 us", "memory MB", "build ms",
                                            "blocked"))
    print("%-36s %10.3f %10.3f %10.1f %10.0f %8d" % (
        "subscription filter", decide["median_ns"] / 1e3, decide["p99_ns"] / 1e3,
        decide["memory_bytes"] / 1e6, compile_["real_time"], decide["blocked"]))
    print("%-36s %10.3f %10.3f %10.1f %10.0f %8d" % (
        "@ghostery/adblocker (Node %s)" % theirs["node"], theirs["median_ns"] / 1e3,
        theirs["p99_ns"] / 1e3, theirs["memory_bytes"] / 1e6, theirs["build_ms"],
        theirs["blocked"]))
    print("load of the compiled image from its file: %.2f ms; element hiding per page: median "
          "%.1f us, p99 %.1f us (generic sheet %.0f KB, site sheet %.1f KB on average)" % (
              load["real_time"], hiding["median_ns"] / 1e3, hiding["p99_ns"] / 1e3,
              hiding["generic_sheet_bytes"] / 1e3, hiding["site_sheet_bytes_mean"] / 1e3))
    print()
    speedup = theirs["median_ns"] / decide["median_ns"]
    checks = [
        ("median <= 1 us", decide["median_ns"] / 1000, decide["median_ns"] <= 1000),
        ("p99 <= 10 us", decide["p99_ns"] / 10000, decide["p99_ns"] <= 10000),
        (">= 5x faster than the comparison engine's median", speedup, speedup >= 5),
        ("load <= 20 ms", load["real_time"] / 20, load["real_time"] <= 20),
        ("memory <= the comparison engine's", decide["memory_bytes"] / theirs["memory_bytes"],
         decide["memory_bytes"] <= theirs["memory_bytes"]),
        ("element hiding per page <= 1 ms", hiding["median_ns"] / 1e6, hiding["median_ns"] <= 1e6),
        (">= 99.9% of requests decided alike", agreement * 100, agreement >= 0.999),
    ]
    for name, ratio, met in checks:
        print("%-52s %8.3f  %s" % (name, ratio, "met" if met else "MISSED"))

    groups = Counter()
    example = {}
    for i in differing:
        key = (our_lines[i], their_lines[i])
        groups[key] += 1
        example.setdefault(key, requests[i])
    print()
    print("%d requests decided differently (%.3f%% alike):" % (len(differing), agreement * 100))
    unexplained = 0
    for (ours_line, theirs_line), count in groups.most_common():
        why = reason([ours_line, theirs_line], example[(ours_line, theirs_line)])
        unexplained += count if why == "UNEXPLAINED" else 0
        print("%5d  here: %s" % (count, ours_line[:150]))
        print("       there: %s" % theirs_line[:150])
        print("       e.g. %s" % example[(ours_line, theirs_line)].replace("\t", "  ")[:200])
        print("       why: %s" % why)
    if unexplained:
        print("%d differences are not explained" % unexplained)
    sys.exit(0 if all(met for _, _, met in checks) else 1)


if __name__ == "__main__":
    main()
