#!/usr/bin/env python3
"""cellconv --help and its manual page name the same options: every option that the help's
option list gives is an entry of the manual's, and the other way round, and each form of the
command line in the help's usage takes the options of the manual's SYNOPSIS form. cellpack
and cellunpack take no options, so their pages name none.

usage: help_options_test.py CELLCONV MAN_DIR
"""

import re
import subprocess
import sys

# An option as the help writes it, not part of a longer word.
OPTION = re.compile(r"(?<![\w-])--?[a-z][a-z0-9-]*")
# An mdoc macro name, such as Ar, Ns, Cm or Op, which ends a list of flags.
MACRO = re.compile(r"^[A-Z][a-z]{1,2}$")


def flags_of_mdoc(line):
    """The options that the Fl macros of a line of mdoc source name: '.Fl h | \\-help' names
    -h and --help."""
    found = []
    in_flags = False
    for word in line.lstrip(".").split():
        if word == "Fl":
            in_flags = True
        elif MACRO.match(word):
            in_flags = False
        elif in_flags and word not in ("|", ","):
            found.append("-" + word.replace("\\-", "-"))
    return found


def manual_options(page):
    """The options that the manual's option list names: its .It Fl entries, from the list that
    follows 'The options are as follows:' to that list's .El."""
    lines = page.splitlines()
    start = lines.index("The options are as follows:")
    assert lines[start + 1].startswith(".Bl"), "the options list does not follow its sentence"
    options = []
    depth = 0
    for line in lines[start + 1:]:
        if line.startswith(".Bl"):
            depth += 1
        elif line.startswith(".El"):
            depth -= 1
            if depth == 0:
                break
        elif depth == 1 and line.startswith(".It Fl"):
            options += flags_of_mdoc(line)
    return options


def manual_synopsis(page):
    """The options of each form of the command line in the manual's SYNOPSIS, in order."""
    lines = page.splitlines()
    start = lines.index(".Sh SYNOPSIS")
    forms = []
    for line in lines[start + 1:]:
        if line.startswith(".Sh"):
            break
        if line == ".Nm":
            forms.append([])
        elif forms:
            forms[-1] += flags_of_mdoc(line)
    return forms


def help_options(text):
    """The options that the help's option list names: the lines that start with two spaces and
    a dash, up to the two spaces that begin what the option does."""
    options = []
    for line in text.splitlines():
        if re.match(r"^  -", line):
            options += OPTION.findall(re.split(r"\s{2,}", line.strip(), maxsplit=1)[0])
    return options


def help_synopsis(text):
    """The options of each form of the command line in the help's usage, in order: a form
    starts at 'usage: cellconv' or an indented 'cellconv', and goes on in the lines indented
    further."""
    lines = text.splitlines()
    start = next(at for at, line in enumerate(lines) if line.startswith("usage: cellconv"))
    forms = []
    for line in lines[start:]:
        if not line.strip():
            break
        if re.match(r"^(usage: |       )cellconv ", line):
            forms.append([])
            line = line.split("cellconv", 1)[1]
        forms[-1] += OPTION.findall(line)
    return forms


def missing(names, among):
    return [name for name in names if name not in among]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    cellconv, man_dir = sys.argv[1], sys.argv[2]
    run = subprocess.run([cellconv, "--help"], capture_output=True, check=False)
    if run.returncode != 0 or run.stderr:
        sys.exit(f"FAIL: cellconv --help exits {run.returncode}, saying {run.stderr!r}")
    text = run.stdout.decode("ascii")
    with open(f"{man_dir}/cellconv.1", encoding="utf-8") as file:
        page = file.read()

    failures = []
    listed, documented = help_options(text), manual_options(page)
    if not listed or not documented:
        failures.append(f"no options found: --help {listed}, the manual {documented}")
    failures += [f"cellconv --help lists {name}, which cellconv.1's options do not"
                 for name in missing(listed, documented)]
    failures += [f"cellconv.1's options list {name}, which cellconv --help does not"
                 for name in missing(documented, listed)]

    usage, synopsis = help_synopsis(text), manual_synopsis(page)
    if len(usage) != len(synopsis):
        failures.append(f"the help's usage has {len(usage)} forms, cellconv.1's SYNOPSIS "
                        f"{len(synopsis)}")
    for form, (said, written) in enumerate(zip(usage, synopsis), start=1):
        failures += [f"the help's usage form {form} takes {name}, cellconv.1's SYNOPSIS "
                     "form does not" for name in missing(said, written)]
        failures += [f"cellconv.1's SYNOPSIS form {form} takes {name}, the help's usage "
                     "form does not" for name in missing(written, said)]

    for program in ("cellpack", "cellunpack"):
        with open(f"{man_dir}/{program}.1", encoding="utf-8") as file:
            named = [name for line in file for name in flags_of_mdoc(line)]
        failures += [f"{program}.1 names the option {name}, and {program} takes none"
                     for name in named]

    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        sys.exit(1)
    print(f"ok: --help and cellconv.1 name the same {len(set(listed))} options and "
          f"{len(usage)} forms")


if __name__ == "__main__":
    main()
