// Where each program line went in a build's listing, noted as the build goes
// (an Observador), so that a front end can show the batch lines a program
// line made and the program line a batch line came from. The header comes
// before the first program line's batch lines, the help section and the end
// label after the last; a line without words makes none, a line such as
// LETRÃO or TEXTO makes several. A build that fails at line k leaves the map
// of the lines before k. The map reads sizes only, never bytes, so it holds
// for the listing in either code page.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "translator/observador.h"
#include "translator/tradutor.h"

namespace lumivara {

// Listing lines [primeira, fim), counted from 0.
struct LinhasDoLote {
  std::size_t primeira = 0;
  std::size_t fim = 0;
  bool empty() const noexcept { return fim <= primeira; }
  friend bool operator==(const LinhasDoLote&, const LinhasDoLote&) = default;
};

class MapaDoLote : public Observador {
 public:
  // Maps the builds of tradutor that are given this observer; tradutor must
  // outlive them. The queries read the map alone, so a copy of the map may
  // be kept after tradutor is gone.
  explicit MapaDoLote(const Tradutor& tradutor) noexcept : tradutor_(&tradutor) {}
  // A map of another listing made from the build's (such as a step build),
  // given its fins(); it maps no build and must not be given to one.
  explicit MapaDoLote(std::vector<std::size_t> fins) noexcept
      : tradutor_(nullptr), fins_(std::move(fins)) {}

  void inicio() override { fins_.clear(); }
  void cabecalho(std::size_t linhas) override;
  void progresso(std::size_t k, std::size_t n) override;

  // The program lines mapped: all of them, or those before the failing one.
  std::size_t linhas() const noexcept { return fins_.empty() ? 0 : fins_.size() - 1; }
  // The listing lines of program line k (from 1); none when k is not mapped.
  LinhasDoLote dalinha(std::size_t k) const noexcept;
  // The program line (from 1) that made listing line i (from 0); 0 for a
  // line of the header, of the help section, the end label or past the map.
  std::size_t linhadoprograma(std::size_t i) const noexcept;
  // linhas() + 1 listing line indexes: program line k made the lines from
  // fins()[k - 1] up to, not including, fins()[k]; fins()[0] is the first
  // line after the header. Empty when the header itself failed.
  const std::vector<std::size_t>& fins() const noexcept { return fins_; }

 private:
  const Tradutor* tradutor_;
  std::vector<std::size_t> fins_;
};

}  // namespace lumivara
