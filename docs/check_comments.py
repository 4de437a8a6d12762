#!/usr/bin/env python3
"""Checks that every export of a header carries a comment: each run of
declarations (lines without a blank between them) starts with one."""
import re
import sys


def uncommented(lines):
    missing = []
    for i, line in enumerate(lines):
        m = re.match(r"\s*MUR_API\b.*?\b(\w+)\s*\(", line)
        if not m:
            continue
        j = i
        while j > 0 and lines[j - 1].strip() and not lines[j - 1].rstrip().endswith("*/"):
            j -= 1
        if j == 0 or not lines[j - 1].rstrip().endswith("*/"):
            missing.append((i + 1, m.group(1)))
    return missing


if __name__ == "__main__":
    failed = False
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            for line, name in uncommented(f.read().split("\n")):
                print(f"{path}:{line}: {name} has no comment")
                failed = True
    sys.exit(1 if failed else 0)
