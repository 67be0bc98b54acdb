#!/usr/bin/env bash
# Device-scan hashing against sha256sum and hashdeep (matching mode) on the same tree, warm cache.
#   bench/scan/run_hash_bench.sh BUILD_DIR [TREE]
set -euo pipefail
build=${1:?build dir}
tree=${2:-/tmp/pelmora-bench-tree}
if [ ! -f "$tree/.complete" ]; then
  echo "generating $tree (6000 files, log-uniform 1 KiB … 4 MiB, a few identical copies)"
  rm -rf "$tree"
  python3 "$(dirname "$0")/make_tree.py" bench "$tree"
fi
find "$tree" -type f -name '*.bin' -print0 | xargs -0 cat > /dev/null   # warm the page cache
bytes=$(find "$tree" -type f -name '*.bin' -printf '%s\n' | awk '{s+=$1} END {print s}')
rate() { awk -v b="$bytes" -v s="$1" 'BEGIN {printf "%.2f GB/s (%.2f s)", b / s / 1e9, s}'; }
now() { date +%s.%N; }

t0=$(now); "$build/bench/scan/bench_device_hash" "$tree" >/tmp/pelmora-bench-scan.txt; t1=$(now)
echo "device scan:         $(rate "$(echo "$t1 - $t0" | bc)")   [$(cat /tmp/pelmora-bench-scan.txt)]"
t0=$(now); find "$tree" -type f -name '*.bin' -print0 | xargs -0 sha256sum > /dev/null; t1=$(now)
echo "sha256sum:           $(rate "$(echo "$t1 - $t0" | bc)")"
echo 275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f > /tmp/pelmora-known.txt
known=/tmp/pelmora-known.hashdeep
printf '%%%%%%%% HASHDEEP-1.0\n%%%%%%%% size,sha256,filename\n68,275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f,eicar.com\n' > "$known"
t0=$(now); hashdeep -c sha256 -r -m -k "$known" "$tree" > /dev/null || true; t1=$(now)
echo "hashdeep -m:         $(rate "$(echo "$t1 - $t0" | bc)")"
"$build/bench/scan/bench_scan" --benchmark_filter=Sha256 2>/dev/null | grep BM_
