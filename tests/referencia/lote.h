// The batch files the tests expect, built at the tests' fixed clock
// (05/03/2001 09:15:42): the first lines of every one (ECHO OFF, the maker's
// line and the date line, whose prefix tells F5's build from the others), and
// the whole file of the usual example. Written here as bytes, apart from the
// translator's own constants, so that a slip there shows in a test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/literal1252.h"

namespace lumivara::teste {

inline constexpr std::string_view kEmDoExecutar = "REM --EM ";  // F5
inline constexpr std::string_view kEmDoArquivo = "REM  --EM ";  // the other builds

// The three lines in Windows-1252.
inline std::vector<std::string> linhasdocabecalho(std::string_view prefixo) {
  const std::string criado = "REM --CRIADO EM CÓDIGO LUMIVARA--"_cp;
  return {"ECHO OFF", criado, std::string(prefixo) + "05/03/2001 ÀS 09:15:42--"_cp};
}

// The same in code page 850, where Ó is E0 and À is B7.
inline std::vector<std::string> linhasdocabecalho850(std::string_view prefixo) {
  return {"ECHO OFF", std::string("REM --CRIADO EM C") + '\xE0' + "DIGO LUMIVARA--",
          std::string(prefixo) + "05/03/2001 \xB7S 09:15:42--"};
}

// Lines as the bytes of a batch file: each one ended by CR LF.
inline std::string comcrlf(const std::vector<std::string>& linhas) {
  std::string bytes;
  for (const std::string& linha : linhas) bytes += linha + "\r\n";
  return bytes;
}

inline std::string cabecalhodolote(std::string_view prefixo) {
  return comcrlf(linhasdocabecalho(prefixo));
}

// The file of the program "MOSTRAR Bom dia" with the help "Uso: sem
// argumentos" (and an empty last line in each).
inline std::string lotedobomdia(std::string_view prefixo) {
  return cabecalhodolote(prefixo) +
         "IF \"%1\"==\"/?\" GOTO AJUDALUMIVARA\r\n"
         "ECHO ON\r\n"
         " ECHO Bom dia\r\n"
         "GOTO fimlumivara\r\n"
         ":Ajudalumivara\r\n"
         "ECHO Uso: sem argumentos\r\n"
         "ECHO.\r\n"
         ":fimlumivara\r\n";
}

}  // namespace lumivara::teste
