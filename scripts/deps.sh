# Sourced by run.sh and test.sh: installs the Debian packages that are missing.
# Everything it prints goes to standard error.

ELQ_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config librtmidi-dev libjack-jackd2-dev qt6-base-dev)
ELQ_TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool imagemagick libgmock-dev libbenchmark-dev jackd2 python3-mido)

elq_missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
    done
}

elq_ensure_packages() {
    local missing
    missing=$(elq_missing_packages "$@")
    [ -z "$missing" ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 || { echo "Elqworks needs these packages: $missing (run as root to install them)" >&2; return 1; }
        sudo="sudo"
    fi
    echo "Installing: $missing" >&2
    # jackd2 asks whether to enable realtime scheduling; take the default without asking.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >&2
}
