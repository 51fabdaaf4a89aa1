#include "workbench/progresso.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <limits>
#include <string_view>

#include "editor/texto.h"
#include "util/literal1252.h"
#include "util/strnum.h"

namespace lumivara {

namespace {

constexpr std::string_view kInicioDaLegenda = "Código Lumivara - Compilando ("_cp;

// A line count as the caption computes with it: written as an integer and
// read back as a real. A count beyond 32 bits cannot come from an editor; it
// skips the round trip, which gives the same value.
Real contagem(std::size_t valor) {
  if (valor > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return Real(valor);
  }
  return textoparareal(inteiroparatexto(static_cast<std::int32_t>(valor)));
}

void legendar(QWidget& janela, const std::string& legenda) {
  janela.setWindowTitle(qtdecp1252(legenda));
}

}  // namespace

std::string legendadeprogresso(std::size_t k, std::size_t n) {
  // The quotient is rounded to extended precision before it is multiplied:
  // (100 * k) / n would give other last digits.
  const Real q = Real(100) / contagem(n);
  const Real p = q * contagem(k);
  std::string legenda(kInicioDaLegenda);
  legenda += realparatexto(p);
  legenda += "%)";
  return legenda;
}

std::string legendainicial() { return std::string(kInicioDaLegenda) + "0%)"; }

Progresso::Progresso(QWidget& janela, QWidget& programa, QWidget& ajuda)
    : janela_(janela), programa_(programa), ajuda_(ajuda) {}

void Progresso::inicio() {
  legendar(janela_, legendainicial());
  porcento_ = 0;
  pendente_ = false;
  for (QWidget* onde : {&janela_, &programa_, &ajuda_}) onde->setCursor(Qt::WaitCursor);
}

void Progresso::progresso(std::size_t k, std::size_t n) {
  k_ = k;
  n_ = n;
  const std::size_t porcento = n == 0 ? 100 : k * 100 / n;
  if (porcento != porcento_ || k == n) {
    mostrar();
    porcento_ = porcento;
  } else {
    pendente_ = true;
  }
}

void Progresso::concluir() {
  if (pendente_) mostrar();
}

void Progresso::mostrar() {
  legendar(janela_, legendadeprogresso(k_, n_));
  pendente_ = false;
}

}  // namespace lumivara
