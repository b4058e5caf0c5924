#!/usr/bin/env python3
"""Hostile stores and asset folders on the real game binary, under strace.

Each case gives the binary a data folder with a store no game wrote, or an
asset folder with one damaged or missing file, plays a short script, and
checks that the run
  - ends normally (exit 0) and leaves a store that still loads,
  - makes no file system call (strace -f -e trace=file) that writes outside
    its data folder and the working folder of its dumps, and touches no path
    a hostile stored name points at,
  - keeps what can be kept (the maps the case expects to survive),
  - names the bad file in exactly one line of its log.

Usage: scripts/hostile_files.py [--keep] BINARY ASSETS [BINARY ASSETS ...]
(scripts/hostile_files.sh picks the release and sanitizer builds.)
"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

STEP_SCRIPT_WITH_MAPS = """wait 4.5
tap Canvas/start
wait 1
dump list.json
pause
resume
wait 0.5
dump end.json
"""

# With one saved map: the map list, the map opened, a house built, the map
# left (its thumbnail is written), the list again.
STEP_SCRIPT_PLAY = """wait 4.5
tap Canvas/start
wait 1
dump list.json
tap Canvas/SelectMap/map_2/map
wait 1
tap Canvas/banzi/selectButton_jianzhu/jianzhu
tap Map/MoveMap/Cells/5_5
wait 0.3
tap Canvas/Back
wait 1.5
dump end.json
"""

# Up to the map list only (for an asset folder without it).
STEP_SCRIPT_LIST = """wait 4.5
tap Canvas/start
wait 1.5
dump list.json
"""

# Up to the opened map only (for an asset folder without the game screen).
STEP_SCRIPT_OPEN = """wait 4.5
tap Canvas/start
wait 1
tap Canvas/SelectMap/map_2/map
wait 1.5
dump game.json
"""


# ---------------------------------------------------------------- the store
def encode_store(entries):
    """The preference file format of docs/prefs.md."""
    records = b""
    for key in sorted(entries, key=lambda k: k.encode()):
        value = entries[key]
        raw_key = key.encode()
        if isinstance(value, int):
            records += struct.pack("<BI", 1, len(raw_key)) + raw_key + struct.pack("<i", value)
        else:
            raw = value.encode() if isinstance(value, str) else value
            records += struct.pack("<BI", 2, len(raw_key)) + raw_key
            records += struct.pack("<I", len(raw)) + raw
    body = b"TTPREFS1" + struct.pack("<II", len(records), len(entries)) + records
    return body + struct.pack("<I", zlib.crc32(body) & 0xFFFFFFFF)


def decode_store(data):
    """The entries of a good store file, or None."""
    if len(data) < 20 or data[:8] != b"TTPREFS1":
        return None
    if zlib.crc32(data[:-4]) & 0xFFFFFFFF != struct.unpack("<I", data[-4:])[0]:
        return None
    size, count = struct.unpack("<II", data[8:16])
    at, entries = 16, {}
    for _ in range(count):
        kind, key_size = struct.unpack("<BI", data[at:at + 5])
        at += 5
        key = data[at:at + key_size].decode(errors="replace")
        at += key_size
        if kind == 1:
            entries[key] = struct.unpack("<i", data[at:at + 4])[0]
            at += 4
        else:
            (text_size,) = struct.unpack("<I", data[at:at + 4])
            at += 4
            entries[key] = data[at:at + text_size].decode(errors="replace")
            at += text_size
    return entries


def played(**more):
    """A store of a player past the first launch and the tutorial."""
    entries = {"FirstOpenGame": 1, "Teach": 1, "PlayGame": 3}
    entries.update(more)
    return entries


MEGABYTE = 1 << 20

# name, entries, extra set-up (data folder), the stored names that must
# survive the run, a stored name that must never reach the file system,
# and a text the log must have.
STORE_CASES = [
    ("map names that climb out of the data folder",
     played(mapnumber=3, Map_Number_1="../../x", Map_Number_2="/tmp/hostile-absolute",
            Map_Number_3="map_3", map_3_8_8="住房"),
     None, {"Map_Number_3": "map_3", "map_3_8_8": "住房"}, ["x.png", "hostile-absolute"], None),
    ("a slot count of -1",
     played(mapnumber=-1, Map_Number_1="map_1", map_1_8_8="住房"),
     None, {"Map_Number_1": "map_1"}, [], "Stored map count -1 is outside 0 to 6"),
    ("a slot count of 2^31 - 1",
     played(mapnumber=2**31 - 1, Map_Number_1="map_1", map_1_8_8="住房"),
     None, {"Map_Number_1": "map_1", "map_1_8_8": "住房"}, [],
     "Stored map count 2147483647 is outside 0 to 6"),
    ("a slot count of -2^31",
     played(mapnumber=-2**31, Map_Number_1="map_1"),
     None, {"Map_Number_1": "map_1"}, [], "Stored map count -2147483648 is outside 0 to 6"),
    ("cells naming no kind",
     played(mapnumber=1, Map_Number_1="map_1", map_1_3_3="NoSuchKind", map_1_4_4="\x00\xff",
            map_1_8_8="住房", **{"map_1_-5_99999": "住房"}),
     None, {"Map_Number_1": "map_1", "map_1_8_8": "住房"}, [], None),
    ("1 MB texts",
     played(mapnumber=2, Map_Number_1="a" * MEGABYTE, Map_Number_2="map_2",
            map_2_4_4="b" * MEGABYTE, map_2_8_8="住房"),
     None, {"Map_Number_2": "map_2", "map_2_8_8": "住房"}, [], None),
]


def hundred_megabyte_store(data):
    """A store of 100 MB (a well-formed one: a 100 MB text), with a good
    backup beside it: the store is refused as too big and set aside, the
    backup's towns are kept."""
    with open(os.path.join(data, "prefs.dat"), "wb") as out:
        out.write(encode_store(played(mapnumber=1, Map_Number_1="map_1",
                                      huge="z" * (100 * MEGABYTE))))
    with open(os.path.join(data, "prefs.dat.bak"), "wb") as out:
        out.write(encode_store(played(mapnumber=1, Map_Number_1="map_1", map_1_8_8="医院")))


