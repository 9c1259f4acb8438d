#!/usr/bin/env bash
# Leak soak: 1,000 tabs opened and closed in batches of 50 (loopback pages with images and
# scripts) by build/soak_driver, the whole program with a driver acting as the user.
#
#   -> after each batch is closed: RSS and PSS of the user-interface process (from /proc), the
#      number of its web processes and of its page windows
#      and the closed tabs' engine views not yet finalized
#   targets: the user-interface process's memory after every batch within 10% of its value after
#      the first batch; no web process and no engine view left for a closed tab (the one kept
#      page needs one)
#
# --bare runs the same tabs in bare engine views with nothing of the program's, to tell the
# engine's own growth from the program's.
#
# Usage: bench/leak-soak.sh [--tabs N] [--batch N] [--settle SECONDS] [--driver PATH] [--bare]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELVANE_BUILD_DIR:-$here/build}"

PYTHONPATH="$here/bench${PYTHONPATH:+:$PYTHONPATH}" exec python3 - "$build" "$@" <<'PY'
import bench_support
from bench_support import name_of, process_tree, pss_kib
import argparse
import atexit
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

build_dir = sys.argv[1]
parser = argparse.ArgumentParser(prog="leak-soak.sh")
parser.add_argument("--tabs", type=int, default=1000)
parser.add_argument("--batch", type=int, default=50)
parser.add_argument("--settle", type=float, default=3.0,
                    help="longest wait for memory to hold still and closed tabs' processes to end")
parser.add_argument("--driver", default=os.path.join(build_dir, "soak_driver"))
parser.add_argument("--bare", action="store_true",
                    help="bare engine views instead of the program, for comparison")
args = parser.parse_args(sys.argv[2:])

TARGET = 0.10


def fail(message):
    print("leak-soak: " + message, file=sys.stderr)
    sys.exit(1)


if not os.access(args.driver, os.X_OK):
    fail("soak_driver not found at " + args.driver + " (cmake --build build --target soak_driver)")

work = tempfile.mkdtemp(prefix="velvane-leak-")
atexit.register(shutil.rmtree, work, True)

GIF = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
       b"\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


class Server(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/image"):
            body, kind = GIF, "image/gif"
        elif self.path.startswith("/script"):
            body = (b"var list = []; for (var i = 0; i < 2000; i++) list.push({n: i, s: 'x' + i});"
                    b"document.getElementById('out').textContent = list.length;"
                    b"setInterval(function () { list.push(list.shift()); }, 200);")
            kind = "application/javascript"
        else:
            body = ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>Tab</title></head><body>"
                    + "".join("<p><img src='/image%d.gif' width='16' height='16'> paragraph %d</p>"
                              % (i, i) for i in range(20))
                    + "<div id='out'></div><script src='/script.js?%s'></script></body></html>"
                    % self.path.split("?")[-1]).encode()
            kind = "text/html"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *_):
        pass


port, display = bench_support.serve_and_start_xvfb(Server, work, fail)

env, root = bench_support.session_env(
    work, display, os.path.join(build_dir, "velvane"),
    ["UseLngFile=0", "StartupMode=6", "Zoomed=0", "ConfirmExitDowning=0", "MaxWins=0"])
with open(os.path.join(env["VELVANE_PROGRAM_FOLDER"], "User", "VelvaneBrowser.ini"), "a",
          newline="") as f:
    f.write("[Monitor]\r\nShowMonitor=0\r\n")
runtime = os.path.join(root, "instance")
os.makedirs(runtime, mode=0o700)


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def web_processes(pid):
    return [child for child in process_tree(pid)[1:] if name_of(child) == "WebKitWebProces"
            or name_of(child).startswith("WebKitWebProc")]


process = subprocess.Popen(
    [args.driver, "leak-bare" if args.bare else "leak", env["VELVANE_PROGRAM_FOLDER"], runtime,
     "http://127.0.0.1:%d/tab" % port, str(args.tabs), str(args.batch)],
    env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def end():
    if process.poll() is None:
        tree = process_tree(process.pid)
        process.kill()
        process.wait()
        for pid in tree[1:]:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass


atexit.register(end)


def expect(prefix, timeout=600):
    deadline = time.time() + timeout
    while time.time() < deadline:
        line = process.stdout.readline()
        if not line:
            fail("the driver ended early (exit %s)" % process.poll())
        if line.startswith(prefix):
            return line.split()
    fail("no %r from the driver" % prefix)


expect("ready", 120)
# The baseline is taken once the process's memory holds still (at most the settle time).
deadline = time.time() + args.settle
last = pss_kib(process.pid)
while time.time() < deadline:
    time.sleep(0.25)
    now = pss_kib(process.pid)
    if abs(now - last) < 256:
        break
    last = now
before_rss, before_pss = rss_kib(process.pid), pss_kib(process.pid)
before_web = len(web_processes(process.pid))
print("before the first batch: RSS %.1f MiB, PSS %.1f MiB, %d web processes" % (
    before_rss / 1024.0, before_pss / 1024.0, before_web))
print()
print("%6s %6s %10s %10s %8s %13s %8s %11s" % ("batch", "tabs", "RSS (MiB)", "PSS (MiB)",
                                               "vs 1st", "web processes", "windows", "views alive"))
print("-" * 80)
rows = []
batches = (args.tabs + args.batch - 1) // args.batch
for number in range(1, batches + 1):
    process.stdin.write("next\n")
    process.stdin.flush()
    words = expect("batch ")
    # The closed tabs' web processes end by themselves: wait for that, at most the settle time.
    deadline = time.time() + args.settle
    while len(web_processes(process.pid)) > before_web and time.time() < deadline:
        time.sleep(0.25)
    rss, pss = rss_kib(process.pid), pss_kib(process.pid)
    web = len(web_processes(process.pid))
    windows = int(words[words.index("windows") + 1])
    alive = int(words[words.index("views-alive") + 1])
    rows.append((number, rss, pss, web, windows, words[2], alive))
    first = rows[0][2]
    print("%6d %6d %10.1f %10.1f %7.1f%% %13d %8d %11d%s" % (
        number, min(number * args.batch, args.tabs), rss / 1024.0, pss / 1024.0,
        100.0 * (pss - first) / first if first else 0.0, web, windows, alive,
        "" if words[2] == "loaded" else "  (not every page loaded)"), flush=True)

process.stdin.write("next\n")
process.stdin.flush()
expect("end", 60)
first_pss, first_rss = rows[0][2], rows[0][1]
worst_pss = max(abs(r[2] - first_pss) / first_pss for r in rows)
worst_rss = max(abs(r[1] - first_rss) / first_rss for r in rows)
extra_web = max(r[3] for r in rows) - before_web
print()
print("largest change against the first batch: PSS %.1f%%, RSS %.1f%% (target within %d%%)" % (
    100 * worst_pss, 100 * worst_rss, 100 * TARGET))
print("web processes after a batch beyond those before it: %d (target 0)" % max(extra_web, 0))
print("engine views of closed tabs alive after the last batch: %d (target 0)" % rows[-1][6])
met = worst_pss <= TARGET and extra_web <= 0 and rows[-1][6] == 0
print("target " + ("met" if met else "MISSED"))
sys.exit(0 if met else 2)
PY
