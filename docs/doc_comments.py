#!/usr/bin/env python3
"""Doxygen input filter for the public headers: their plain C comments become
documentation without the headers carrying Doxygen markup. A comment right
before a declaration documents it; a "---- Title ----" banner opens a member
group, described by the comment that follows it when a blank line ends that
comment; trailing member comments document the member. Line numbers are kept."""
import re
import sys

BANNER = re.compile(r"^/\* -+ (.+?) -+ \*/\s*$")
TRAILING = re.compile(r";(\s*)/\*(?!\*)")


def is_code(line):
    s = line.strip()
    return bool(s) and not s.startswith("/*") and not re.match(r"#\s*(if|ifdef|ifndef|else|endif)\b", s)


def comment_end(lines, start):
    for j in range(start, len(lines)):
        if "*/" in lines[j]:
            return j
    return len(lines) - 1


def convert(lines):
    out = list(lines)
    group_open = False
    banner_at = None  # the banner whose description may still follow
    i = 0
    while i < len(lines):
        line = lines[i]
        m = BANNER.match(line)
        if m:
            prefix = "/** @} */ " if group_open else ""
            out[i] = prefix + f"/** @name {m.group(1)} */ /** @{{ */"
            group_open, banner_at = True, i
            i += 1
            continue
        if line.lstrip().startswith("/*"):
            end = comment_end(lines, i)
            after = lines[end + 1] if end + 1 < len(lines) else ""
            if i == 0:
                out[0] = line.replace("/*", "/** @file", 1)
            elif is_code(after):
                out[i] = line.replace("/*", "/**", 1)
            elif banner_at is not None and all(not l.strip() for l in lines[banner_at + 1:i]):
                title = BANNER.match(lines[banner_at]).group(1)
                out[banner_at] = out[banner_at].replace(f"/** @name {title} */ /** @{{ */", f"/** @name {title}")
                out[i] = line.replace("/*", " *", 1)
                out[end] = out[end].rstrip("\n") + " /** @{ */"
            banner_at = None
            i = end + 1
            continue
        if line.strip():
            banner_at = None
            out[i] = TRAILING.sub(r";\1/**<", line)
            if group_open and line.startswith("#ifdef __cplusplus") and i > len(lines) // 2:
                out[i] = "/** @} */\n" + line
                group_open = False
        i += 1
    return out


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    sys.stdout.write("\n".join(convert(lines)))