def hundred_megabyte_garbage(data):
    with open(os.path.join(data, "prefs.dat"), "wb") as out:
        out.write(b"TTPREFS1" + os.urandom(4096) * (25 * 1024))


STORE_FILE_CASES = [
    ("a 100 MB store with a good backup", hundred_megabyte_store,
     {"Map_Number_1": "map_1", "map_1_8_8": "医院"}, "prefs.dat"),
    ("100 MB of garbage as the store", hundred_megabyte_garbage, {}, "prefs.dat"),
]


# ----------------------------------------------------------------- assets
def truncate_half(path):
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)  # the copy is hard-linked to the original
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


def garbage(path):
    os.remove(path)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 16)


def remove(path):
    os.remove(path)


# name, resource file under the asset folder, damage, the script. Each runs
# with a saved map (SAVED_TOWN); the log must name the file in one line.
ASSET_CASES = [
    # Without its card template the map list shows no maps: the list only.
    ("a damaged template", "Prefab/SelectMap/map.json", truncate_half, STEP_SCRIPT_LIST),
    ("a damaged cell template", "Prefab/Game/1x1/住房.json", truncate_half, STEP_SCRIPT_PLAY),
    ("a damaged picture", "UI/Start/start.png", garbage, STEP_SCRIPT_PLAY),
    ("a damaged sound", "Audio/Intro/logo.wav", garbage, STEP_SCRIPT_PLAY),
    ("a damaged music loop", "Audio/背景音乐/片头.wav", garbage, STEP_SCRIPT_PLAY),
    ("a missing scene", "Scenes/SelectMap.json", remove, STEP_SCRIPT_LIST),
    ("a damaged scene", "Scenes/Game.json", truncate_half, STEP_SCRIPT_OPEN),
]
SAVED_TOWN = played(mapnumber=1, Map_Number_1="map_1", map_1_8_8="住房")


# ------------------------------------------------------------ the checking
WRITE_CALLS = ("creat", "unlink", "unlinkat", "rename", "renameat", "renameat2", "mkdir",
               "mkdirat", "rmdir", "symlink", "symlinkat", "link", "linkat", "truncate",
               "chmod", "fchmodat", "utimensat")
CALL = re.compile(r'^(?:\[pid +\d+\] )?(?:\d+ +)?(\w+)\((.*)\)\s+= (-?\d+)')
PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')
# What SDL, the sound and the sanitizers open for writing wherever a game runs.
ALLOWED_WRITES = ("/dev/null", "/dev/shm/", "/dev/snd/", "/dev/dri/", "/proc/self/",
                  "/dev/tty", "/dev/pts/")


def unescape(path):
    return path.encode("latin-1", "backslashreplace").decode("unicode_escape").encode(
        "latin-1").decode("utf-8", "replace")


def file_calls(trace):
    """(call, [paths], flags text, result) for every file call of the trace."""
    with open(trace, errors="replace") as f:
        for line in f:
            m = CALL.match(line.strip())
            if not m:
                continue
            call, args, result = m.group(1), m.group(2), int(m.group(3))
            yield call, [unescape(p) for p in PATH.findall(args)], args, result


def outside(path, allowed):
    real = os.path.normpath(path)
    return not any(real == a or real.startswith(a.rstrip("/") + "/") for a in allowed)


