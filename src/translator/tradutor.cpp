// The build driver: header, one call of `compilador` per program line that
// has words, progress after every line, the help section and the end label.

#include "translator/tradutor.h"

#include <utility>

#include "translator/exibicao.h"

namespace lumivara {

namespace {

// Room for the listing at once, so that a large program's listing is not
// copied again and again while it grows: a translated line is mostly its
// program line with a blank before it, but commands that become longer words
// or extra lines make a listing up to about twice its program.
void reservar(Listagem& compilado, const Linhas& programa, const Linhas& ajuda,
              std::string_view prefixodata) {
  const std::size_t bytes = 256 + prefixodata.size() + 2 * programa.bytes() + ajuda.bytes() +
                            5 * ajuda.size();
  compilado.reserve(bytes, 2 * programa.size() + ajuda.size() + 8);
}

}  // namespace

Tradutor::Tradutor(Relogio relogio, Leitor* leitor)
    : relogio_(std::move(relogio)), leitor_(leitor) {}

void Tradutor::compilarprojeto(const Linhas& programa, const Linhas& ajuda,
                               std::string_view prefixodata, Observador* observador) {
  if (observador != nullptr) observador->inicio();

  compilado_.clear();
  reservar(compilado_, programa, ajuda, prefixodata);
  compilado_.push_back("ECHO OFF");
  compilado_.push_back("REM --CRIADO EM C\xD3" "DIGO LUMIVARA--");
  const DataHora agora = relogio_();
  compilado_.juntar({prefixodata, agora.data, " \xC0" "S ", agora.hora, "--"});
  if (!ajuda.empty()) compilado_.push_back("IF \"%1\"==\"/?\" GOTO AJUDALUMIVARA");
  compilado_.push_back("ECHO ON");

  palavras_.clear();
  semarquivo_.clear();
  const std::size_t n = programa.size();
  std::size_t k = 0;
  programa.percorrer([&](std::string_view linha) {
    ++k;
    palavras_.dividir(linha);
    if (!palavras_.empty()) {
      try {
        compilador();
      } catch (Erro& erro) {
        erro.definirlinha(k);
        if (observador != nullptr) observador->falha(erro);
        throw;
      }
    }
    if (observador != nullptr) observador->progresso(k, n);
  });

  if (!ajuda.empty()) {
    compilado_.push_back("GOTO fimlumivara");
    compilado_.push_back(":Ajudalumivara");
    ajuda.percorrer([this](std::string_view linha) { acrescentarexibicao(compilado_, linha); });
  }
  compilado_.push_back(":fimlumivara");
  if (observador != nullptr) observador->fim();
}

}  // namespace lumivara
