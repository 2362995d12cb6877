# Debian packages the scripts need, and a helper that installs the missing ones.

# To build and start the program: the compiler, dpkg-buildflags for the release build's flags,
# Highway for the vectorised search, Qt with its Wayland plugin and German texts, the two faces the
# window names, and rsvg-convert, which renders the icon's PNGs from its SVG.
BUILD_PACKAGES=(cmake ninja-build g++ dpkg-dev libgtest-dev libbenchmark-dev libhwy-dev
    qt6-base-dev qt6-wayland qt6-translations-l10n fonts-freefont-ttf fonts-liberation2 librsvg2-bin)
# The runtime with libFuzzer and the sanitizers for the clang behind clang++: the one for the
# installed clang, or else Debian's default one, which comes with the clang apt installs.
clang_runtime_package() {
    local clang_major
    clang_major=$(dpkg-query -W -f='${Status} ${Depends}' clang 2>/dev/null \
        | sed -n 's/^install ok installed clang-\([0-9]\+\).*/\1/p')
    echo "libclang-rt${clang_major:+-$clang_major}-dev"
}

# To run every test: coreutils factor as the oracle, clang with libFuzzer, clang-format, an older
# CPU model under qemu, DejaVu as the only faces of a machine without the window's own and
# fontconfig's tools to find them, a real X display with a window manager and a headless Wayland
# compositor with the accessibility bus for the end-to-end tests, the Orca screen reader, and the
# tools that build and check the package, its manual pages and its builds from the tracked files at
# the last commit's time.
TEST_PACKAGES=(coreutils clang "$(clang_runtime_package)" clang-format qemu-user
    fonts-dejavu-core fontconfig xvfb xauth xdotool openbox x11-utils weston dbus at-spi2-core
    python3-pyatspi orca imagemagick desktop-file-utils appstream file lintian devscripts man-db
    xz-utils git)

# Installs the named packages that are not installed yet: with apt-get as root, otherwise it
# names them and stops.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# To cross-build for other Debian architectures and run their tests under qemu: the build tools,
# icon renderer and package checkers that run on this machine, Qt's German texts, the faces and
# fontconfig's tools to find them, and for each architecture (ARCH stands for its name) Debian's
# cross compiler with the libraries the calculation's tests link, plus Qt where the window and its
# package are built too.
CROSS_BUILD_PACKAGES=(cmake ninja-build dpkg-dev qemu-user coreutils git librsvg2-bin imagemagick
    qt6-translations-l10n fonts-freefont-ttf fonts-liberation2 fonts-dejavu-core fontconfig
    desktop-file-utils appstream file lintian devscripts man-db xz-utils)
CROSS_CALC_PACKAGES=(crossbuild-essential-ARCH libgtest-dev:ARCH libhwy-dev:ARCH)
CROSS_WINDOW_PACKAGES=(qt6-base-dev:ARCH)