def check_trace(trace, work, data, assets, never):
    problems = []
    allowed_writes = [data, work] + list(ALLOWED_WRITES)
    scratch = os.path.dirname(work)
    for call, paths, args, result in file_calls(trace):
        writes = call in WRITE_CALLS or (
            call in ("open", "openat") and re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", args))
        for path in paths:
            if not path.startswith("/"):
                path = os.path.join(work, path)
            if writes and outside(path, allowed_writes) and not path.startswith(ALLOWED_WRITES):
                problems.append(f"writes outside: {call} {path} = {result}")
            if path.startswith(scratch) and outside(path, [data, work, assets]):
                problems.append(f"reaches outside its folders: {call} {path}")
            for name in never:
                if name in path:
                    problems.append(f"touches the hostile name {name}: {call} {path}")
    return problems


def log_lines(data):
    try:
        with open(os.path.join(data, "log.txt"), errors="replace") as f:
            return f.read().splitlines()
    except OSError:
        return []


def run_case(binary, assets, work, data, script, traced=True):
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(work, "play.txt"), "w") as f:
        f.write(script)
    trace = os.path.join(work, "trace.txt")
    command = [binary, "--headless", "--data-dir", data, "--assets", assets, "--lang", "English",
               "--script", os.path.join(work, "play.txt")]
    if traced:
        command = ["strace", "-f", "-qq", "-e", "trace=file", "-o", trace] + command
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy",
               ASAN_OPTIONS=f"detect_leaks={0 if traced else 1}:abort_on_error=1")
    done = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True,
                          errors="replace", timeout=600)
    return done.returncode, done.stderr, trace


def stored(data):
    try:
        with open(os.path.join(data, "prefs.dat"), "rb") as f:
            return decode_store(f.read())
    except OSError:
        return None


def main():
    arguments = sys.argv[1:]
    keep = "--keep" in arguments
    arguments = [a for a in arguments if a != "--keep"]
    if len(arguments) < 2 or len(arguments) % 2:
        print(__doc__)
        return 2
    failures = 0
    runs = 0
    for binary, source_assets in zip(arguments[0::2], arguments[1::2]):
        binary = os.path.abspath(binary)
        source_assets = os.path.abspath(source_assets)
        print(f"== {binary}")
        linked = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
        sanitized = "libasan" in linked
        root = tempfile.mkdtemp(prefix="hostile-files-")
        cases = []
        for name, entries, setup, keep_entries, never, logged in STORE_CASES:
            cases.append(("store", name, entries, None, keep_entries, never, logged))
        for name, setup, keep_entries, named in STORE_FILE_CASES:
            cases.append(("store", name, None, setup, keep_entries, [], named))
        for name, resource, damage, script in ASSET_CASES:
            cases.append(("assets", name, (resource, script), damage,
                          {"Map_Number_1": "map_1", "map_1_8_8": "住房"}, [], None))

        for index, (kind, name, first, second, keep_entries, never, logged) in enumerate(cases):
            scratch = os.path.join(root, f"case-{index}")
            data, work, assets = (os.path.join(scratch, d) for d in ("data", "work", "assets"))
            os.makedirs(data)
            problems = []
            script = STEP_SCRIPT_WITH_MAPS
            named_file = None
            if kind == "store":
                assets = source_assets
                if first is not None:
                    with open(os.path.join(data, "prefs.dat"), "wb") as f:
                        f.write(encode_store(first))
                else:
                    second(data)
                    named_file = os.path.join(data, logged)
                    logged = None
            else:
                (resource, script), damage = first, second
                with open(os.path.join(data, "prefs.dat"), "wb") as f:
                    f.write(encode_store(SAVED_TOWN))
                subprocess.run(["cp", "-al", source_assets, assets], check=True)
                target = os.path.join(assets, resource)
                if not os.path.exists(target):
                    print(f"  SKIP {name}: no {resource} in this asset folder")
                    continue
                damage(target)
                # A missing scene is named by its scene name.
                named_file = (os.path.splitext(resource)[0] if damage is not remove
                              else "Scene not found: " + os.path.basename(resource)[:-5])

            if sanitized:
                # LeakSanitizer cannot run under ptrace: the same case once
                # more without strace, leaks checked, in a copy of the folder.
                leak_data = data + "-leaks"
                shutil.copytree(data, leak_data, symlinks=True)
                code, errors, _ = run_case(binary, assets, work + "-leaks", leak_data, script,
                                           traced=False)
                runs += 1
                if code != 0:
                    problems.append(f"without strace: exit {code}: "
                                    f"{errors.strip().splitlines()[-3:]}")
            code, errors, trace = run_case(binary, assets, work, data, script)
            runs += 1
            if code != 0:
                problems.append(f"exit {code}: {errors.strip().splitlines()[-3:]}")
            problems += check_trace(trace, work, data, assets, never)
            after = stored(data)
            if after is None and (kind == "store" or os.path.exists(os.path.join(data, "prefs.dat"))):
                problems.append("the store left behind does not load")
            for key, value in keep_entries.items():
                if not after or after.get(key) != value:
                    problems.append(f"lost {key}={value!r}")
            lines = log_lines(data)
            if logged and not any(logged in line for line in lines):
                problems.append(f"no log line with {logged!r}")
            if named_file:
                naming = [line for line in lines if named_file in line]
                if len(naming) != 1:
                    problems.append(f"{len(naming)} log lines name {named_file}: {naming[:3]}")
            status = "ok" if not problems else "FAILED"
            failures += bool(problems)
            print(f"  {status:6} {name}")
            for problem in problems[:8]:
                print(f"         {problem}")
        if keep:
            print(f"  kept {root}")
        else:
            shutil.rmtree(root, ignore_errors=True)
    print(f"{runs} runs, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
