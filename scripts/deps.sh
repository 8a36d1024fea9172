# shellcheck shell=bash
# Sourced by run.sh and test.sh: installs the Debian packages that are missing and checks that
# the build finds its libraries. Everything it prints goes to standard error.

# The JACK 2 headers (not JACK 1's), so that installing jackd2 for the tests removes nothing.
ELQ_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libjack-jackd2-dev qt6-base-dev
    libfluidsynth-dev libasound2-dev)
# What the program needs at run time beyond the libraries it links: the built-in synthesizer's
# General MIDI SoundFont (fluid-soundfont-gm, when installed, is taken instead), and Qt's SVG
# image plugin (libqsvg.so) for the window icon; without it the window simply has no icon.
ELQ_RUN_PACKAGES=(timgm6mb-soundfont libqt6svg6)
# fonts-noto-mono makes Noto Sans Mono the system's monospace, as on many desktops: a family Qt
# does not call fixed-pitch, which the editor's font tests must meet.
ELQ_TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool xclip imagemagick libgmock-dev libbenchmark-dev jackd2 python3-mido lua5.4
    openttd-openmsx fonts-noto-mono)
# Only scripts/screenshot.sh needs it: the dark Qt theme of docs/screenshot_dark.png.
ELQ_SCREENSHOT_PACKAGES=(qt6ct)

# The libraries the build looks up, as HOW:NAME:PACKAGE. HOW is the way CMakeLists.txt finds
# them: "pkg" for pkg_check_modules, "cmake" for find_package.
ELQ_BUILD_LIBRARIES=(pkg:jack:libjack-jackd2-dev cmake:Qt6Widgets:qt6-base-dev
    pkg:fluidsynth:libfluidsynth-dev pkg:alsa:libasound2-dev)
ELQ_TEST_LIBRARIES=(cmake:GTest:libgtest-dev pkg:gmock:libgmock-dev cmake:Qt6Test:qt6-base-dev
    cmake:benchmark:libbenchmark-dev)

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

# Whether CMake's find_package(NAME) finds a package configuration in the system's usual places.
elq_has_cmake_package() {
    local dir
    for dir in /usr/lib/*/cmake /usr/lib/cmake /usr/share/cmake /usr/local/lib/*/cmake /usr/local/lib/cmake; do
        compgen -G "$dir/$1/*[Cc]onfig.cmake" >/dev/null && return 0
    done
    return 1
}

# Checks each HOW:NAME:PACKAGE entry; names every library that is missing in one line and fails,
# so that a broken installation stops here and not halfway through CMake.
elq_check_libraries() {
    local entry how name package found missing=""
    for entry in "$@"; do
        IFS=: read -r how name package <<<"$entry"
        case "$how" in
            pkg) pkg-config --exists "$name" 2>/dev/null && found=1 || found=0 ;;
            cmake) elq_has_cmake_package "$name" && found=1 || found=0 ;;
            *) echo "deps.sh: unknown lookup '$how' for $name" >&2; return 1 ;;
        esac
        [ "$found" = 1 ] || missing+="${missing:+, }$name (Debian package $package)"
    done
    [ -z "$missing" ] && return 0
    echo "The build cannot find: $missing" >&2
    return 1
}
