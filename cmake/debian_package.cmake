# The Debian package, built with "cpack -G DEB" in a build directory
# configured with CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does both).
#
# Its run-time dependencies are written out here rather than worked out from
# the linked libraries, because trovex also opens libraries while it runs
# (chafa and the GLib it is built on), which no scan of the binary sees.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trovex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The TroVex developers")
set(CPACK_PACKAGE_CONTACT "The TroVex developers <maintainers@users.noreply.c-seed-eb75da90.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "passive LC filter synthesis and coil turns in a text terminal")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "trovex designs Butterworth, Chebychev, narrow band-pass, Bessel,\n"
    "linear-phase, transitional Gaussian and elliptic LC ladders, estimates\n"
    "the order a requirement needs, prints the component values and saves\n"
    "the network as a Touchstone netlist.  The commands trovex check and\n"
    "trovex spice analyse such a netlist or write it as a SPICE deck, without\n"
    "a terminal.  coilwind computes the turns of a single-layer air-wound coil.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
       libc6 libstdc++6 libgcc-s1
       # the terminal: ncursesw and its terminfo library
       libncursesw6 libtinfo6
       # the title picture: chafa, opened at run time, and the GLib it needs
       libchafa0 libglib2.0-0)
# Runs the decks "trovex spice" writes.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS ngspice)
set(CPACK_STRIP_FILES ON)
include(CPack)
