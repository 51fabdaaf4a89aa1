// Helpers of the translator tests. Test texts are written in UTF-8 and turned
// into Windows-1252 by the codec, so that a keyword mistyped in the rule
// tables cannot hide behind the same mistake in a test.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lote.h"
#include "translator/tradutor.h"
#include "util/arquivo.h"
#include "util/cp1252.h"

namespace lumivara::teste {

inline std::string cp(std::string_view utf8) { return utf8paracp1252(utf8); }

inline std::vector<std::string> cp(const std::vector<std::string>& utf8) {
  std::vector<std::string> resultado;
  for (const std::string& linha : utf8) resultado.push_back(cp(linha));
  return resultado;
}

// Several UTF-8 lines at once: u({"a", "b"}).
inline std::vector<std::string> u(const std::vector<std::string>& utf8) { return cp(utf8); }

// TEXTO's files from memory: name -> bytes, split into lines as a file is.
// Reading a name in `ilegiveis` fails as a file that may not be read does.
// `procuras` counts the lookups.
class LeitorNaMemoria : public Leitor {
 public:
  std::map<std::string, std::string, std::less<>> arquivos;
  std::set<std::string, std::less<>> ilegiveis;
  int procuras = 0;

  bool existe(std::string_view nome) override {
    ++procuras;
    return arquivos.contains(nome);
  }
  void lerlinhas(std::string_view nome,
                 const std::function<void(std::string_view)>& acao) override {
    if (ilegiveis.contains(nome)) throw ErroES(CodigoES::AcessoNegado);
    separarlinhas(arquivos.find(nome)->second, acao);
  }
};

inline std::string brancos(std::size_t n) { return std::string(n, ' '); }

inline Relogio relogiofixo() {
  return [] { return DataHora{"05/03/2001", "09:15:42"}; };
}

// The header lines of a build with the prefix of "&Executar F5" and the fixed
// clock, without the help jump.
inline std::vector<std::string> cabecalho() {
  std::vector<std::string> linhas = linhasdocabecalho(kEmDoExecutar);
  linhas.push_back("ECHO ON");
  return linhas;
}

// Builds the program (UTF-8 lines) without help text and returns the lines
// between the header and the end label, in Windows-1252.
inline std::vector<std::string> traduzir(Tradutor& tradutor,
                                         const std::vector<std::string>& programa) {
  tradutor.compilarprojeto(cp(programa), {}, kPrefixoExecutar);
  std::vector<std::string> linhas = tradutor.compilado().linhas();
  const std::size_t cabeca = cabecalho().size();
  if (linhas.size() < cabeca + 1) return {"<listagem curta demais>"};
  return {linhas.begin() + static_cast<std::ptrdiff_t>(cabeca), linhas.end() - 1};
}

}  // namespace lumivara::teste
