#!/usr/bin/env python3
"""Makes typed requests for the subscription filter benchmark, always the same ones (fixed seed).

Each line is "type<TAB>page address<TAB>request address". The material comes from the lists'
own rules so that their options take part: hosts of "||host^" rules with the types they name
(and, as often, types they do not), pages on the sites of "$domain=" options (included and
excluded ones), path pieces of plain rules, addresses that exceptions allow, first-party requests
of a page's own site, and ordinary requests of ordinary sites.

Usage: make_requests.py requests.txt count list.txt...
"""
import random
import re
import sys

from make_addresses import (SUBS, TLDS, WORDS, address_with_piece, ordinary_host,
                            ordinary_path)

SEED = 20261216
TYPES = ["script", "image", "stylesheet", "subdocument", "xmlhttprequest", "media", "font",
         "websocket", "other", "ping", "object"]
TYPE_ALIASES = {"xhr": "xmlhttprequest", "css": "stylesheet", "frame": "subdocument",
                "doc": "document", "beacon": "ping"}
EXTENSION_TYPES = [(r"\.js(\?|$)", "script"), (r"\.css(\?|$)", "stylesheet"),
                   (r"\.(png|jpe?g|gif|webp|svg|ico)(\?|$)", "image"),
                   (r"\.(woff2?|ttf)(\?|$)", "font"), (r"\.html?(\?|$)", "subdocument")]


class Rule:
    def __init__(self, pattern, types, sites, excluded, exception):
        self.pattern, self.types, self.sites = pattern, types, sites
        self.excluded, self.exception = excluded, exception


def read_rules(paths):
    rules = []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for raw in f:
                line = raw.strip()
                if not line or line[0] in "![" or "##" in line or "#@#" in line or "#?#" in line:
                    continue
                exception = line.startswith("@@")
                if exception:
                    line = line[2:]
                pattern, _, options = line.partition("$")
                types, sites, excluded = [], [], []
                for option in options.split(",") if options else []:
                    name, _, value = option.partition("=")
                    name = TYPE_ALIASES.get(name, name)
                    if name in ("domain", "from"):
                        for site in value.split("|"):
                            (excluded if site.startswith("~") else sites).append(site.lstrip("~"))
                    elif name in TYPES or name == "document":
                        types.append(name)
                rules.append(Rule(pattern, types, sites, excluded, exception))
    return rules


def type_for(address, rng):
    for pattern, kind in EXTENSION_TYPES:
        if re.search(pattern, address.lower()):
            return kind if rng.random() < 0.8 else rng.choice(TYPES)
    return rng.choice(["xmlhttprequest", "script", "image", "other", "subdocument"])


def page_for(rule, rng):
    roll = rng.random()
    if rule.sites and roll < 0.6:
        site = rng.choice(rule.sites).replace("*", rng.choice(TLDS))
        return "https://%s/%s.html" % (site if rng.random() < 0.5 else "www." + site,
                                       rng.choice(WORDS))
    if rule.excluded and roll < 0.8:
        site = rng.choice(rule.excluded).replace("*", rng.choice(TLDS))
        return "https://%s/" % site
    return "https://%s/%s.html" % (ordinary_host(rng), rng.choice(WORDS))


def host_address(pattern, rng):
    match = re.fullmatch(r"\|\|([a-z0-9.-]+)\^?(/[^*^|]*)?", pattern)
    if not match:
        return None
    host = match.group(1)
    if host.endswith("."):  # "||name." stands for the name under any top-level domain
        host += rng.choice(TLDS) if not host[:-1].replace(".", "").isdigit() else "7"
    if rng.random() < 0.3:
        host = rng.choice(SUBS) + "." + host
    path = match.group(2) or ""
    return "%s://%s%s%s" % (rng.choice(["https", "http"]), host, path, ordinary_path(rng))


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: make_requests.py requests.txt count list.txt...")
    out_path, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(SEED)
    rules = read_rules(sys.argv[3:])
    hosted = [r for r in rules if r.pattern.startswith("||") and not r.exception]
    plain = [r for r in rules if not r.pattern.startswith(("||", "/", "|")) and len(r.pattern) >= 4
             and not re.search(r"[\s\\{}()\[\]]", r.pattern) and not r.exception]
    exceptions = [r for r in rules if r.exception and r.pattern.startswith("||")]
    with_options = [r for r in hosted + plain if r.types or r.sites or r.excluded]
    with open(out_path, "w", encoding="utf-8", newline="\n") as out:
        for _ in range(count):
            roll = rng.random()
            kind = None
            if roll < 0.20:
                rule = rng.choice(with_options)
                address = host_address(rule.pattern, rng) if rule.pattern.startswith("||") \
                    else address_with_piece(rule.pattern.strip("|").replace("^", "/"), rng)
                page = page_for(rule, rng)
                if rule.types and rng.random() < 0.7:
                    kind = rng.choice(rule.types)
            elif roll < 0.35:
                rule = rng.choice(hosted)
                address = host_address(rule.pattern, rng)
                page = page_for(rule, rng)
            elif roll < 0.50:
                rule = rng.choice(plain)
                address = address_with_piece(rule.pattern.replace("^", "/"), rng)
                page = page_for(rule, rng)
            elif roll < 0.55:
                rule = rng.choice(exceptions)
                address = host_address(rule.pattern, rng)
                page = page_for(rule, rng)
                if rule.types:
                    kind = rng.choice(rule.types)
            elif roll < 0.65:
                host = ordinary_host(rng)
                address = "https://%s%s" % (host, ordinary_path(rng))
                page = "https://%s/" % (rng.choice(SUBS) + "." + host.split(".", 1)[1])
            elif roll < 0.68:
                address = "https://%s/%s.html" % (ordinary_host(rng), rng.choice(WORDS))
                page, kind = address, "document"
            else:
                address = "%s://%s%s" % (rng.choice(["https", "https", "http"]),
                                         ordinary_host(rng), ordinary_path(rng))
                page = "https://%s/%s.html" % (ordinary_host(rng), rng.choice(WORDS))
            if address is None:
                address = "https://%s%s" % (ordinary_host(rng), ordinary_path(rng))
            if kind is None:
                kind = type_for(address, rng)
            if kind == "document":
                page = address
            out.write("%s\t%s\t%s\n" % (kind, page, address))


if __name__ == "__main__":
    main()
