"""A page as Debian's chromium lays it out, headless, with no network and a profile of its own."""

import os
import subprocess
import tempfile


def dom_after_load(page, scratch):
    """The document chromium holds once the page at this path has loaded and its scripts have run."""
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--user-data-dir=" + tempfile.mkdtemp(dir=scratch),
               "--window-size=1280,800", "--dump-dom", "file://" + os.path.abspath(page)]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return subprocess.run(command, capture_output=True, check=True, timeout=120).stdout.decode()
