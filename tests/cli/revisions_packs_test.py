#!/usr/bin/env python3
"""quarvel-loc --rev on several jobs where the objects lie in packs as a fetch leaves them: the
blobs in a pack of their own, apart from the trees, and larger than the window of a pack that the
count maps at a time. The walk of the trees opens one pack; the workers open the other and map it
window by window, each worker where its blobs lie. Each count must equal a checkout's."""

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


def choose_cases(counter, options):
    return [PackedApartTest]


if __name__ == "__main__":
    main(choose_cases)
