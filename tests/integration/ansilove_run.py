"""Running the programs the integration checks run beside cellconv, and ansilove's pictures."""
import subprocess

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
