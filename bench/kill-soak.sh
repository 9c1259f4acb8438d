#!/usr/bin/env bash
# Kill -9 soak: the program (build/soak_driver, the whole program with a driver acting as the
# user) on a program folder with 20 loopback pages, two groups, favourites and collector text;
# then, round after round: start, one action that writes files (close a tab, change an option,
# add a popup filter entry, collect a line of text), SIGKILL at a random moment within the next
# second, and check what the kill left:
#   - every file under User/ and the groups folder parses (INI lines, group and shortcut files,
#     the history database), none is empty or cut short that was whole before
#   - the next start's crash recovery offers the pages (the Page Manager with the last visit)
#   - nothing the user saved more than one write interval before the kill is lost: settings and
#     filter entries (written at once, interval 1 s), collector text (written every 5 s)
# Closed tabs reach Visiting.ini on the status timer (about 31 s) and are not checked for loss:
# a round is far shorter.
#
# Usage: bench/kill-soak.sh [--rounds N] [--seed N] [--driver PATH]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELVANE_BUILD_DIR:-$here/build}"

PYTHONPATH="$here/bench${PYTHONPATH:+:$PYTHONPATH}" exec python3 - "$build" "$@" <<'PY'
import bench_support
from bench_support import name_of, process_tree
import argparse
import atexit
import http.server
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

build_dir = sys.argv[1]
parser = argparse.ArgumentParser(prog="kill-soak.sh")
parser.add_argument("--rounds", type=int, default=100)
parser.add_argument("--seed", type=int, default=None)
parser.add_argument("--driver", default=os.path.join(build_dir, "soak_driver"))
args = parser.parse_args(sys.argv[2:])

seed = args.seed if args.seed is not None else random.randrange(1 << 30)
rng = random.Random(seed)
INTERVALS = {"option": 1.0, "filter": 1.0, "collector": 5.0 + 1.0}


def fail(message):
    print("kill-soak: " + message, file=sys.stderr)
    sys.exit(1)


if not os.access(args.driver, os.X_OK):
    fail("soak_driver not found at " + args.driver + " (cmake --build build --target soak_driver)")

work = tempfile.mkdtemp(prefix="velvane-kill-")
atexit.register(shutil.rmtree, work, True)


# ---- 20 pages with an image and a script each ----------------------------------------------
class Server(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/image"):
            body, kind = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04"
                          b"\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D"
                          b"\x01\x00;", "image/gif")
        else:
            number = self.path.strip("/").split("?")[0]
            body = ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>Page %s</title></head>"
                    "<body><h1>Page %s</h1><img src='/image%s.gif'><form><input name='q'></form>"
                    "<script>document.body.appendChild(document.createTextNode(location.href));"
                    "</script></body></html>" % (number, number, number)).encode()
            kind = "text/html"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *_):
        pass


port, display = bench_support.serve_and_start_xvfb(Server, work, fail)
pages = ["http://127.0.0.1:%d/page%02d" % (port, i) for i in range(1, 21)]

# ---- the program folder -----------------------------------------------------------------------
env, root = bench_support.session_env(
    work, display, os.path.join(build_dir, "velvane"),
    ["UseLngFile=0", "StartupMode=3", "Zoomed=0", "UseDefaultFavPath=0", "FavPath=./Favorites/",
     "PlayPopupFilterSound=0", "ConfirmExitDowning=0", "LazyRestore=1"])
program = env["VELVANE_PROGRAM_FOLDER"]
runtime = os.path.join(root, "instance")
os.makedirs(runtime, mode=0o700)
user = os.path.join(program, "User")
groups = os.path.join(program, "groups")
favorites = os.path.join(program, "Favorites")
os.makedirs(groups)
os.makedirs(os.path.join(favorites, "Soak"))


def write(path, text):
    with open(path, "w", newline="") as f:
        f.write(text)


with open(os.path.join(user, "VelvaneBrowser.ini"), "a", newline="") as f:
    f.write("[Monitor]\r\nShowMonitor=0\r\n")
write(os.path.join(user, "LastVisit.ini"), "[LastVisit]\r\n" + "".join(
    "name%d=Page %d\r\nurl%d=%s\r\n" % (i, i + 1, i, page) for i, page in enumerate(pages)))
for name, members in (("Soak A", pages[:10]), ("Soak B", pages[10:])):
    write(os.path.join(groups, name + ".cgp"), "[Group]\r\n" + "".join(
        "name%d=Page %d\r\nurl%d=%s\r\n" % (i, i + 1, i, page) for i, page in enumerate(members)))
for i, page in enumerate(pages[:5]):
    write(os.path.join(favorites, "Soak", "Page %d.url" % (i + 1)),
          "[InternetShortcut]\r\nURL=%s\r\n" % page)
write(os.path.join(user, "CollectorText.txt"), "".join("kept line %d\r\n" % i for i in range(50)))


# ---- checks -----------------------------------------------------------------------------------
def watched_files():
    for folder in (user, groups, favorites):
        for base, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(base, name)
                if not name.endswith((".tmp", "-wal", "-shm", "-journal")) and ".tmp" not in name:
                    yield path


def ini_problem(data):
    text = data.decode("utf-8", errors="replace")
    if text and not text.endswith("\n"):
        return "last line cut short"
    for number, line in enumerate(text.split("\n"), 1):
        line = line.rstrip("\r")
        if not line or line.startswith(";") or (line.startswith("[") and line.endswith("]")):
            continue
        if "=" not in line:
            return "line %d is no key: %r" % (number, line[:60])
    return None


