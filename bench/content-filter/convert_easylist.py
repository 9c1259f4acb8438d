#!/usr/bin/env python3
"""Turns the plain network rules of an EasyList file into Velvane content filter entries.

Velvane's entries know one wildcard, "*", with the first piece anchored at the start of the
address and a last piece after the final "*" anchored at its end; matching ignores case. How the
list's syntax is carried over:

  ||host^...   start of the host or of any subdomain: two entries, "*://host/...*" and
               "*://*.host/...*". The "^" after the host becomes "/".
  |x, x|       start and end anchors: the entry gets no "*" on that side.
  x            anywhere in the address: "*x*".
  @@rule       an exception: goes to the unfilter list.
  $options     the resource type options (script, image, ...) and third-party are dropped: the
               entry then applies to every request. Rules with options that limit them to pages
               (domain=), that act on popups, whole documents or page hiding (popup, document,
               elemhide, generichide, ...) or that change requests (csp, rewrite, redirect, ...)
               are skipped.

What cannot be expressed and is skipped: regular-expression rules, a "^" anywhere but right
after a "||" host, rules whose pattern is empty or only stars, and element-hiding rules (which
are not network rules at all). Approximations: "^" after a host stands for "/" only (an address
with a port after the host is missed), and "*://*.host/" also matches ".host/" later in the
address.

Usage: convert_easylist.py easylist.txt filter.txt unfilter.txt
Prints the counts of what was converted and skipped.
"""
import collections
import re
import sys

DROPPED_OPTIONS = {
    "script", "image", "stylesheet", "subdocument", "xmlhttprequest", "object", "media", "font",
    "ping", "other", "websocket", "webrtc", "third-party", "3p", "first-party", "1p",
    "important", "object-subrequest", "xhr", "css", "frame", "all",
}
COSMETIC = re.compile(r"#[@?$%]*#|#\+js\(|\$\$")


def option_name(option):
    return option.split("=", 1)[0].lstrip("~").strip().lower()


def split_options(body):
    """(pattern, options) of a rule body; a "$" inside a regular expression is no option."""
    at = body.rfind("$")
    if at <= 0 or body.startswith("/") and body.endswith("/"):
        return body, []
    options = body[at + 1:]
    if not re.fullmatch(r"[~\w=|.,*:/\-]+", options):
        return body, []
    return body[:at], [o for o in options.split(",") if o]


def is_regex(pattern):
    return len(pattern) > 2 and pattern.startswith("/") and pattern.endswith("/")


def convert_pattern(pattern):
    """The entries for one pattern, or (None, reason)."""
    if is_regex(pattern):
        return None, "regular expression"
    if any(c.isspace() for c in pattern):
        return None, "blank inside"
    if pattern.startswith("||"):
        rest = pattern[2:]
        end = len(rest)
        for stop in "/^":
            found = rest.find(stop)
            if found != -1:
                end = min(end, found)
        host, tail = rest[:end], rest[end:]
        if not host.strip("*"):
            return None, "empty host"
        if tail.startswith("^"):
            tail = "/" + tail[1:]
        body, end_anchored = strip_end_anchor(tail)
        if "^" in body or "|" in body:
            return None, "separator or anchor inside"
        suffix = body + ("" if end_anchored else "*")
        return ["*://" + host + suffix, "*://*." + host + suffix], None
    start_anchored = pattern.startswith("|")
    body = pattern[1:] if start_anchored else pattern
    body, end_anchored = strip_end_anchor(body)
    if "^" in body or "|" in body:
        return None, "separator or anchor inside"
    if not body.strip("*"):
        return None, "matches everything"
    entry = ("" if start_anchored else "*") + body + ("" if end_anchored else "*")
    return [entry], None


def strip_end_anchor(text):
    if text.endswith("|"):
        return text[:-1], True
    return text, False


def convert(lines):
    filter_entries, unfilter_entries = [], []
    counts = collections.Counter()
    for raw in lines:
        line = raw.strip()
        if not line or line.startswith("!") or line.startswith("["):
            counts["comment or header"] += 1
            continue
        if COSMETIC.search(line):
            counts["skipped: element hiding"] += 1
            continue
        exception = line.startswith("@@")
        body = line[2:] if exception else line
        pattern, options = split_options(body)
        unsupported = sorted({option_name(o) for o in options} - DROPPED_OPTIONS)
        if unsupported:
            counts["skipped: option " + unsupported[0]] += 1
            continue
        entries, reason = convert_pattern(pattern.lower())
        if entries is None:
            counts["skipped: " + reason] += 1
            continue
        kind = "exception" if exception else "block rule"
        counts["converted " + kind + (" (options dropped)" if options else "")] += 1
        (unfilter_entries if exception else filter_entries).extend(entries)
    return filter_entries, unfilter_entries, counts


def unique(entries):
    seen = set()
    return [e for e in entries if not (e in seen or seen.add(e))]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-2])
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        filter_entries, unfilter_entries, counts = convert(f)
    filter_entries, unfilter_entries = unique(filter_entries), unique(unfilter_entries)
    for path, entries in ((sys.argv[2], filter_entries), (sys.argv[3], unfilter_entries)):
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.writelines(entry + "\n" for entry in entries)
    for what, count in sorted(counts.items()):
        print("  %-48s %7d" % (what, count))
    print("  %-48s %7d" % ("content filter entries written", len(filter_entries)))
    print("  %-48s %7d" % ("content unfilter entries written", len(unfilter_entries)))


if __name__ == "__main__":
    main()
