# `make package`: a Debian package of what `make install` lays out, under /usr. Its run-time
# dependencies are found by dpkg-shlibdeps from the libraries the programs actually link.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimlet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BRIM_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The programs are stripped; scripts/make-dbgsym puts their debug symbols in brimlet-dbgsym.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "note to all users door for bulletin board systems")
# CPack puts the summary first and indents each line of the text below; an empty line becomes
# the " ." of a control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brimlet is a door that a bulletin board system starts for one caller. The
caller reads the current note, leaves a new note of up to fifteen lines for
every later caller, signs it with an alias and an expression, and goes back
to the board. Each note is stored in a note database and published as an
ANSI and a plain bulletin file that the board shows.

The door reads DORINFO1.DEF, DOOR32.SYS and DOOR.SYS drop files and reaches
the caller on standard input and output, an inherited socket, telnet, TCP or
a serial line. The package also holds brimset, the sysop's full-screen
configuration utility, and brimconv, the converter of older configurations.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
