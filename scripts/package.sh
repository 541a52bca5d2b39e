#!/usr/bin/env bash
# Makes the Debian package kalvix_<version>_amd64.deb from a built and
# tested build tree (BUILD_DIR/package/) and checks it: its file list holds
# every program, the plug-ins, the language packs, the rules, the menu and
# autostart entries; the desktop entries validate; lintian (when installed)
# finds nothing but the overrides the package gives with their reasons;
# unpacked into a temporary root, the main program starts there and prints
# its version.
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
[ -x "$BUILD_DIR/program/Kalvix" ] || { echo "package: $BUILD_DIR is not built" >&2; exit 1; }
rm -rf "$BUILD_DIR/package"
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/package/kalvix_*_amd64.deb)
echo "package: $deb"

contents=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//; s| -> .*$||; s|^\./|/|')
missing=0
for path in \
    /usr/bin/kalvix /usr/lib/kalvix/industry-sample /usr/lib/kalvix/Kalvix /usr/lib/kalvix/KalvixComms /usr/lib/kalvix/VtlDeviceManager \
    /usr/lib/kalvix/VtlBTServer /usr/lib/kalvix/postrel/Postrel /usr/lib/kalvix/PordaxHelper \
    /usr/lib/kalvix/Mivex /usr/lib/kalvix/setup /usr/lib/kalvix/libsetaid32.so /usr/lib/kalvix/WtOPCSvr.so \
    /usr/lib/kalvix/plugins/ /usr/lib/kalvix/Langpack/en.rcc /usr/lib/kalvix/Langpack/en/VtlDeviceManager.tsv \
    /usr/lib/kalvix/Vantrel.ini /usr/lib/kalvix/Installation.ini /usr/lib/kalvix/Setup.ini \
    /usr/lib/kalvix/Help/index.html /usr/lib/kalvix/Help/KalvixEN.ali /usr/lib/kalvix/Help/topics/survey.html \
    /usr/lib/kalvix/Help/Troubleshooting/Logger_Comms_Problems.htm \
    /usr/lib/kalvix/V3/VtlUSBV3.inf "/usr/lib/kalvix/Samples/Sample Oven Run.vek" "/usr/lib/kalvix/Samples/Sample Furnace Survey.vek" \
    "/usr/lib/kalvix/Samples/Sample Furnace Classes.fcs" /usr/lib/kalvix/Mimics/Fan.mim \
    /usr/share/applications/kalvix.desktop /etc/xdg/autostart/kalvix-device-manager.desktop \
    /usr/share/icons/hicolor/scalable/apps/kalvix.svg /lib/udev/rules.d/60-kalvix-loggers.rules \
    /usr/share/doc/kalvix/copyright /usr/share/doc/kalvix/changelog.gz /usr/share/man/man1/kalvix.1.gz \
    /usr/share/metainfo/kalvix.metainfo.xml; do
    if ! grep -qxF "$path" <<<"$contents"; then
        echo "package: $path is missing" >&2
        missing=1
    fi
done
plugins=$(grep -c '^/usr/lib/kalvix/plugins/.\+\.so$' <<<"$contents" || true)
[ "$plugins" -ge 1 ] || { echo "package: no Bluetooth plug-ins" >&2; missing=1; }
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "xdg-utils" <<<"$depends" || { echo "package: xdg-utils is not a dependency" >&2; missing=1; }
grep -q "libqt5" <<<"$depends" || { echo "package: the libraries' packages are not dependencies" >&2; missing=1; }

# The build tree's marker stays behind: the installed program keeps the
# user's settings and files in the user's folders.
if grep -q '/\.kalvix-build$' <<<"$contents"; then
    echo "package: the build marker is in the package" >&2
    missing=1
fi
if ! command -v lintian >/dev/null; then
    echo "package: lintian is missing (scripts/deps.sh installs it)" >&2
    missing=1
elif ! lintian --fail-on error,warning --tag-display-limit 0 "$deb"; then
    echo "package: lintian found errors or warnings" >&2
    missing=1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
if ! command -v desktop-file-validate >/dev/null; then
    echo "package: desktop-file-validate is missing (scripts/deps.sh installs desktop-file-utils)" >&2
    missing=1
else
    desktop-file-validate "$root/usr/share/applications/kalvix.desktop" \
        "$root/etc/xdg/autostart/kalvix-device-manager.desktop" || missing=1
fi
if ! grep -qx "VekfileDir=/usr/lib/kalvix/Samples" "$root/usr/lib/kalvix/Vantrel.ini"; then
    echo "package: the shipped Vantrel.ini does not name the installed folders" >&2
    missing=1
fi
version=$(QT_QPA_PLATFORM=offscreen HOME="$root/home" "$root/usr/lib/kalvix/Kalvix" --version)
expected=$(dpkg-deb -f "$deb" Version)
if ! grep -qF "$expected" <<<"$version"; then
    echo "package: the unpacked program printed '$version', not version $expected" >&2
    missing=1
fi
[ "$missing" -eq 0 ] && echo "package: checked ($(wc -l <<<"$contents") entries, $plugins plug-ins, version $expected)"
exit "$missing"
