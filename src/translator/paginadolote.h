// The code page a batch file is written in. The workbench always wrote the
// bytes of its editors, Windows-1252, and a build still does by default; but
// DOS shows them through its own code page (850 in Brazil), where the
// accents come out as other letters. A build for 850 writes every text the
// batch file shows (the program's lines, the help section, TEXTO's files,
// the header) in that code page instead, and fails on a character that has
// no code there, naming it and where it is.
#pragma once

#include <cstddef>
#include <string>

#include "util/erro.h"

namespace lumivara {

enum class PaginaDoLote { Windows1252, Dos850 };

// A character with no code in code page 850, in the text it came from.
class ErroSemCodigo : public Erro {
 public:
  // Menu: the name an earlier OPÇÕES line gave the menu, which the failing
  // line writes into its labels.
  enum class Onde { Programa, Ajuda, Arquivo, Menu, Cabecalho };

  // linha and coluna are 1-based in that text (0: not known); nome is TEXTO's
  // file for Arquivo and the menu's name for Menu. The build sets
  // Erro::linha() to the program line for Programa, Arquivo and Menu.
  ErroSemCodigo(Onde onde, std::size_t linha, std::size_t coluna, unsigned char caractere,
                std::string nome = {});

  Onde onde() const noexcept { return onde_; }
  std::size_t linhadotexto() const noexcept { return linha_; }
  std::size_t coluna() const noexcept { return coluna_; }
  unsigned char caractere() const noexcept { return caractere_; }
  const std::string& nome() const noexcept { return nome_; }

  // The character and what to do, without where it is (Windows-1252).
  static std::string mensagem(unsigned char caractere);

 private:
  Onde onde_;
  std::size_t linha_;
  std::size_t coluna_;
  unsigned char caractere_;
  std::string nome_;
};

}  // namespace lumivara
