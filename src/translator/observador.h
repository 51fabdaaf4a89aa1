// What a build reports while it runs, for a front end that shows its
// progress or maps its listing: it started, the header is done, each program
// line is done, it ended or failed. The translator says only what happened;
// how it looks (a caption, a cursor, a bar) is the front end's. A diagnostics
// pass reports only that it started and ended, so that a front end can tell
// how often it reads its texts.
#pragma once

#include <cstddef>

#include "util/erro.h"

namespace lumivara {

class Observador {
 public:
  virtual ~Observador() = default;
  // The build (or pass) starts, before any line of the listing is made.
  virtual void inicio() {}
  // The header is done: it is the listing's first `linhas` lines, and the
  // program's lines come next.
  virtual void cabecalho(std::size_t /*linhas*/) {}
  // Program line k of n (1 <= k <= n) is translated, blank lines included.
  virtual void progresso(std::size_t /*k*/, std::size_t /*n*/) {}
  // The listing (or the pass's list) is complete.
  virtual void fim() {}
  // The build stops on erro, which is then thrown; erro.linha() is its
  // program line when the failure was in one.
  virtual void falha(const Erro& /*erro*/) {}
};

}  // namespace lumivara
