#!/usr/bin/env python3
"""The compiler cache keeps no object for a header that changed while it
compiled.

A header saved during a build is read by the compiler in one version and
hashed by ccache in the next; with ccache's check of such headers switched
off (the include_file_mtime and include_file_ctime sloppiness) the object of
the old header was kept under the new one and came back from the cache for
every later build of it. Usage: check_build_cache.py SLOPPINESS (the value
the build hands ccache). With ccache installed, a compile of a header newer
than the compile is run through it with that sloppiness in a cache of its
own, and must leave no direct-mode entry behind.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

FORBIDDEN = ("include_file_mtime", "include_file_ctime")


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    sloppiness = argv[1]
    wrong = [word for word in sloppiness.split(",") if word.strip() in FORBIDDEN]
    if wrong:
        print(f"the build's ccache sloppiness {sloppiness!r} turns off the check of headers changed "
              f"during a compile ({', '.join(wrong)})")
        return 1
    ccache = shutil.which("ccache")
    compiler = shutil.which("c++") or shutil.which("g++")
    if ccache is None or compiler is None:
        print("ccache or a compiler is missing: only the setting was checked")
        return 0
    with tempfile.TemporaryDirectory() as folder:
        header = os.path.join(folder, "changing.h")
        source = os.path.join(folder, "user.cpp")
        cache = os.path.join(folder, "cache")
        os.mkdir(cache)
        with open(header, "w") as f:
            f.write("int changing = 1;\n")
        with open(source, "w") as f:
            f.write('#include "changing.h"\nint read_changing() { return changing; }\n')
        # Saved while the compile runs: newer than its start.
        later = time.time() + 30
        os.utime(header, (later, later))
        env = dict(os.environ, CCACHE_DIR=cache, CCACHE_SLOPPINESS=sloppiness)
        env.pop("CCACHE_DISABLE", None)
        subprocess.run([ccache, compiler, "-c", source, "-o", os.path.join(folder, "user.o")], cwd=folder,
                       env=env, check=True)
        manifests = [name for _, _, files in os.walk(cache) for name in files if name.endswith("M")]
        if manifests:
            print("ccache kept a direct-mode entry for a header newer than the compile")
            return 1
    print("build cache holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
