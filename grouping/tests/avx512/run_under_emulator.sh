#!/usr/bin/env bash
# Runs the column writer's tests on an emulated processor with AVX-512, so
# that its AVX-512 path executes on machines that lack it:
#   run_under_emulator.sh TESTS WORK
# TESTS is the statically linked test program (target avx512_emulated_tests),
# WORK a folder for the guest's files (the kernel and busybox packages are
# kept there between runs). Exits 0 only when the guest ran every stage,
# every test passed, none was skipped, and the writers took the AVX-512 path
# by default.
#
# The emulator is Debian's bochs 2.7 (built with EVEX) as a Cannon Lake,
# cpu model corei3_cnl: AVX-512 F, CD, DQ, BW, VL, IFMA and VBMI with BMI2
# (tigerlake and corei7_icelake_u hang the kernel early in its boot). It
# boots Debian's kernel from an ISO whose initramfs holds busybox and the
# test program; the guest's serial console, a file here, is the result.
# The guest's clock runs about 40 times slower than the host's.
#
# Environment: INT32_STRIDE (every int32 through the paths, 3001) and
# RANDOM_STRIDE (the random 64-bit values, 101), strides with no factor in
# common with 10; KERNEL_PACKAGE to name the kernel package to take
# (default: what linux-image-amd64 depends on); TIMEOUT in seconds for the
# emulator (900).
set -euo pipefail

tests=$1
[[ $tests == - ]] || tests=$(realpath "$tests")
work=$2
counter=${3:-}
[[ -z $counter ]] || counter=$(realpath "$counter")
int32_stride=${INT32_STRIDE:-3001}
random_stride=${RANDOM_STRIDE:-101}
timeout=${TIMEOUT:-900}
started=$SECONDS
say() { echo "[$((SECONDS - started)) s] $*"; }
fail() {
  echo "run_under_emulator: $*" >&2
  exit 1
}

for tool in bochs-bin xorriso cpio gzip dpkg-deb apt-get; do
  command -v "$tool" >/dev/null || fail "$tool is missing (.ci/run lists the packages this run needs)"
done
isolinux=/usr/lib/ISOLINUX/isolinux.bin
ldlinux=/usr/lib/syslinux/modules/bios/ldlinux.c32
for file in "$isolinux" "$ldlinux" /usr/share/bochs/BIOS-bochs-latest /usr/share/vgabios/vgabios.bin; do
  [[ -f $file ]] || fail "$file is missing (packages isolinux, syslinux-common, bochsbios, vgabios)"
done

mkdir -p "$work/packages"
work=$(realpath "$work")
cd "$work"

# A kernel and a static busybox, from Debian's packages, unpacked once.
kernel_package=${KERNEL_PACKAGE:-$(apt-cache depends linux-image-amd64 2>/dev/null |
  awk '/Depends: linux-image-[0-9]/ { print $2; exit }')}
