#include "translator/mapadolote.h"

#include <algorithm>

namespace lumivara {

void MapaDoLote::cabecalho(std::size_t linhas) {
  fins_.clear();
  fins_.push_back(linhas);
}

void MapaDoLote::progresso(std::size_t, std::size_t) {
  fins_.push_back(tradutor_->compilado().size());
}

LinhasDoLote MapaDoLote::dalinha(std::size_t k) const noexcept {
  if (k == 0 || k > linhas()) return {};
  return {fins_[k - 1], fins_[k]};
}

std::size_t MapaDoLote::linhadoprograma(std::size_t i) const noexcept {
  if (fins_.empty() || i < fins_.front() || i >= fins_.back()) return 0;
  // The first end past i closes the line that made it; lines that made
  // nothing share their end with the line before and are passed over.
  const auto fim = std::upper_bound(fins_.begin(), fins_.end(), i);
  return static_cast<std::size_t>(fim - fins_.begin());
}

}  // namespace lumivara
