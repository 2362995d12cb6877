#!/usr/bin/env bash
# Checks the program as the package ships it for the protections of a hardened Debian build: PIE,
# the stack protector, read-only relocations and immediate binding, and control-flow or branch
# protection wherever this machine's toolchain gives them to a program built with Debian's flags
# for the package's architecture.
# Usage: hardening_test.sh PACKAGE COMPILER
set -euo pipefail
package=$1
compiler=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$package" "$work/unpacked"

# Control-flow and branch protection are marked on a program only if every object linked in is
# marked, the C library's start files among them: a program of nothing, built here with Debian's
# flags, shows which of them this toolchain can give at all.
export DEB_HOST_ARCH DEB_BUILD_MAINT_OPTIONS=hardening=+all
DEB_HOST_ARCH=$(dpkg-deb -f "$package" Architecture)
read -ra preprocessor_flags <<<"$(dpkg-buildflags --get CPPFLAGS)"
read -ra compiler_flags <<<"$(dpkg-buildflags --get CXXFLAGS)"
read -ra linker_flags <<<"$(dpkg-buildflags --get LDFLAGS)"
echo 'int main() { return 0; }' >"$work/empty.cpp"
"$compiler" "${preprocessor_flags[@]}" "${compiler_flags[@]}" "$work/empty.cpp" "${linker_flags[@]}" \
    -o "$work/empty"
unmarked_here=$(hardening-check --lintian "$work/empty")

# Fortify leaves the program's few libc calls plain, as their buffers' sizes are known only at run
# time: it is reported, not required.
options=(--nofortify)
if grep -q '^no-cfprotection:' <<<"$unmarked_here"; then
    options+=(--nocfprotection)
fi
if grep -q '^no-branchprotection:' <<<"$unmarked_here"; then
    options+=(--nobranchprotection)
fi
echo "Debian's flags for $DEB_HOST_ARCH: ${preprocessor_flags[*]} ${compiler_flags[*]} ${linker_flags[*]}"
hardening-check "${options[@]}" "$work/unpacked/usr/bin/teilerwerk"