[[ -n $kernel_package ]] || fail "no kernel package is known to apt (apt-get update first)"
if [[ ! -f packages/$kernel_package.vmlinuz || ! -f packages/busybox ]]; then
  say "taking $kernel_package and busybox-static"
  rm -rf packages/unpacked packages/*.deb
  (cd packages && apt-get download -q "$kernel_package" busybox-static >download.log 2>&1) ||
    fail "apt-get download $kernel_package busybox-static failed: $(tail -n 5 packages/download.log)"
  mkdir packages/unpacked
  for deb in packages/*.deb; do dpkg-deb --fsys-tarfile "$deb" | tar -x -C packages/unpacked; done
  cp packages/unpacked/boot/vmlinuz-* "packages/$kernel_package.vmlinuz"
  cp packages/unpacked/bin/busybox packages/busybox
  rm -rf packages/unpacked packages/*.deb
fi

say "initramfs and ISO"
rm -rf root iso boot.iso serial.log
mkdir -p root/{bin,proc,sys,dev,t} iso/isolinux
cp packages/busybox root/bin/
stages=0
if [[ $tests != - ]]; then
  cp "$tests" root/t/tests
  strip root/t/tests 2>/dev/null || true
  stages=3
fi
[[ -z $counter ]] || cp "$counter" root/t/counter
# Each stage prints its marks and its exit status; the host reads them.
cat >root/init <<EOF
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev
echo "=== guest up"
echo "=== processor: \$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
echo "=== flags: \$(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' | grep -E '^(avx512|bmi)' | tr '\n' ' ')"
cd /t
# A test that fails stops its program at once: the console is slow, and the
# first failure is the one to read.
export GROUPING_TEST_EXPECTED_BATCH_PATH=avx512 GTEST_COLOR=no GTEST_BREAK_ON_FAILURE=1
stage() {
  name=\$1; shift
  echo "=== begin \$name"
  "\$@"
  echo "=== end \$name rc=\$?"
}
if [ -x ./tests ]; then
  # The AVX-512 path writes amounts by the scalar path, which one column of
  # amounts shows; the amounts' edges and rounding are the AVX2 path's,
  # proven on the machines that run it.
  stage batch ./tests --gtest_filter='Batch.*:-Batch.EdgeAmounts*:Batch.TwoDigitDoubles*'
  stage every-int32 env GROUPED_TEST_EXHAUSTIVE_STRIDE=$int32_stride ./tests --gtest_filter='Proof.EveryInt32InUtf8WithComma:Proof.EveryInt32InUtf16InIndianGroupsOfDevanagariDigits'
  stage random-64-bit env GROUPED_TEST_EXHAUSTIVE_STRIDE=$random_stride ./tests --gtest_filter='BatchProof.*Avx512*'
fi
if [ -x ./counter ]; then
  for style in en_US hi_IN; do
    for workload in random64 random32; do
      for unit in utf8 utf16; do
        for row in scalar avx2 avx512 write_loop; do
          echo "=== count \$style \$workload \$unit \$row \$(./counter \$style \$workload \$unit \$row | tr '\n' ' ')"
        done
      done
    done
  done
fi
echo "=== all done"
# The console's last lines are still on their way out: let them go first.
sleep 0.2
poweroff -f
EOF
chmod +x root/init
(cd root && find . | cpio -o -H newc --quiet | gzip -1 >../iso/initrd.gz)
cp "packages/$kernel_package.vmlinuz" iso/vmlinuz
cp "$isolinux" "$ldlinux" iso/isolinux/
# Bochs 2.7 describes PKRU in CPUID leaf 0xD with no size or offset, and
# gives the uncompacted XSAVE size as the compacted one; Linux then turns
# XSAVE off, and every AVX with it, unless told to ignore those features.
cat >iso/isolinux/isolinux.cfg <<'EOF'
DEFAULT linux
PROMPT 0
TIMEOUT 0
LABEL linux
  KERNEL /vmlinuz
  INITRD /initrd.gz
  APPEND console=ttyS0,115200 loglevel=3 mitigations=off clearcpuid=pku,xsaves,xsavec panic=-1
EOF
xorriso -as mkisofs -quiet -o boot.iso -b isolinux/isolinux.bin -c isolinux/boot.cat -no-emul-boot \
  -boot-load-size 4 -boot-info-table iso 2>/dev/null

# Debian's bochs has no display-less build and its terminal display waits
# for a reader: SDL2's dummy driver. Its debugger is built in, so it is
# told to continue at once.
cat >bochsrc <<'EOF'
megs: 512
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
cpu: model=corei3_cnl, count=1, ips=60000000, reset_on_triple_fault=0
pci: enabled=1, chipset=i440fx
ata0-master: type=cdrom, path=boot.iso, status=inserted
boot: cdrom
com1: enabled=1, mode=file, dev=serial.log
display_library: sdl2
clock: sync=none, time0=local
log: bochs.log
panic: action=fatal
error: action=report
info: action=ignore
debug: action=ignore
EOF
printf 'c\nquit\n' >debugger.rc
: >serial.log

say "booting the emulated processor"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL "$timeout" \
  bochs-bin -q -f bochsrc -rc debugger.rc >bochs.out 2>&1 </dev/null &
emulator=$!
# The stage marks as they come, with the host's time.
tail --pid=$emulator -n +1 -F serial.log 2>/dev/null | while IFS= read -r line; do
  case $line in "=== "*) say "${line#=== }" ;; esac
done &
wait $emulator || true
sleep 1

# The guest's test output, then the verdict.
grep -aE '^\[ +(PASSED|FAILED|SKIPPED) +\]|Failure|^=== end' serial.log || true
grep -aq '^=== all done' serial.log || fail "the guest did not finish (its console: $work/serial.log, the emulator's: $work/bochs.out)"
! grep -aqE '^=== end .* rc=[1-9]' serial.log || fail "a test failed under the emulator ($work/serial.log)"
! grep -aq 'Running 0 tests' serial.log || fail "a stage's filter matched no test"
! grep -aqE '^\[ +SKIPPED +\]' serial.log || fail "a test was skipped under the emulator: its path did not run"
[[ $(grep -ac '^=== end .* rc=0' serial.log) == "$stages" ]] || fail "not every stage ended ($work/serial.log)"
((stages == 0)) || say "every stage passed on the AVX-512 path"
if [[ -n $counter ]]; then
  # "=== count STYLE WORKLOAD UNIT ROW U units V values T ticks"
  echo "instructions per value on the emulated processor (time stamp counter ticks over values):"
  printf '%-6s %-9s %-6s %10s %10s %10s %10s\n' style workload unit scalar avx2 avx512 write_loop
  tr -d '\r' <serial.log | awk '
    $1 == "===" && $2 == "count" {
      key = $3 " " $4 " " $5
      if (!(key in seen)) { seen[key] = 1; order[++n] = key }
      perValue[key, $6] = ($12 == "ticks" && $10 == "values" && $9 > 0) ? sprintf("%.2f", $11 / $9) : "-"
    }
    END {
      for (i = 1; i <= n; ++i) {
        split(order[i], k, " ")
        printf "%-6s %-9s %-6s %10s %10s %10s %10s\n", k[1], k[2], k[3], perValue[order[i], "scalar"],
               perValue[order[i], "avx2"], perValue[order[i], "avx512"], perValue[order[i], "write_loop"]
      }
    }'
  grep -aq '=== count .* avx512 .* ticks' serial.log || fail "the guest counted nothing on the AVX-512 path"
fi
