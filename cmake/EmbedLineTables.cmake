# Compiles data/lines/<Name>.txt (a line count, then eight integers per line)
# into tables of data items named <Name>, read through DataPointer.
file(GLOB VARNOL_LINE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/lines/*.txt)
list(SORT VARNOL_LINE_FILES)
set(_gen ${CMAKE_CURRENT_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${_gen}/line_tables.cpp ${_gen}/line_tables.h
  COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${_gen} -DLINES_DIR=${CMAKE_CURRENT_SOURCE_DIR}/data/lines
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/GenerateLineTables.cmake
  DEPENDS ${VARNOL_LINE_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/GenerateLineTables.cmake
  COMMENT "Compiling the line tables")
set(VARNOL_LINE_SOURCES ${_gen}/line_tables.cpp ${_gen}/line_tables.h)
