# Sourced by the scripts that test on another Debian: a fresh minbase Debian of any suite in a
# chroot, and a way to run a command in it with /proc, /sys and /dev bound. Every mount is undone
# when the command ends, however it ends. Root only.

# Base systems are kept as tarballs here between runs on one machine, and thrown away after a week;
# so are the packages apt downloads in the chroots, one folder for each release.
CHROOT_CACHE=${TEILERWERK_CHROOT_CACHE:-/var/cache/teilerwerk}
CHROOT_CACHE_DAYS=7

# The Debian mirror this machine's apt sources name.
debian_mirror() {
    local mirror
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Created-By: Packages' | head -n 1)
    if [[ -z $mirror ]]; then
        apt-get update -q >&2
        mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Created-By: Packages' | head -n 1)
    fi
    echo "${mirror:-http://deb.debian.org/debian/}"
}

# Makes DIR a fresh minbase Debian SUITE with git, from the cached base tarball where there is one.
# Usage: make_chroot SUITE DIR
make_chroot() {
    local suite=$1 dir=$2
    local tarball="$CHROOT_CACHE/$suite-$(dpkg --print-architecture).tar.gz"
    mkdir -p "$CHROOT_CACHE"
    find "$CHROOT_CACHE" -maxdepth 1 -name '*.tar.gz' -mtime +"$CHROOT_CACHE_DAYS" -delete
    if [[ ! -f $tarball ]]; then
        local staging
        staging=$(mktemp -d "$CHROOT_CACHE/$suite.XXXXXX")
        echo "Bootstrapping Debian $suite into the cache"
        debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$staging" "$(debian_mirror)" \
            >"$staging.log" 2>&1 || { tail -n 30 "$staging.log" >&2; rm -rf "$staging"; return 1; }
        tar -C "$staging" -czf "$tarball.part" . && mv "$tarball.part" "$tarball"
        rm -rf "$staging" "$staging.log"
    fi
    remove_chroot "$dir"
    mkdir -p "$dir"
    tar -C "$dir" -xzf "$tarball"
    # The tarball's root carries its staging folder's mode; apt's own user must get through it.
    chmod 755 "$dir"
    bring_downloaded_packages "$dir"
    # Packages install as on a machine that runs no services.
    printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
    chmod 755 "$dir/usr/sbin/policy-rc.d"
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
}

# Removes a chroot made by make_chroot, after undoing whatever is still mounted in it.
remove_chroot() {
    local dir=$1
    [[ -d $dir ]] || return 0
    undo_chroot_mounts "$dir"
    rm -rf --one-file-system -- "$dir"
}

# Runs COMMAND as root in the chroot DIR, with a clean environment, and undoes the mounts after.
# Usage: run_in_chroot DIR COMMAND...
run_in_chroot() {
    local dir=$1
    shift
    (
        trap 'undo_chroot_mounts "$dir"; keep_downloaded_packages "$dir"' EXIT
        trap 'exit 143' TERM INT HUP
        bind_chroot_mounts "$dir"
        chroot "$dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
    )
}

# Binds this machine's /proc, /sys and /dev into the chroot DIR, as a program run there expects them.
bind_chroot_mounts() {
    local dir=$1 mountpoint
    for mountpoint in /proc /sys /dev /dev/pts /dev/shm; do
        mount --bind "$mountpoint" "$dir$mountpoint"
    done
}

# Ends what still runs inside DIR, then unmounts everything below it, innermost first.
undo_chroot_mounts() {
    local dir
    dir=$(realpath -- "$1")
    local process
    for process in /proc/[0-9]*; do
        [[ $(readlink "$process/root" 2>/dev/null) == "$dir" ]] && kill -KILL "${process#/proc/}" 2>/dev/null
    done
    local mountpoint
    findmnt -rn -o TARGET | awk -v prefix="$dir/" 'index($0, prefix) == 1' | sort -r | while read -r mountpoint; do
        umount "$mountpoint" 2>/dev/null || umount --lazy "$mountpoint"
    done
}

# The cache folder for the packages of the release in chroot DIR.
downloaded_packages_cache() {
    local codename
    codename=$(. "$1/etc/os-release" && echo "$VERSION_CODENAME")
    echo "$CHROOT_CACHE/packages/${codename:-unknown}-$(dpkg --print-architecture)"
}

# Puts the packages earlier runs downloaded for the release in chroot DIR where its apt finds them,
# and drops those that no apt has read for a week, such as the versions a newer one replaced.
bring_downloaded_packages() {
    local dir=$1 cache
    cache=$(downloaded_packages_cache "$dir")
    mkdir -p "$cache"
    find "$cache" -maxdepth 1 -name '*.deb' -atime +"$CHROOT_CACHE_DAYS" -delete
    link_packages "$cache" "$dir/var/cache/apt/archives"
}

# Keeps the packages apt downloaded in chroot DIR for the next run.
keep_downloaded_packages() {
    local dir=$1 cache
    cache=$(downloaded_packages_cache "$dir")
    mkdir -p "$cache"
    link_packages "$dir/var/cache/apt/archives" "$cache"
}

# Links the .deb files of FROM that TO lacks into TO, or copies them where no link can be made. apt
# moves only whole files there, so runs at the same time do not disturb each other. The cache only
# saves downloads: a file it cannot take is told, and the run goes on.
link_packages() {
    local from=$1 to=$2 deb
    for deb in "$from"/*.deb; do
        [[ -f $deb && ! -e $to/${deb##*/} ]] || continue
        ln "$deb" "$to/" 2>/dev/null || cp "$deb" "$to/" || echo "Could not put $deb into $to" >&2
    done
}
