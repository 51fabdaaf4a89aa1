// The workbench's half of a step run's channel with DOS (passo.asm is the
// DOS half): a folder that the run's DOSBox mounts as drive Y, holding
// PASSO.COM, the log where each stop DOS reaches is appended, and the count
// of stops the workbench lets go. The step listing calls PASSO.COM at each
// stop with the program line's number, the stop's place among the step
// build's stops and the arguments %1 to %9, so the
// log says which line is about to run, what ERRORLEVEL holds there and what
// the arguments are, and DOS waits there until the count reaches the stop.
//
// Drive Y, not C: what the program lists or tests on drive C stays what a
// plain run finds there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "translator/listagem.h"
#include "translator/passoapasso.h"

namespace lumivara {

// One stop DOS reached.
struct Chegada {
  std::uint32_t numero = 0;  // its place among the run's stops, from 1
  std::size_t linha = 0;     // the program line about to run (from 1); 0: the batch file ended
  std::size_t parada = 0;    // its place in LoteDoPasso::paradas()
  int errorlevel = 0;        // what the last program (a CHOICE) returned
  std::vector<std::string> argumentos;  // %1 to %9 as DOS had them, up to the last one given
};

class CanalDoPasso {
 public:
  // Prepares pasta (which must exist) for a new run: PASSO.COM, no stop let
  // go, no log. Throws ErroES.
  explicit CanalDoPasso(std::filesystem::path pasta);

  const std::filesystem::path& pasta() const noexcept { return pasta_; }

  // The stops reached since the last call, in order.
  std::vector<Chegada> novas();
  // Stops up to number n (from 1) go on, later ones wait; n may be lower than before.
  void liberar(std::uint32_t n);
  // Every stop goes on, now and later, until liberar says otherwise.
  void liberartudo() { liberar(UINT32_MAX); }

  // The stop of a step listing, for LoteDoPasso.
  static FormaDoPasso forma();
  // The batch file of a step run: lote's listing, each stop told whether ECHO
  // is on there (as the lines before it in the listing leave it), and after
  // its last line one that says that it ended.
  static std::string arquivodopasso(const LoteDoPasso& lote);

 private:
  std::filesystem::path pasta_;
  std::string lido_;  // the log's bytes not yet taken as whole records
  std::uint64_t posicao_ = 0;
  std::uint32_t registros_ = 0;
};

// The bytes of PASSO.COM.
std::string_view programadopasso();

}  // namespace lumivara
