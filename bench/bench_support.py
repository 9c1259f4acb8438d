"""What the benchmark scripts share: an X server of their own, fresh browser sessions, and the
memory of a browser with its engine processes read from /proc."""
import atexit
import http.server
import os
import random
import signal
import shutil
import socket
import subprocess
import tempfile
import threading
import time


def display_ready(number, server):
    """True once the server on :number takes connections; False when it gave up."""
    deadline = time.time() + 5
    while time.time() < deadline and server.poll() is None:
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect("/tmp/.X11-unix/X%d" % number)
            return True
        except OSError:
            time.sleep(0.05)
        finally:
            probe.close()
    return False


def start_xvfb():
    """An X server on a display of its own (other test runs may hold the low numbers); None when
    none would start."""
    for _ in range(20):
        number = random.randint(200, 899)
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        if display_ready(number, server):
            return server, ":%d" % number
        if server.poll() is None:
            server.terminate()
        server.wait()
    return None


def serve_and_start_xvfb(handler, work, fail, server_class=http.server.ThreadingHTTPServer):
    """A loopback server for handler on a free port, answering from a thread, and an X server of
    the script's own; both stop, and the work folder goes, when the script ends. Returns (port,
    display)."""
    listener = server_class(("127.0.0.1", 0), handler)
    threading.Thread(target=listener.serve_forever, daemon=True).start()
    started = start_xvfb()
    if started is None:
        listener.shutdown()
        fail("Xvfb did not start")
    xvfb, display = started

    def clean_up():
        listener.shutdown()
        if xvfb.poll() is None:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    atexit.register(clean_up)
    return listener.server_address[1], display


def session_env(work, display, velvane, settings):
    """A fresh home for one browser session (no profile, cache or instance left from before),
    and a program folder for Velvane beside the executable's resources whose settings file holds
    the given lines. Returns the environment and the session's folder."""
    root = tempfile.mkdtemp(dir=work, prefix="session-")
    env = dict(os.environ)
    env.update({
        "DISPLAY": display,
        "HOME": root,
        "XDG_DATA_HOME": os.path.join(root, "data"),
        "XDG_CACHE_HOME": os.path.join(root, "cache"),
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "XDG_RUNTIME_DIR": os.path.join(root, "run"),
    })
    for key in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
    program = os.path.join(root, "program")
    os.makedirs(os.path.join(program, "User"))
    for folder in ("Resource", "Language", "skin"):
        source = os.path.join(os.path.dirname(os.path.abspath(velvane)), folder)
        if os.path.isdir(source):
            os.symlink(source, os.path.join(program, folder))
    with open(os.path.join(program, "User", "VelvaneBrowser.ini"), "w", newline="") as f:
        f.write("[Settings]\r\n" + "".join(line + "\r\n" for line in settings))
    env["VELVANE_PROGRAM_FOLDER"] = program
    return env, root



def children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        except (OSError, ValueError):
            continue
        if ppid == pid:
            found.append(int(entry))
    return found


def process_tree(pid):
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children_of(current))
    return tree


def name_of(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return ""


def pss_kib(pid):
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def browser_pss(pid):
    total = pss_kib(pid)
    for child in process_tree(pid)[1:]:
        if name_of(child).startswith("WebKit"):
            total += pss_kib(child)
    return total


def end_session(process, engine_grace=5):
    """Ends a browser we started and the engine processes it started, by their ids: the engine's
    processes get engine_grace seconds to end by themselves before they are killed."""
    tree = process_tree(process.pid)
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    deadline = time.time() + engine_grace
    for pid in tree[1:]:
        while time.time() < deadline and os.path.exists("/proc/%d" % pid) and \
                name_of(pid).startswith("WebKit"):
            time.sleep(0.05)
        if os.path.exists("/proc/%d" % pid) and name_of(pid).startswith("WebKit"):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
