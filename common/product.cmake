# Product facts for the build, from their one home: the pack's programs and the product's title
# are read from common/product.h; the pack's release time lives here.
#   TEVORLYN_PACK_PROGRAMS  the eight programs, in payload order
#   TEVORLYN_PRODUCT_TITLE  the title every ProductName carries
#   TEVORLYN_PACK_TIME      the programs' last-write time as a FILETIME: 2026-10-01 00:00 UTC
set(TEVORLYN_PACK_TIME 134352864000000000)

set(product_header ${PROJECT_SOURCE_DIR}/common/product.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${product_header})
file(STRINGS ${product_header} programs_line REGEX "^#define PACK_PROGRAMS\\(X\\) ")
string(REGEX MATCHALL "X\\([A-Za-z0-9_]+\\)" programs "${programs_line}")
string(REGEX REPLACE "X\\(([A-Za-z0-9_]+)\\)" "\\1" TEVORLYN_PACK_PROGRAMS "${programs}")
file(STRINGS ${product_header} title_line REGEX "^#define PRODUCT_TITLE \"")
string(REGEX REPLACE "^#define PRODUCT_TITLE \"([^\"]*)\".*" "\\1" TEVORLYN_PRODUCT_TITLE "${title_line}")
if(NOT TEVORLYN_PACK_PROGRAMS OR NOT TEVORLYN_PRODUCT_TITLE)
  message(FATAL_ERROR "common/product.h: PACK_PROGRAMS or PRODUCT_TITLE not found where the build reads them")
endif()
