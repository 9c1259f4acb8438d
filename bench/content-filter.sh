#!/usr/bin/env bash
# Content filter lookups on EasyList: Velvane's content filter index against (a) the literal scan
# of the same entries and (b) the @ghostery/adblocker engine running EasyList itself under
# Node.js, all on the same 100,000 request addresses in one run. Then the subscription filter:
# EasyList and EasyPrivacy compiled into one image, asked about 100,000 typed requests from
# pages, against the same engine on the same requests, with every disagreement listed.
#
#   converter  bench/content-filter/convert_easylist.py  EasyList network rules -> our entries
#   addresses  bench/content-filter/make_addresses.py    fixed seed, ad and ordinary requests
#   ours       velvane_bench --benchmark_filter=ContentFilter/  (bench/ContentFilterBench.cpp)
#   theirs     bench/content-filter/ghostery_bench.mjs
#   requests   bench/content-filter/make_requests.py     typed requests drawn from both lists
#   ours       velvane_bench --benchmark_filter=Subscription/  (bench/SubscriptionFilterBench.cpp)
#   theirs     bench/content-filter/ghostery_requests.mjs
#
# Prints median and 99th percentile per address, build time and memory, the ratios against the
# targets (median <= 1 us, p99 <= 10 us, >= 5x faster than the comparison engine's median), and
# checks that the index and the literal scan agree on every address. For the subscription filter:
# median <= 1 us and p99 <= 10 us per request, >= 5x faster than the comparison engine, loading
# the compiled image <= 20 ms, memory <= the comparison engine's, element hiding per page <= 1 ms,
# and >= 99.9% of the requests decided alike.
#
# Installs what is missing: webext-ublock-origin-firefox (EasyList), nodejs and npm as root with
# apt-get, the comparison engine with npm into bench/content-filter/node_modules.
# Usage: bench/content-filter.sh [--addresses N] [--keep DIR]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELVANE_BUILD_DIR:-$here/build}"
folder="$here/bench/content-filter"
lists_folder="/usr/share/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/uBlock0@raymondhill.net/assets/thirdparties/easylist"
easylist="$lists_folder/easylist.txt"
easyprivacy="$lists_folder/easyprivacy.txt"
suffixes="/usr/share/publicsuffix/public_suffix_list.dat"
count=100000
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --addresses) count="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        *) echo "usage: $0 [--addresses N] [--keep DIR]" >&2; exit 2 ;;
    esac
done

