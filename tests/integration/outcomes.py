"""What the integration checks share: how their results are told, and what they do when the
outside program they run beside cellconv is missing."""
import os
import shutil

SKIPPED = 77  # CTest's skip status, as tests/CMakeLists.txt sets SKIP_RETURN_CODE


def report(results):
    """Prints each (name, error or None) as ok or FAIL; the number of failures."""
    for name, error in results:
        print(f"{'ok' if error is None else 'FAIL'}: {name}" + (f": {error}" if error else ""))
    return sum(error is not None for _, error in results)


def missing(program, required_by, package):
    """None when `program` is on the PATH. Else it says so, and returns the exit status: 1 when
    the environment variable `required_by` is "1" (CI, a fresh machine), else SKIPPED."""
    if shutil.which(program) is not None:
        return None
    if os.environ.get(required_by) == "1":
        print(f"FAIL: {program} is missing and {required_by}=1 (apt-get install {package})")
        return 1
    print(f"SKIP: {program} is not installed (apt-get install {package})")
    return SKIPPED
