#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the browser site: the page, the program and its data, icons, manifest, service worker.

The service worker caches the site's files under a name made from their content, so a new build
is a new cache: a player offline starts the version last seen, and a new version served replaces
the old one. The icons are drawn from the app icon at build time.
"""
import argparse
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

# Icons for the manifest and for home screens that read only the page's links.
ICON_SIZES = (192, 512)
APPLE_TOUCH_SIZE = 180
FAVICON_SIZE = 32


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, type=Path)
    ap.add_argument("--page", required=True, type=Path, help="the web/ folder of the sources")
    ap.add_argument("--program", required=True, type=Path, help="tovelin.js; tovelin.wasm beside it")
    ap.add_argument("--data", required=True, type=Path)
    ap.add_argument("--data-js", required=True, type=Path)
    ap.add_argument("--icon", required=True, type=Path)
    ap.add_argument("--rsvg-convert", required=True)
    ap.add_argument("--font", required=True, type=Path, help="the font the page's own texts use")
    args = ap.parse_args()

    out: Path = args.out
    # Written beside the old site and swapped in, so a server running on it never serves half.
    tmp = out.with_name(out.name + ".new")
    shutil.rmtree(tmp, ignore_errors=True)
    tmp.mkdir(parents=True)

    wasm = args.program.with_suffix(".wasm")
    for src in (args.program, wasm, args.data, args.data_js):
        shutil.copy2(src, tmp / src.name)
    for name in ("index.html", "page.js", "page.css"):
        shutil.copy2(args.page / name, tmp / name)

    (tmp / "fonts").mkdir()
    shutil.copy2(args.font, tmp / "fonts" / args.font.name)

    icons = tmp / "icons"
    icons.mkdir()
    for size in ICON_SIZES + (APPLE_TOUCH_SIZE, FAVICON_SIZE):
        subprocess.run([args.rsvg_convert, "--width", str(size), "--height", str(size),
                        "--output", str(icons / f"icon-{size}.png"), str(args.icon)], check=True)

    manifest = json.loads((args.page / "manifest.webmanifest").read_text())
    manifest["icons"] = [
        {"src": f"icons/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
        for s in ICON_SIZES
    ]
    (tmp / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")

    # Every file but the worker itself, in a stable order; the version is their content's hash.
    files = sorted(p.relative_to(tmp).as_posix() for p in tmp.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        digest.update(hashlib.sha256((tmp / name).read_bytes()).digest())
    version = digest.hexdigest()[:16]

    worker = (args.page / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    (tmp / "sw.js").write_text(worker)
    (tmp / "version.txt").write_text(version + "\n")

    old = out.with_name(out.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if out.exists():
        out.rename(old)
    tmp.rename(out)
    shutil.rmtree(old, ignore_errors=True)
    print(f"site {out}: version {version}, {len(files) + 1} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
