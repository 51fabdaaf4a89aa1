# Writes the bytes of ENTRADA as the C++ function NOME in SAIDA.
file(READ ${ENTRADA} hex HEX)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${SAIDA} "// Made by embutir.cmake from ${ENTRADA}; do not edit.\n"
  "#include <string_view>\nnamespace lumivara {\nnamespace {\nconstexpr char kBytes[] = {${bytes}};\n}\n"
  "std::string_view ${NOME}() { return {kBytes, sizeof kBytes}; }\n}\n")
