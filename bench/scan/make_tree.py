#!/usr/bin/env python3
"""Benchmark trees for the device scan: make_tree.py RECIPE DIR

  bench    6000 files, sizes log-uniform 1 KiB … 4 MiB (about 3 GB), every thousandth file an
           identical copy of the one before
  mixed    3000 files, about 1.9 GB: 20 files of 20–90 MB at random places, the rest log-uniform
           1 KiB … 2 MiB (a Downloads folder with a few videos and installers)
  mixed-grouped  the same files, the 20 large ones together in one folder (listed one after another)
  one-byte 6000 files of one byte in 60 folders (the walk and the hand-out, no hashing to speak of)
  one-big  1200 files log-uniform 1 KiB … 1 MiB and one file of a third of all the bytes, put in
           the folder the walk lists last

Prints the total size and writes DIR/.complete when done."""
import math
import os
import random
import sys

BLOCK = os.urandom(4 << 20)


def write(path, size):
    """A file of size bytes: 16 random bytes, then slices of one random block."""
    with open(path, "wb") as out:
        out.write(os.urandom(min(16, size)))
        left, off = size - min(16, size), random.randrange(0, len(BLOCK))
        while left > 0:
            chunk = BLOCK[off:off + left]
            out.write(chunk)
            left -= len(chunk)
            off = 0
    return size


def log_uniform(rng, low, high):
    return int(math.exp(rng.uniform(math.log(low), math.log(high))))


def folder(root, i, folders):
    d = os.path.join(root, f"d{i % folders:02d}")
    os.makedirs(d, exist_ok=True)
    return d


def bench(root):
    rng = random.Random(42)
    total = 0
    for i in range(6000):
        path = os.path.join(folder(root, i, 60), f"f{i:04d}.bin")
        if i % 1000 == 999:  # identical copies of an earlier file
            src = os.path.join(root, f"d{(i - 1) % 60:02d}", f"f{i - 1:04d}.bin")
            data = open(src, "rb").read()
        else:
            size = log_uniform(rng, 1024, 4 << 20)
            off = rng.randrange(0, len(BLOCK) - size + 1)
            data = os.urandom(16) + BLOCK[off:off + size - 16]
        open(path, "wb").write(data)
        total += len(data)
    return total


def mixed(root, grouped=False):
    rng = random.Random(7)
    big = set(rng.sample(range(3000), 20))
    if grouped:
        os.makedirs(os.path.join(root, "videos"), exist_ok=True)
    total = 0
    for i in range(3000):
        size = rng.randrange(20_000_000, 90_000_001) if i in big else log_uniform(rng, 1024, 2 << 20)
        where = os.path.join(root, "videos") if grouped and i in big else folder(root, i, 30)
        total += write(os.path.join(where, f"f{i:04d}.bin"), size)
    return total


def one_byte(root):
    for i in range(6000):
        with open(os.path.join(folder(root, i, 60), f"f{i:04d}.bin"), "wb") as out:
            out.write(bytes([i % 256]))
    return 6000


def last_listed_folder(root):
    """The folder whose files a pre-order walk in the system's listing order reaches last."""
    last = root
    for entry in os.scandir(root):
        if entry.is_dir(follow_symlinks=False):
            last = last_listed_folder(entry.path)
    return last


def one_big(root):
    rng = random.Random(11)
    total = 0
    for i in range(1200):
        total += write(os.path.join(folder(root, i, 20), f"f{i:04d}.bin"), log_uniform(rng, 1024, 1 << 20))
    size = total // 2
    assert size <= 100 << 20, "the big file must stay within the scan's size limit"
    return total + write(os.path.join(last_listed_folder(root), "big.bin"), size)


RECIPES = {"bench": bench, "mixed": mixed, "mixed-grouped": lambda root: mixed(root, True),
           "one-byte": one_byte, "one-big": one_big}

if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in RECIPES:
        sys.exit(__doc__)
    root = sys.argv[2]
    os.makedirs(root, exist_ok=True)
    total = RECIPES[sys.argv[1]](root)
    open(os.path.join(root, ".complete"), "w").close()
    print(f"{total / 1e9:.2f} GB")
