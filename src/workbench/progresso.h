// How the main window shows a build: hourglass cursors over the window and
// both editors while it runs, and the caption "Código Lumivara - Compilando
// (p%)" after each program line, p computed as the workbench always has
// (in extended precision, written by realparatexto). The build leaves the
// cursors and the last caption as they are; the command that ran it restores
// them when it completes.
#pragma once

#include <cstddef>
#include <string>

#include "translator/observador.h"

class QWidget;

namespace lumivara {

// The progress caption after line k of n, in Windows-1252.
std::string legendadeprogresso(std::size_t k, std::size_t n);
// The caption at the start of a build.
std::string legendainicial();

// Shows a build's progress on a window. Setting a caption costs a round trip
// to the window system, so a progress caption is set only when the whole
// percentage changes; at the end the last one skipped is set, so the caption
// a build leaves is always exact.
class Progresso : public Observador {
 public:
  Progresso(QWidget& janela, QWidget& programa, QWidget& ajuda);

  void inicio() override;
  void progresso(std::size_t k, std::size_t n) override;
  void fim() override { concluir(); }
  void falha(const Erro&) override { concluir(); }
  // Sets the caption skipped last, if any; for any way a build stops.
  void concluir();

 private:
  void mostrar();

  QWidget& janela_;
  QWidget& programa_;
  QWidget& ajuda_;
  std::size_t porcento_ = 0;
  std::size_t k_ = 0;
  std::size_t n_ = 0;
  bool pendente_ = false;
};

}  // namespace lumivara
