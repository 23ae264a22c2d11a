# Sourced by the build scripts: compile through ccache, whose cache every checkout on the machine
# shares (paths are taken relative to the checkout), so that a fresh clone builds in a fraction of
# the time. Without ccache the compiler runs as it is.
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
