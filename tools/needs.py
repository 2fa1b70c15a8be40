"""What a generator needs beyond Python itself: a missing module or program
ends the generator with the Debian package that provides it, rather than a
traceback. The packages are for Debian's own /usr/bin/python3."""
import importlib
import os
import shutil
import sys


def _missing(what, package):
    script = os.path.basename(sys.argv[0])
    other = "" if sys.executable == "/usr/bin/python3" else f" (this is {sys.executable}: run it with /usr/bin/python3)"
    sys.exit(f"{script}: {what} is missing: install the Debian package {package} "
             f"(sudo apt-get install {package}){other}")


def module(name, package):
    """Imports the module `name` ("PIL.Image") and returns it."""
    try:
        return importlib.import_module(name)
    except ImportError:
        _missing("the Python module " + name.split(".")[0], package)


def programs(packages):
    """Checks that each program (a key) is on the PATH; the value is its package."""
    for program, package in packages.items():
        if shutil.which(program) is None:
            _missing("the program " + program, package)
