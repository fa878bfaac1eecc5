# Writes the Hershey stroked fonts into a C++ source file as byte arrays, so
# that trovex carries its fonts and reads no font file at run time.
#   cmake -DOUT=<file.cpp> -DFONT_DIR=<dir> -DFONTS=<Name=file.jhf,...> -P embed_fonts.cmake
string(REPLACE "," ";" _fonts "${FONTS}")
set(_arrays "")
set(_entries "")
set(_n 0)
foreach(_font IN LISTS _fonts)
  string(REPLACE "=" ";" _pair "${_font}")
  list(GET _pair 0 _name)
  list(GET _pair 1 _file)
  file(READ "${FONT_DIR}/${_file}" _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  # Thirty-two bytes a line keep the file readable.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n    " _bytes "${_bytes}")
  string(APPEND _arrays "// ${_file}\nconst unsigned char font_${_n}[] = {\n    ${_bytes}\n};\n\n")
  string(APPEND _entries "        {\"${_name}\", text_of(font_${_n}, sizeof font_${_n})},\n")
  math(EXPR _n "${_n} + 1")
endforeach()
file(WRITE "${OUT}.tmp"
"// Generated at build time by cmake/embed_fonts.cmake from the Hershey fonts
// of ${FONT_DIR}; not to be edited.
#include \"graphics/graphics.h\"

namespace platform {

namespace {

${_arrays}std::string_view text_of(const unsigned char* bytes, std::size_t n)
{
    return std::string_view(reinterpret_cast<const char*>(bytes), n);
}

} // namespace

const std::vector<LinkedFont>& linked_fonts()
{
    static const std::vector<LinkedFont> fonts = {
${_entries}    };
    return fonts;
}

} // namespace platform
")
# Only a changed file is replaced, so an unchanged font costs no rebuild.
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
