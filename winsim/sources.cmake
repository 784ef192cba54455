# winsim's sources, a folder per room; winsim includes nothing but its own headers and the C++
# library. The native build, its plain build (tests/valgrind, bench) and the fuzz build make
# winsim from this one list.
file(GLOB WINSIM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/winsim/src/*/*.cpp)
