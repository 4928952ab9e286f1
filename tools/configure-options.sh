# Sourced by the build scripts: the options every build folder of ours is configured with.
# zeph_configure_options BUILD_FOLDER fills the array zeph_options.
zeph_configure_options()
{
    zeph_options=()
    # Ninja keeps every core busy: make compiles a target's files only once the targets it links
    # are built. A folder configured before keeps the generator it has.
    if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then
        zeph_options+=(-G Ninja)
    fi
    if command -v ccache >/dev/null; then
        zeph_options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
}
