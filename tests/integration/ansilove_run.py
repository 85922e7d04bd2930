"""Running the programs the integration checks run beside cellconv, and ansilove's pictures."""
import os
import subprocess
import sys
import tempfile

from outcomes import missing, report
from png_pixels import read_pixels


def run(*command, ok=True):
    """Runs `command` and returns what it did; when it fails, raises RuntimeError with its
    standard error, unless `ok` is False."""
    done = subprocess.run(command, capture_output=True, check=False)
    if ok and done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
    return done


def render(picture, png, *options):
    """ansilove's picture of the file `picture`, drawn with `options` into `png`, as pixels."""
    run("ansilove", "-q", *options, picture, "-o", png)
    return read_pixels(png)


def ansilove_checks(checks):
    """The exit status of a script whose `checks(cellconv, path, results)` run with cellconv, its
    first argument, and a scratch folder; skipped (or failed, where it is required) without
    ansilove."""
    status = missing("ansilove", "CELLPACK_REQUIRE_ANSILOVE", "ansilove")
    if status is not None:
        return status
    results = []
    with tempfile.TemporaryDirectory() as work:
        checks(sys.argv[1], lambda name: os.path.join(work, name), results)
    return 1 if report(results) else 0
