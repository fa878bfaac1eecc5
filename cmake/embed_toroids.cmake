# Writes the toroid core table (data/toroids.csv) into a C++ source file as
# an array, so that trovex and coilwind carry it and read no data file at
# run time.
#   cmake -DCSV=<toroids.csv> -DOUT=<file.cpp> -P embed_toroids.cmake
file(STRINGS "${CSV}" _lines ENCODING UTF-8)
set(_rows "")
set(_header TRUE)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^#" OR _line STREQUAL "")
    continue()
  endif()
  if(_header)
    set(_header FALSE) # the column names
    continue()
  endif()
  if(_line MATCHES "[\"\\\\;]")
    message(FATAL_ERROR "${CSV}: a row with a quote, backslash or semicolon: ${_line}")
  endif()
  string(REPLACE "," ";" _f "${_line}")
  list(LENGTH _f _n)
  if(NOT _n EQUAL 10)
    message(FATAL_ERROR "${CSV}: a row of ${_n} fields, not 10: ${_line}")
  endif()
  list(GET _f 0 _core)
  list(GET _f 1 _material)
  list(GET _f 2 _mix)
  list(GET _f 3 _od)
  list(GET _f 4 _id)
  list(GET _f 5 _height)
  list(GET _f 6 _al)
  list(GET _f 7 _fmin)
  list(GET _f 8 _fmax)
  list(GET _f 9 _source)
  foreach(_num IN ITEMS _mix _od _id _height _al _fmin _fmax)
    if(NOT "${${_num}}" MATCHES "^[0-9]+(\\.[0-9]+)?$")
      message(FATAL_ERROR "${CSV}: ${_core}: \"${${_num}}\" is no number")
    endif()
  endforeach()
  string(APPEND _rows "    {\"${_core}\", \"${_material}\", ${_mix}, ${_od}, ${_id}, ${_height}, ${_al}, "
                      "${_fmin}e6, ${_fmax}e6,\n     \"${_source}\"},\n")
endforeach()
file(WRITE "${OUT}.tmp"
"// Generated at build time by cmake/embed_toroids.cmake from data/toroids.csv;
// not to be edited.
#include \"coils/toroid.h\"

namespace coils {

namespace {

constexpr ToroidCore cores[] = {
${_rows}};

} // namespace

std::span<const ToroidCore> toroid_cores()
{
    return cores;
}

} // namespace coils
")
# Only a changed table is replaced, so an unchanged one costs no rebuild.
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
