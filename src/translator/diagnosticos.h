// Diagnostics: what in a program and its help text will stop the build, or
// will not do in DOS what it seems to say, found by reading the texts the
// way a build reads them, without building. Each one stands at a line and
// column of its text with the span to mark, a severity (erro: the build
// fails there; aviso: the build goes on, but DOS will not do what the line
// seems to say), a short stable code for tools and a Portuguese message that
// names the help section explaining it. The language comes from the rule
// tables (vocabulario.h); TEXTO's files are read through the build's Leitor,
// and nothing else outside the texts is touched. A diagnostic never changes
// a translation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "translator/leitor.h"
#include "translator/linhas.h"
#include "translator/observador.h"
#include "translator/paginadolote.h"

namespace lumivara {

enum class Gravidade { Erro, Aviso };

struct Diagnostico {
  bool naajuda = false;     // in the help text rather than the program
  std::size_t linha = 0;    // 1-based
  std::size_t coluna = 0;   // 1-based; one character is one byte
  std::size_t tamanho = 0;  // characters to mark from coluna
  Gravidade gravidade = Gravidade::Aviso;
  std::string_view codigo;  // short and stable: "falta-palavra", "parece-comando"...
  std::string mensagem;     // Portuguese, Windows-1252

  friend bool operator==(const Diagnostico&, const Diagnostico&) = default;
};

// The diagnostics of a program and its help text for a build with the same
// Leitor (none finds no file) and code page: the program's first, then the
// help text's, each in line and column order. observador hears the pass
// start and end, on the calling thread.
std::vector<Diagnostico> diagnosticar(const Linhas& programa, const Linhas& ajuda,
                                      Leitor* leitor = nullptr,
                                      PaginaDoLote pagina = PaginaDoLote::Windows1252,
                                      Observador* observador = nullptr);

}  // namespace lumivara
