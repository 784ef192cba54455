# winsim's sources and what they include besides winsim/include: the registry dump prints with
# the registry text form, whose home is tools/registry-text. The native build, its plain
# build (tests/valgrind, bench) and the fuzz build make winsim from this one list.
file(GLOB WINSIM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/winsim/src/*/*.cpp)
list(APPEND WINSIM_SOURCES ${PROJECT_SOURCE_DIR}/tools/registry-text/registry_text.cpp)
set(WINSIM_PRIVATE_INCLUDES ${PROJECT_SOURCE_DIR}/tools/registry-text)
