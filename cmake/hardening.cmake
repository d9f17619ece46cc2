# Every program is compiled and linked hardened, with the flags Debian's dpkg-buildflags gives
# its own packages (hardening=+all): the door reads what strangers send over the network. A
# packager's CFLAGS, CXXFLAGS and LDFLAGS (taken by CMake into CMAKE_CXX_FLAGS and
# CMAKE_EXE_LINKER_FLAGS) stay on the command line before these. The sanitizer and fuzz builds
# turn this off and bring their own flags.
option(BRIM_HARDENING "Compile and link hardened, as Debian builds its own packages" ON)
# The package build maps the source and build folders out of the objects (to . and build), so
# that two builds of one commit in different folders give the same bytes.
option(BRIM_REPRODUCIBLE "Map the source and build folders out of the objects" OFF)

if(BRIM_HARDENING)
  # Position-independent executables, so that the programs' own code moves with ASLR too.
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat
                      -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    add_compile_options(-fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    add_compile_options(-mbranch-protection=standard)
  endif()
  # The checked string and memory functions need the optimiser's object sizes: a build without
  # optimisation (Debug) cannot have them, and the C library would warn at every file. A
  # packager's build of type None brings its optimisation in CXXFLAGS, as Debian's does.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
  # Relocations read-only and every symbol bound at start-up (no writable lazy-binding table),
  # and no library recorded that a program does not use.
  add_link_options(-Wl,-z,relro -Wl,-z,now -Wl,--as-needed)
endif()

# A build ID in every program, so that a core dump finds its separate debug symbols
# (/usr/lib/debug/.build-id/ in the package's -dbgsym).
add_link_options(-Wl,--build-id=sha1)

if(BRIM_REPRODUCIBLE)
  # Of two maps that match a path the later wins, so a build folder inside the source folder is
  # "build" too, whatever its name.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                      -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()
