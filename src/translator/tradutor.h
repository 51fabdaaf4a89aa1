// The translator of Código Lumivara. A Tradutor turns a program text and a
// help text (Linhas of Windows-1252 bytes) into the batch listing `compilado`:
// a fixed header, the translation of every program line by `compilador` (the
// line translator and its rule tables), the optional help section that the
// batch file shows for "/?", and the end label, in the code page chosen
// (paginadolote.h). Failures throw ErroIndice, ErroES or ErroSemCodigo
// carrying the 1-based program line (Erro::linha()) when one is at fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "translator/leitor.h"
#include "translator/linhas.h"
#include "translator/listagem.h"
#include "translator/observador.h"
#include "translator/paginadolote.h"
#include "translator/palavras.h"
#include "translator/relogio.h"

namespace lumivara {

// The header's date line starts with one blank after REM when F5 builds and
// with two when "Fazer arquivo executável" (and lumivara-compilar) builds.
// Both forms are in batch files users already have; neither is a typo.
inline constexpr std::string_view kPrefixoExecutar = "REM --EM ";
inline constexpr std::string_view kPrefixoArquivoExecutavel = "REM  --EM ";

class Tradutor {
 public:
  // leitor is where TEXTO finds files; none finds no file. It must outlive
  // the Tradutor.
  explicit Tradutor(Relogio relogio = relogiodosistema(), Leitor* leitor = nullptr);

  // Builds the listing, reporting to observador when given. On failure
  // `compilado` keeps what was appended and `palavras` the words of the
  // failing line.
  void compilarprojeto(const Linhas& programa, const Linhas& ajuda, std::string_view prefixodata,
                       Observador* observador = nullptr);

  // Translates the words in `palavras` (at least one) into `compilado` and
  // empties `palavras`. On failure `palavras` keeps the words as the rules
  // left them.
  void compilador();

  // Where TEXTO finds files from now on: a copy of a Tradutor that builds on
  // another thread takes a reader of its own.
  void definirleitor(Leitor* leitor) noexcept { leitor_ = leitor; }

  // The code page of the builds from now on; Windows-1252 until set.
  void definirpagina(PaginaDoLote pagina) noexcept { pagina_ = pagina; }
  PaginaDoLote pagina() const noexcept { return pagina_; }

  const Listagem& compilado() const noexcept { return compilado_; }
  Palavras& palavras() noexcept { return palavras_; }
  const Palavras& palavras() const noexcept { return palavras_; }
  const std::string& nomedasopcoes() const noexcept { return nomedasopcoes_; }

 private:
  Relogio relogio_;
  Leitor* leitor_;
  PaginaDoLote pagina_ = PaginaDoLote::Windows1252;
  Listagem compilado_;
  Palavras palavras_;
  // The name of the last OPÇÕES menu. Never reset by a build, on purpose: an
  // OPÇÃO line before any OPÇÕES jumps into the menu of an earlier build, as
  // it always did in the workbench, which keeps one Tradutor while it runs.
  std::string nomedasopcoes_;
  std::unordered_set<std::string> semarquivo_;  // TEXTO names found to be no file, this build
};

}  // namespace lumivara
