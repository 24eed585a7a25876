#!/usr/bin/env python3
"""Every sharded suite runs whole, and a shard given no test fails.

Reads what ctest registered (ctest --show-only=json-v1: each entry's command,
ENVIRONMENT and FAIL_REGULAR_EXPRESSION) and, for the entries that run one
suite's program in shards, checks:
  - one total N for them all and the indexes 0..N-1, each once: GoogleTest
    runs each test of the program on exactly one of the indexes 0..N-1 of a
    total N, so these entries together run the whole suite (its
    --gtest_list_tests lists the whole suite whatever the shard, so listing
    cannot tell the shards apart);
  - one command for them all, narrowed by no test filter;
  - each entry's program, run as ctest runs it (its environment, its working
    folder) under a filter that matches no test, says it is that shard of N
    (GoogleTest takes the shard from the environment as registered), and the
    entry's fail pattern matches what it printed: the shard fails when given no
    test.

Usage: check_shards.py CTEST BUILD_FOLDER
Written in Python 3, which scripts/setup installs (python3-openpyxl brings it).
The fail patterns are ctest's regular expressions, read with Python's re: the
plain forms ctest takes (. [] * + ? ^ $ | () and backslash escapes) mean the
same in both.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TOTAL = "GTEST_TOTAL_SHARDS"
INDEX = "GTEST_SHARD_INDEX"
MATCHES_NOTHING = "--gtest_filter=-*"


def registered(ctest, build):
    # ctest writes a log (Testing/Temporary) in the folder it runs in: run it
    # in a folder of our own that takes in the build folder's tests, so the
    # log of the ctest run this check is part of stays whole.
    with tempfile.TemporaryDirectory(prefix="pelmar_shards_") as scratch:
        with open(os.path.join(scratch, "CTestTestfile.cmake"), "w", encoding="utf-8") as f:
            f.write("subdirs([==[%s]==])\n" % os.path.abspath(build))
        listed = subprocess.run([ctest, "--show-only=json-v1"], cwd=scratch, capture_output=True, text=True)
    if listed.returncode != 0:
        sys.exit("ctest --show-only failed:\n" + listed.stderr)
    return json.loads(listed.stdout)["tests"]


class Entry:
    def __init__(self, test):
        self.name = test["name"]
        self.command = test.get("command")  # missing when the program is not built
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        self.environment = dict(v.split("=", 1) for v in properties.get("ENVIRONMENT", []) if "=" in v)
        self.fail_patterns = properties.get("FAIL_REGULAR_EXPRESSION", [])
        self.folder = properties.get("WORKING_DIRECTORY")

    def sharded(self):
        return TOTAL in self.environment or INDEX in self.environment


def narrowed(entry):
    """Whether the entry runs only some of its shard's tests."""
    return "GTEST_FILTER" in entry.environment or any(a.startswith("--gtest_filter") for a in entry.command[1:])


def check_suite(program, entries):
    """The problems of one sharded suite's entries (empty when none)."""
    problems = []
    names = ", ".join(e.name for e in entries)
    totals = {e.environment.get(TOTAL) for e in entries}
    if len(totals) != 1 or not next(iter(totals), "").isdigit():
        return ["%s: entries %s give the totals %s, not one" % (program, names, sorted(map(str, totals)))]
    total = int(next(iter(totals)))
    indexes = sorted(e.environment.get(INDEX, "none") for e in entries)
    if indexes != sorted(str(i) for i in range(total)):
        problems.append("%s: %d shards, but entries %s have the indexes %s, not each of 0..%d once: "
                        "some of its tests never run" % (program, total, names, ", ".join(indexes), total - 1))
    if len({tuple(e.command) for e in entries}) != 1:
        problems.append("%s: its shards run different commands" % program)
    problems += ["%s runs only some of its shard's tests (a test filter)" % e.name for e in entries if narrowed(e)]
    return problems


def run_without_tests(entry):
    """What the entry's program prints when given no test, as ctest runs it."""
    environment = dict(os.environ)
    environment.update(entry.environment)
    try:
        run = subprocess.run(entry.command + [MATCHES_NOTHING], cwd=entry.folder, env=environment,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                             timeout=120)
    except subprocess.TimeoutExpired:
        return None
    return run.stdout


def check_no_test_fails(entry, output):
    if output is None:
        return ["%s: given no test, its program did not end within 120 s" % entry.name]
    problems = []
    note = "Note: This is test shard %d of %s." % (int(entry.environment.get(INDEX, "-1")) + 1,
                                                   entry.environment.get(TOTAL))
    if note not in output:
        problems.append("%s: its program does not say \"%s\" (it does not take the shard registered):\n%s"
                        % (entry.name, note, output))
    if not entry.fail_patterns:
        problems.append("%s: no fail pattern, so the shard passes when given no test" % entry.name)
    elif not any(re.search(p, output) for p in entry.fail_patterns):
        problems.append("%s: its fail pattern %s does not match what its program prints when given no test:\n%s"
                        % (entry.name, entry.fail_patterns, output))
    return problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    entries = [Entry(t) for t in registered(sys.argv[1], sys.argv[2])]
    sharded = [e for e in entries if e.sharded()]
    if not sharded:
        sys.exit("no sharded suite registered: nothing checked")
    problems = ["%s: its program is not built" % e.name for e in sharded if not e.command]
    suites = {}
    for e in sharded:
        if e.command:
            suites.setdefault(e.command[0], []).append(e)
    for program, group in sorted(suites.items()):
        problems += check_suite(os.path.basename(program), group)
    runnable = [e for group in suites.values() for e in group]
    with ThreadPoolExecutor(max_workers=4) as pool:
        outputs = list(pool.map(run_without_tests, runnable))
    for entry, output in zip(runnable, outputs):
        problems += check_no_test_fails(entry, output)
    for program, group in sorted(suites.items()):
        print("%s: %d shard entries" % (os.path.basename(program), len(group)))
    if problems:
        print("\n".join(problems))
        return 1
    print("every sharded suite runs whole; each shard fails when given no test")
    return 0


if __name__ == "__main__":
    sys.exit(main())
