// The build driver: header, one call of `compilador` per program line that
// has words, progress after every line, the help section and the end label.

#include "translator/tradutor.h"

#include <utility>

#include "translator/exibicao.h"
#include "util/cp850.h"
#include "util/literal1252.h"

namespace lumivara {

namespace {

// Room for the listing at once, so that a large program's listing is not
// copied again and again while it grows: a translated line is mostly its
// program line with a blank before it, but commands that become longer words
// or extra lines make a listing up to about twice its program.
void reservar(Listagem& compilado, const Linhas& programa, const Linhas& ajuda,
              std::string_view prefixodata) {
  const std::size_t bytes =
      256 + prefixodata.size() + 2 * programa.bytes() + ajuda.bytes() + 5 * ajuda.size();
  compilado.reserve(bytes, 2 * programa.size() + ajuda.size() + 8);
}

// The failure for the first byte without a code in 850 among those program
// line k appended from offset `de` on: at its column in the line, or in the
// menu name that an earlier OPÇÕES line set, the only other text a line
// carries into the listing (TEXTO checks its files itself).
void verificarlinha(std::string_view listagem, std::size_t de, std::size_t k,
                    std::string_view linha, const std::string& nomedasopcoes) {
  const std::size_t i = semcodigo850(listagem.substr(de));
  if (i == std::string_view::npos) return;
  const char c = listagem[de + i];
  const std::size_t coluna = linha.find(c);
  if (coluna == std::string_view::npos && nomedasopcoes.find(c) != std::string::npos) {
    throw ErroSemCodigo(ErroSemCodigo::Onde::Menu, k, 0, static_cast<unsigned char>(c),
                        nomedasopcoes);
  }
  throw ErroSemCodigo(ErroSemCodigo::Onde::Programa, k,
                      coluna == std::string_view::npos ? 0 : coluna + 1,
                      static_cast<unsigned char>(c));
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
  compilado_.push_back("REM --CRIADO EM CÓDIGO LUMIVARA--"_cp);
  const DataHora agora = relogio_();
  compilado_.juntar({prefixodata, agora.data, " ÀS "_cp, agora.hora, "--"});
  const bool em850 = pagina_ == PaginaDoLote::Dos850;
  if (em850) {
    const std::string_view data = compilado_[2];
    const std::size_t i = semcodigo850(data);
    if (i != std::string_view::npos) {
      ErroSemCodigo erro(ErroSemCodigo::Onde::Cabecalho, 3, i + 1,
                         static_cast<unsigned char>(data[i]));
      if (observador != nullptr) observador->falha(erro);
      throw erro;
    }
  }
  if (!ajuda.empty()) compilado_.push_back("IF \"%1\"==\"/?\" GOTO AJUDALUMIVARA");
  compilado_.push_back("ECHO ON");
  if (observador != nullptr) observador->cabecalho(compilado_.size());

  palavras_.clear();
  semarquivo_.clear();
  const std::size_t n = programa.size();
  std::size_t k = 0;
  programa.percorrer([&](std::string_view linha) {
    ++k;
    palavras_.dividir(linha);
    if (!palavras_.empty()) {
      try {
        const std::size_t antes = compilado_.size();
        compilador();
        if (em850) {
          verificarlinha(compilado_.bytes(), compilado_.inicio(antes), k, linha, nomedasopcoes_);
        }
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
    std::size_t k = 0;
    ajuda.percorrer([&](std::string_view linha) {
      ++k;
      const std::size_t i = em850 ? semcodigo850(linha) : std::string_view::npos;
      if (i != std::string_view::npos) {
        ErroSemCodigo erro(ErroSemCodigo::Onde::Ajuda, k, i + 1,
                           static_cast<unsigned char>(linha[i]));
        if (observador != nullptr) observador->falha(erro);
        throw erro;
      }
      acrescentarexibicao(compilado_, linha);
    });
  }
  compilado_.push_back(":fimlumivara");
  if (em850) compilado_.paracp850(0);
  if (observador != nullptr) observador->fim();
}

}  // namespace lumivara
