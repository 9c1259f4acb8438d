#!/usr/bin/env python3
"""Makes request addresses for the content filter benchmark, always the same ones (fixed seed).

About a quarter go to hosts that the list blocks (taken from its "||host^" rules), about a fifth
carry a path piece of one of its plain rules on an ordinary host, and the rest are ordinary
requests of ordinary sites: scripts, style sheets, images with ids, API calls with queries.

Usage: make_addresses.py easylist.txt addresses.txt [count]
"""
import random
import re
import sys

SEED = 20261215
WORDS = ("river maple orbit lumen cobalt harbor falcon meadow quartz willow summit pixel cedar "
         "atlas ember juniper nova prairie tundra vertex zephyr canyon delta fjord glacier "
         "horizon island jasper kestrel lagoon mosaic nebula oasis pebble quill raven sierra "
         "timber umber valley walnut yonder zenith acorn birch coral dune echo fable garnet "
         "hazel indigo jade kelp lotus marble nectar onyx poplar quarry ridge sable thistle").split()
TLDS = ["com", "org", "net", "de", "co.uk", "io", "fr", "info", "news", "edu"]
SUBS = ["www", "cdn", "static", "img", "api", "media", "assets", "m", "news", "shop"]
EXTENSIONS = ["js", "css", "png", "jpg", "webp", "svg", "woff2", "json", "html", "gif"]
FOLDERS = ["static", "assets", "js", "css", "img", "images", "media", "dist", "build", "wp-content",
           "uploads", "themes", "api/v1", "api/v2", "content", "resources", "lib", "vendor"]


def ordinary_host(rng):
    name = rng.choice(WORDS) + rng.choice(["", "-", ""]) + rng.choice(WORDS)
    return "%s.%s.%s" % (rng.choice(SUBS), name, rng.choice(TLDS))


def hex_id(rng, digits):
    return "".join(rng.choice("0123456789abcdef") for _ in range(digits))


def ordinary_path(rng):
    kind = rng.random()
    folder = "/".join(rng.choice(FOLDERS) for _ in range(rng.randint(1, 3)))
    if kind < 0.35:
        busting = "?v=" + hex_id(rng, 10) if rng.random() < 0.4 else ""
        return "/%s/%s.%s.%s%s" % (folder, rng.choice(WORDS), hex_id(rng, 8),
                                   rng.choice(["js", "css"]), busting)
    if kind < 0.65:
        return "/%s/%d/%02d/%s-%d.%s" % (folder, rng.randint(2015, 2026), rng.randint(1, 12),
                                         rng.choice(WORDS), rng.randint(1, 99999),
                                         rng.choice(["jpg", "png", "webp", "gif"]))
    if kind < 0.85:
        query = "&".join("%s=%s" % (rng.choice(WORDS), rng.choice([hex_id(rng, 6),
                                                                   str(rng.randint(0, 9999)),
                                                                   rng.choice(WORDS).upper()]))
                         for _ in range(rng.randint(1, 4)))
        return "/%s/%s?%s" % (folder, rng.choice(WORDS), query)
    return "/%s/%s.%s" % (folder, rng.choice(WORDS), rng.choice(EXTENSIONS))


def list_material(path):
    """Blocked hosts and plain path pieces of the list's network rules."""
    hosts, pieces = [], []
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.strip()
            if not line or line[0] in "![" or line.startswith("@@") or "#" in line:
                continue
            pattern = line.split("$", 1)[0]
            match = re.fullmatch(r"\|\|([a-z0-9.-]+)\^", pattern)
            if match:
                hosts.append(match.group(1))
            elif not pattern.startswith("|") and not pattern.startswith("/") or \
                    pattern.startswith("/") and not pattern.endswith("/"):
                piece = pattern.strip("|").replace("^", "/")
                if len(piece) >= 4 and not re.search(r"[\s\\{}()\[\]]", piece):
                    pieces.append(piece)
    return hosts, pieces


def filled(piece, rng):
    return re.sub(r"\*", lambda _: rng.choice(WORDS), piece)


def address_with_piece(piece, rng):
    piece = filled(piece, rng)
    scheme = rng.choice(["https", "https", "http"])
    if "://" in piece:
        rest = piece[piece.index("://") + 3:]
        host, slash, path = rest.partition("/")
        if not host[-1:].isalnum():
            host += rng.choice(WORDS) + "." + rng.choice(TLDS)
        return "%s://%s/%s" % (scheme, host, path if slash else rng.choice(WORDS) + ".js")
    host = ordinary_host(rng)
    if piece.startswith("/"):
        return "%s://%s%s" % (scheme, host, piece)
    if piece.startswith("."):
        return "%s://%s/%s/%s%s" % (scheme, host, rng.choice(FOLDERS), rng.choice(WORDS), piece)
    return "%s://%s/%s/%s%s%s" % (scheme, host, rng.choice(FOLDERS), rng.choice(["", "x-", "a_"]),
                                  piece, rng.choice(["", ".js", ".gif", "?id=%d" % rng.randint(1, 999)]))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: make_addresses.py easylist.txt addresses.txt [count]")
    count = int(sys.argv[3]) if len(sys.argv) == 4 else 100000
    rng = random.Random(SEED)
    hosts, pieces = list_material(sys.argv[1])
    if not hosts or not pieces:
        sys.exit("make_addresses.py: the list has no host or path rules to draw from")
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        for _ in range(count):
            roll = rng.random()
            if roll < 0.25:
                host = rng.choice(hosts)
                if rng.random() < 0.3:
                    host = rng.choice(SUBS) + "." + host
                address = "%s://%s%s" % (rng.choice(["https", "http"]), host, ordinary_path(rng))
            elif roll < 0.45:
                address = address_with_piece(rng.choice(pieces), rng)
            else:
                address = "%s://%s%s" % (rng.choice(["https", "https", "http"]),
                                         ordinary_host(rng), ordinary_path(rng))
            out.write(address + "\n")


if __name__ == "__main__":
    main()
