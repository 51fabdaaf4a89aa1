// The command line of the system's programs (lumivara, lumivara-compilar,
// lumivara-corrigir), read through one table of options per program, in the
// order given: long options (--nome, --nome=VALOR), short ones alone or in a
// cluster (-a VALOR, -aVALOR), "--" ending the options and "-" an operand.
// The same table writes the option lines of --help and the usage errors, so
// the programs read and speak alike and their help cannot drift from what
// they accept.
// Every text is Windows-1252.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumivara {

struct Opcao {
  char curta;                  // '\0' when it has none
  std::string_view longa;      // without its dashes; empty when it has none
  std::string_view valor;      // its value's name in the help; empty: it takes none
  std::string_view descricao;  // for --help, '\n' between its lines
  int acao;                    // the program's own meaning, for it to tell options apart
};

struct Operando {
  std::string_view nome;
  bool opcional;
  std::string_view descricao;  // for --help; empty: not listed there
};

struct LinhaDeComando {
  std::string_view programa;
  // The usage lines, "Uso: " and the program first, each ended by '\n';
  // written out, since they group options ([-x | -y]) as no table says.
  std::string_view uso;
  std::span<const Opcao> opcoes;
  std::span<const Operando> operandos;
  std::string_view fimdasopcoes;  // what "--" means, for --help
  std::size_t coluna;             // where the descriptions of --help begin
};

// The usage lines, antes, a blank line, a line for each operand, option and
// "--" with its description at the column, a blank line, depois.
std::string textodeajuda(const LinhaDeComando& linha, std::string_view antes,
                         std::string_view depois);

// A usage error: "PROGRAMA: problema argumento", the usage line and where to
// read more.
std::string errodeuso(const LinhaDeComando& linha, std::string_view problema,
                      std::string_view argumento = {});

// An option with its value (empty when it takes none), or an operand.
struct Argumento {
  const Opcao* opcao;  // nullptr for an operand
  std::string_view valor;
};

// Reads argumentos (those after the program's name) one at a time, so that a
// program can act on each before a later one is looked at (--help answers
// even when a fault follows it).
class LeitorDeArgumentos {
 public:
  LeitorDeArgumentos(const LinhaDeComando& linha, std::span<const std::string_view> argumentos);

  // The next option or operand; nothing at the end, or at a usage error,
  // whose text erro() then holds.
  std::optional<Argumento> proximo();
  const std::string& erro() const noexcept { return erro_; }

 private:
  std::optional<Argumento> longa(std::string_view arg);
  std::optional<Argumento> curta(std::string_view arg);
  std::optional<Argumento> falhar(std::string_view problema, std::string_view argumento);

  const LinhaDeComando& linha_;
  std::span<const std::string_view> argumentos_;
  std::size_t i_ = 0;
  std::size_t letra_ = 0;  // inside a cluster of short options: the next one's place
  bool fimdasopcoes_ = false;
  std::string erro_;
};

}  // namespace lumivara
