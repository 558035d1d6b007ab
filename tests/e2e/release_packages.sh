#!/usr/bin/env bash
# The release tarballs that self_update.sh hands out, made as an owner makes them: Release builds
# of the program alone, packed by CPack. Signed 9.9.9 and 1.0.0 land in OUTPUT_DIR/signed, an
# unsigned 1.0.0 in OUTPUT_DIR/unsigned. One build folder serves all three: a new version or key
# recompiles one file and relinks.
# Usage: release_packages.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR PUBLIC_KEY_LINE
set -euo pipefail
source_dir=$1
build=$2
output=$3
public_key=$4
log="$build-logs"
mkdir -p "$log"

fail()
{
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# release_package VERSION KEY FOLDER
release_package()
{
    local version=$1 key=$2 folder=$3 unsigned=OFF kind=signed
    [[ -z "$key" ]] && unsigned=ON kind=unsigned
    printf '[%s] release build %s, %s\n' "$(date +%H:%M:%S)" "$version" "$kind" >&2
    # The install step CPack runs builds the program alone, not every target.
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCORVANE_BUILD_DEMO=OFF -DCORVANE_BUILD_BENCHMARKS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
        -DCORVANE_VERSION="$version" -DCORVANE_SIGNING_KEY="$key" -DCORVANE_ALLOW_UNSIGNED="$unsigned" \
        >"$log/configure.log" 2>&1 || { cat "$log/configure.log" >&2; fail "$version did not configure"; }
    cmake --build "$build" --target corvane >"$log/build.log" 2>&1 ||
        { tail -n 50 "$log/build.log" >&2; fail "the release build of $version failed"; }
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$build" && cpack -G TGZ -B "$folder" >"$log/cpack.log" 2>&1) ||
        { cat "$log/cpack.log" >&2; fail "cpack failed for $version"; }
    rm -rf "$folder/_CPack_Packages"
    [[ -f "$folder/Corvane-$version-linux-x86_64.tar.gz" ]] || fail "no tarball for $version in $folder"
}

rm -rf "$output"
# A folder left from an earlier run of the suite can hold generated files (moc's) of older sources;
# the three packages of this run share one made afresh.
rm -rf "$build"
release_package 9.9.9 "$public_key" "$output/signed-9.9.9"
release_package 1.0.0 "$public_key" "$output/signed-1.0.0"
release_package 1.0.0 "" "$output/unsigned"
mkdir -p "$output/signed"
mv "$output"/signed-*/*.tar.gz "$output/signed/"
rm -rf "$output"/signed-*
printf '[%s] packages in %s\n' "$(date +%H:%M:%S)" "$output" >&2
