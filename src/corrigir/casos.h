// A cases file: what a teacher expects of every student's program, written
// by hand in plain text, one "key = value" a line. A case starts at
// "caso = title" and holds the keys typed in order, the arguments, the files
// put on drive C before the run, what the screen must show (loose text,
// exact text in double quotes, or a /regular expression/, with "ou = "
// alternatives), the files to check on drive C after the run, its points
// and its time limit; the lines before the first case set the defaults of
// these two. A fault stops the reading at its line and column, with a
// message in Portuguese.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corrigir/teclas.h"

namespace lumivara {

enum class Forma { Solta, Exata, Expressao };

// One expected text: lines (Windows-1252), or one regular expression.
struct Esperado {
  Forma forma = Forma::Solta;
  std::vector<std::string> linhas;
  bool semcaixa = false;  // a /regular expression/i
  std::size_t linha = 0;  // where the cases file gives it
};

// Holds when any of its alternatives does.
struct Exigencia {
  std::vector<Esperado> alternativas;
};

struct ArquivoDoCaso {
  std::string destino;           // DOS path on C:, upper case ("C:\DADOS\X.TXT")
  std::filesystem::path origem;  // beside the cases file
};

struct Conferencia {
  enum class Tipo { Existe, Ausente, Conteudo };
  Tipo tipo = Tipo::Existe;
  std::string caminho;  // DOS path on C:, upper case
  Exigencia conteudo;   // for Conteudo
};

struct Caso {
  std::string titulo;
  std::size_t linha = 0;
  std::vector<Tecla> teclas;
  std::string argumentos;  // the command line after the batch file's name
  std::vector<ArquivoDoCaso> arquivos;
  std::vector<Exigencia> mostra;
  std::vector<Conferencia> depois;
  double pontos = 1;
  double prazo = 10;  // seconds
};

struct Casos {
  std::vector<Caso> casos;
  double pontos() const;
};

// A fault in a cases file, at a 1-based line and column; what() is
// Windows-1252.
class ErroNosCasos : public std::runtime_error {
 public:
  ErroNosCasos(std::size_t linha, std::size_t coluna, const std::string& mensagem)
      : std::runtime_error(mensagem), linha_(linha), coluna_(coluna) {}
  std::size_t linha() const noexcept { return linha_; }
  std::size_t coluna() const noexcept { return coluna_; }

 private:
  std::size_t linha_;
  std::size_t coluna_;
};

// Reads a cases file's text as decodificar leaves it (Windows-1252);
// files named by "arquivo" are looked for in pasta, and must be there.
Casos lercasos(std::string_view texto, const std::filesystem::path& pasta);

// The commented template that --modelo prints (Windows-1252).
std::string_view modelodecasos();

// A DOS path on C: as a case may name it: "C:\X\Y.TXT" or "Y.TXT", with
// 8.3 names; upper case, with "C:\" in front; empty when it is none.
std::string caminhodos(std::string_view nome);

}  // namespace lumivara
