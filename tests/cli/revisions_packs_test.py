#!/usr/bin/env python3
"""quarvel-loc --rev on several jobs where the objects are hard on its readers: blobs in a pack of
their own, apart from the trees, as a fetch leaves them, and larger than the window of a pack that
the count maps at a time; and blobs too large for the workers to hold together. Each count must
equal a checkout's."""

import base64
import os
import random

from harness import main
from revisions_test import Repository

# A little over three windows of the pack's 8 MiB: text that zlib cannot shrink much.
FILES, LINES = 400, 1000


class PackedApartTest(Repository):
    def write_files(self):
        rng = random.Random(7)
        for i in range(FILES):
            lines = b"".join(b"int x%d = %s; /* x */\n" % (j, base64.b64encode(rng.randbytes(60))) for j in range(LINES))
            self.write("part%02d/f%03d.c" % (i % 10, i), lines)

    def pack_apart(self):
        """Every blob into one pack, the trees and the commit into another, nothing loose."""
        listed = self.git("rev-list", "--objects", "--all").decode().split("\n")
        ids = "\n".join(line.split(" ")[0] for line in listed if line).encode()
        kinds = self.git("cat-file", "--batch-check=%(objectname) %(objecttype)", stdin=ids).decode().split("\n")
        for blobs in (True, False):
            chosen = [k.split()[0] for k in kinds if k and (k.split()[1] == "blob") == blobs]
            self.git("pack-objects", "-q", ".git/objects/pack/pack", stdin="\n".join(chosen).encode())
        self.git("prune-packed")
        packs = [p for p in os.listdir(os.path.join(self.repo, ".git", "objects", "pack")) if p.endswith(".pack")]
        self.assertEqual(len(packs), 2)
        largest = max(os.path.getsize(os.path.join(self.repo, ".git", "objects", "pack", p)) for p in packs)
        self.assertGreater(largest, 3 * 8 << 20)

    def test_blobs_packed_apart_count_as_the_checkout_on_every_job(self):
        self.write_files()
        self.commit()
        self.pack_apart()
        want = self.checkout_count("HEAD", "--files")
        for jobs in ("2", "8", "16"):
            with self.subTest(jobs=jobs):
                self.assertEqual(self.loc("--rev", "HEAD", "--files", "--no-cache", "--jobs", jobs), want)


class LargeBlobsTest(Repository):
    """Blobs over the bytes the workers hold at once (16 MiB), and many over a sixteenth of it, side
    by side among small ones: the workers wait for room, and one larger than it all is read alone."""

    def test_large_blobs_side_by_side_count_as_the_checkout(self):
        line = b"int big = 1; /* a line */\n"
        for i in range(2):
            self.write("big/huge%d.c" % i, line * ((17 << 20) // len(line) + i))
        for i in range(24):
            self.write("big/large%02d.c" % i, line * ((1 << 20) // len(line) + 1 + i))
        for i in range(300):
            self.write("small/s%03d.py" % i, b"# %d\nx = %d\n\n" % (i, i))
        self.commit()
        want = self.checkout_count("HEAD", "--files")
        for jobs in ("4", "16"):
            with self.subTest(jobs=jobs):
                self.assertEqual(self.loc("--rev", "HEAD", "--files", "--no-cache", "--jobs", jobs), want)


def choose_cases(counter, options):
    return [PackedApartTest, LargeBlobsTest]


if __name__ == "__main__":
    main(choose_cases)
