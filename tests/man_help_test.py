#!/usr/bin/env python3
"""A program's --help and its manual page agree: every command, sub-command
and option the usage names is in bold in the page, and every item the page
describes under COMMANDS or OPTIONS is named by the usage.
Arguments: PROGRAM MANPAGE (roff source)."""
import re
import subprocess
import sys

program, page = sys.argv[1], sys.argv[2]
failures = []

usage = subprocess.run([program, "--help"], capture_output=True, text=True)
if usage.returncode != 0 or not usage.stdout.strip():
    sys.exit(f"{program} --help: exit status {usage.returncode}, output {usage.stdout!r}")
name = program.rsplit("/", 1)[-1]


def usage_words(text):
    """Long options anywhere, and the literal words of the usage lines."""
    words = set(re.findall(r"--[a-z][a-z0-9-]*", text))
    for line in text.splitlines():
        line = re.sub(r"\([^)]*\)", "", line)  # a remark such as "(each a digit or -)"
        m = re.match(r"^(?:[Uu]sage:)?\s*" + re.escape(name) + r"\s+(.*)$", line)
        if not m:
            continue
        for token in re.split(r"[\s|\[\]]+", m.group(1)):
            if re.fullmatch(r"[a-z][a-z-]*", token):
                words.add(token)
    return words


# The page as man shows it, one long line per paragraph and no hyphenation;
# grotty marks bold as "c\bc", which tells the page's literals apart.
rendered = subprocess.run(
    ["groff", "-man", "-Tascii", "-P-c", "-rLL=400n", "-rHY=0", page],
    capture_output=True, text=True, check=True).stdout
plain, bold = [], []
i = 0
while i < len(rendered):
    if i + 2 < len(rendered) and rendered[i + 1] == "\b":
        plain.append(rendered[i + 2])
        bold.append(rendered[i] == rendered[i + 2] and rendered[i] != "_")
        i += 3
    else:
        plain.append(rendered[i])
        bold.append(False)
        i += 1
text = "".join(plain)
bold_words = set()
for m in re.finditer(r"[^\s,|\[\]()]+", text):
    if all(bold[m.start():m.end()]):
        bold_words.add(m.group(0).rstrip("."))

for word in sorted(usage_words(usage.stdout)):
    if word not in bold_words:
        failures.append(f"--help names '{word}', the manual page has no bold '{word}'")

# Items of the COMMANDS and OPTIONS sections: tag lines indented by 7.
section = ""
listed = usage_words(usage.stdout) | {"--help", "-h"}
for line in text.splitlines():
    if re.match(r"^[A-Z]", line):
        section = line.strip()
    elif section in ("COMMANDS", "OPTIONS") and re.match(r"^ {7}\S", line):
        first = re.split(r"[\s,|\[\]]+", line.strip())[0]
        if first not in listed:
            failures.append(f"the manual page describes '{first}' under {section}, --help does not name it")

for f in failures:
    print(f"{page}: {f}", file=sys.stderr)
sys.exit(1 if failures else 0)