apt_install() {
    if [ "$(id -u)" != 0 ]; then
        echo "content-filter: $* missing; run as root or install it: apt-get install -y $*" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" ||
        { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@"; }
}

[ -f "$easylist" ] || apt_install webext-ublock-origin-firefox
[ -f "$suffixes" ] || apt_install publicsuffix
command -v node >/dev/null || apt_install nodejs
command -v npm >/dev/null || apt_install npm
if [ ! -d "$folder/node_modules/@ghostery/adblocker" ]; then
    (cd "$folder" && npm install --no-audit --no-fund --loglevel=error)
fi
if [ ! -x "$build/velvane_bench" ]; then
    [ -f "$build/build.ninja" ] || cmake -S "$here" -B "$build" -G Ninja
    cmake --build "$build" --target velvane_bench -j2
fi

work="$(mktemp -d /tmp/velvane-content-filter-XXXXXX)"
trap 'rm -rf "$work"' EXIT
echo "Converting EasyList ($easylist):"
python3 "$folder/convert_easylist.py" "$easylist" "$work/filter.txt" "$work/unfilter.txt"
python3 "$folder/make_addresses.py" "$easylist" "$work/addresses.txt" "$count"
echo "Measuring (the literal scan takes a few minutes) ..."
VELVANE_CONTENT_FILTER_DIR="$work" "$build/velvane_bench" --benchmark_filter='^ContentFilter/' \
    --benchmark_format=json --benchmark_out="$work/ours.json" --benchmark_out_format=json \
    >/dev/null
node --expose-gc "$folder/ghostery_bench.mjs" "$easylist" "$work/addresses.txt" >"$work/theirs.json"
if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp "$work"/*.txt "$work"/*.json "$keep"/
fi

status=0
python3 - "$work/ours.json" "$work/theirs.json" <<'PY' || status=1
import json
import sys

ours = {b["name"].split("/")[1]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
theirs = json.load(open(sys.argv[2]))
build, lookup, scan = ours["IndexBuild"], ours["IndexLookup"], ours["LiteralScan"]


def us(ns):
    return "%.3f" % (ns / 1000.0)


def mb(size):
    return "%.1f" % (size / 1e6)


rows = [
    ("content filter index", lookup["median_ns"], lookup["p99_ns"], lookup["real_time"],
     build["real_time"], build["memory_bytes"], lookup["ad_addresses"]),
    ("literal scan", scan["median_ns"], scan["p99_ns"], None, None, None, scan["ad_addresses"]),
    ("@ghostery/adblocker (Node %s)" % theirs["node"], theirs["median_ns"], theirs["p99_ns"],
     theirs["mean_ns"], theirs["build_ms"], theirs["memory_bytes"], theirs["ad_addresses"]),
    ("  its match alone, request built before", theirs["match_only_median_ns"],
     theirs["match_only_p99_ns"], None, None, None, None),
]
print()
print("%d addresses, %d filter + unfilter entries" % (lookup["addresses"], build["entries"]))
print("%-42s %10s %10s %10s %10s %10s %8s" % ("", "median us", "p99 us", "mean us", "build ms",
                                              "memory MB", "ads"))
for name, median, p99, mean, build_ms, memory, ads in rows:
    print("%-42s %10s %10s %10s %10s %10s %8s" % (
        name, us(median), us(p99), "-" if mean is None else us(mean),
        "-" if build_ms is None else "%.1f" % build_ms, "-" if memory is None else mb(memory),
        "-" if ads is None else "%d" % ads))
print("(per-address figures include two clock reads: %d ns here, %d ns in Node; ads differ from "
      "the comparison engine's, whose rules keep their options)" % (lookup["clock_ns"],
                                                                    theirs["clock_ns"]))
print("index filing: %d by token, %d by prefix, %d by suffix, %d always tried, %d exact" % (
    build["by_token"], build["by_prefix"], build["by_suffix"], build["always_tried"],
    build["exact"]))
print()
speedup = theirs["median_ns"] / lookup["median_ns"]
checks = [
    ("median <= 1 us", lookup["median_ns"] / 1000.0, lookup["median_ns"] <= 1000),
    ("p99 <= 10 us", lookup["p99_ns"] / 10000.0, lookup["p99_ns"] <= 10000),
    (">= 5x faster than the comparison engine's median", speedup, speedup >= 5),
]
for name, ratio, met in checks:
    print("%-52s %8.2f  %s" % (name, ratio, "met" if met else "MISSED"))
print("vs the literal scan: %.0fx faster at the median" % (scan["median_ns"] / lookup["median_ns"]))
agree = scan["disagreements"] == 0 and scan["ad_addresses"] == lookup["ad_addresses"]
print("index and literal scan: %d and %d ad addresses, %d disagreements: %s" % (
    lookup["ad_addresses"], scan["ad_addresses"], scan["disagreements"],
    "agree" if agree else "DISAGREE"))
sys.exit(0 if agree else 1)
PY

echo
echo "Subscription filter: EasyList and EasyPrivacy, typed requests from pages"
python3 "$folder/make_requests.py" "$work/requests.txt" "$count" "$easylist" "$easyprivacy"
printf '%s\n%s\n' "$easylist" "$easyprivacy" >"$work/lists.txt"
cp "$suffixes" "$work/suffixes.dat"
VELVANE_SUBSCRIPTION_DIR="$work" "$build/velvane_bench" --benchmark_filter='^Subscription/' \
    --benchmark_format=json --benchmark_out="$work/subscription.json" \
    --benchmark_out_format=json >/dev/null
node --expose-gc "$folder/ghostery_requests.mjs" "$work/requests.txt" "$work/theirs.txt" \
    "$easylist" "$easyprivacy" >"$work/theirs-requests.json"
if [ -n "$keep" ]; then
    cp "$work"/requests.txt "$work"/ours.txt "$work"/theirs.txt "$work"/subscription.json \
        "$work"/theirs-requests.json "$keep"/
fi
python3 "$folder/compare_requests.py" "$work" || status=1
exit $status
