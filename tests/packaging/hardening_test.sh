#!/usr/bin/env bash
# Checks the program as the package ships it for the protections of a hardened Debian build:
# PIE, the stack protector, read-only relocations and immediate binding, and control-flow or
# branch protection wherever this machine's dpkg-buildflags gives them for the package's
# architecture.
# Usage: hardening_test.sh PACKAGE
set -euo pipefail
package=$1

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"

flags=$(DEB_HOST_ARCH=$(dpkg-deb -f "$package" Architecture) DEB_BUILD_MAINT_OPTIONS=hardening=+all \
    dpkg-buildflags --get CXXFLAGS)
echo "dpkg-buildflags: $flags"
given() { [[ " $flags " == *" $1"* ]]; }

# Fortify leaves the program's few libc calls plain, as their buffers' sizes are known only at run
# time: it is reported, not required.
options=(--nofortify)
# hardening-check looks for control-flow protection (x86) and branch protection (arm64) whatever the
# architecture, and not every release gives them: each is required only where the flags ask for it.
given -fcf-protection || options+=(--nocfprotection)
if ! given -mbranch-protection && hardening-check --help | grep -q -- --nobranchprotection; then
    options+=(--nobranchprotection)
fi
hardening-check "${options[@]}" "$unpacked/usr/bin/teilerwerk"