def sqlite_problem(path):
    copy = os.path.join(work, "check.sqlite")
    for suffix in ("", "-wal"):
        if os.path.exists(path + suffix):
            shutil.copyfile(path + suffix, copy + suffix)
        elif os.path.exists(copy + suffix):
            os.remove(copy + suffix)
    try:
        connection = sqlite3.connect(copy)
        answer = connection.execute("PRAGMA integrity_check").fetchone()[0]
        connection.close()
        return None if answer == "ok" else answer
    except sqlite3.Error as error:
        return str(error)


def file_problem(path, before):
    with open(path, "rb") as f:
        data = f.read()
    if not data and before.get(path):
        return "empty, was %d bytes" % before[path]
    if path.endswith((".ini", ".cgp", ".url")):
        return ini_problem(data)
    if path.endswith(".sqlite"):
        return sqlite_problem(path)
    if path.endswith(".txt") and before.get(path) and not data.endswith(b"\n"):
        return "last line cut short"
    return None


def ini_values(path, section):
    values, current = {}, None
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line.startswith("[") and line.endswith("]"):
                    current = line[1:-1]
                elif current == section and "=" in line:
                    key, value = line.split("=", 1)
                    values[key] = value
    except OSError:
        pass
    return values


def present(action, detail):
    if action == "option":
        return ini_values(os.path.join(user, "VelvaneBrowser.ini"), "Settings").get("MaxWins") == \
            detail.split()[1]
    if action == "filter":
        return detail in ini_values(os.path.join(user, "Filter.ini"), "PopFilter").values()
    if action == "collector":
        try:
            with open(os.path.join(user, "CollectorText.txt"), encoding="utf-8",
                      errors="replace") as f:
                return detail in f.read()
        except OSError:
            return False
    return True


# ---- the rounds ---------------------------------------------------------------------------------
def kill_tree(process):
    tree = process_tree(process.pid)
    for pid in tree:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    process.wait()
    for pid in tree[1:]:
        deadline = time.time() + 5
        while os.path.exists("/proc/%d" % pid) and name_of(pid) and time.time() < deadline:
            time.sleep(0.02)


sizes = {}
saved = {}          # action -> the newest detail that must survive, once it was on disk
problems, losses, offered, rounds_done = [], [], [], 0
actions = ["close", "option", "filter", "collector"]
print("seed %d, %d rounds, program folder %s" % (seed, args.rounds, program), flush=True)
for number in range(1, args.rounds + 1):
    action = rng.choice(actions)
    tag = "r%03d" % number
    process = subprocess.Popen([args.driver, "kill", program, runtime, action, tag], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    did, dialog_pages = None, None
    deadline = time.time() + 60
    while time.time() < deadline:
        line = process.stdout.readline()
        if not line:
            break
        if line.startswith("dialog "):
            dialog_pages = int(line.split()[1])
        if line.startswith("did "):
            did = line.split(None, 2)[1:]
            break
    if did is None:
        kill_tree(process)
        problems.append("round %d: the driver did not act (exit %s)" % (number, process.returncode))
        continue
    acted = time.time()
    time.sleep(rng.random())
    killed = time.time()
    kill_tree(process)
    rounds_done += 1
    if number > 1:
        offered.append(dialog_pages or 0)
        if not dialog_pages:
            problems.append("round %d: the crash recovery offered no pages" % number)
    for path in sorted(watched_files()):
        problem = file_problem(path, sizes)
        if problem:
            problems.append("round %d: %s: %s" % (number, os.path.relpath(path, program), problem))
    for path in list(sizes):
        if not os.path.exists(path) and sizes[path] and not path.endswith("Visiting.ini"):
            problems.append("round %d: %s is gone" % (number, os.path.relpath(path, program)))
    sizes = {path: os.path.getsize(path) for path in watched_files()}
    # What this round saved, when the kill came late enough; and what earlier rounds saved.
    kind, detail = did[0], did[1] if len(did) > 1 else ""
    if kind in INTERVALS:
        value = detail
        if present(kind, value):
            saved.setdefault(kind, []).append(value)
        elif killed - acted > INTERVALS[kind]:
            losses.append("round %d: %s %s lost %.2f s after it was made" %
                          (number, kind, value, killed - acted))
    for earlier, values in saved.items():
        newest = values[-1:] if earlier == "option" else values
        for value in newest:
            if not present(earlier, value):
                losses.append("round %d: %s %s saved in an earlier round is gone" %
                              (number, earlier, value))
                values.remove(value)
    print("round %3d %-9s killed %.2f s after the action%s; damaged files so far %d, losses %d" % (
        number, kind, killed - acted,
        "" if number == 1 else ", recovery offered %s pages" % (dialog_pages or 0),
        len(problems), len(losses)), flush=True)

print()
print("rounds: %d of %d; seed %d" % (rounds_done, args.rounds, seed))
print("pages offered by the crash recovery: min %s, max %s" % (
    min(offered) if offered else "-", max(offered) if offered else "-"))
print("kept across rounds: " + ", ".join("%s %d" % (k, len(v)) for k, v in sorted(saved.items())))
print("files damaged or emptied: %d" % len(problems))
for problem in problems[:30]:
    print("  " + problem)
print("losses: %d" % len(losses))
for loss in losses[:30]:
    print("  " + loss)
sys.exit(0 if not problems and not losses else 2)
PY
