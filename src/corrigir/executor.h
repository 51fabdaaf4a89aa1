// Runs one case of one program: the batch file on drive C of its own folder,
// in DOSBox 0.74 without window or sound, with the capture of captura.asm
// resident around it, and gives back what the screen showed (tela.h). A run ends
// when the batch file ends, at once when it asks for a key the case does not
// give, or at the time limit, when DOSBox is stopped, its screen read from
// its memory, and it is killed by its PID (it ignores SIGTERM).
//
// The screen is captured from inside DOS because it is the only exact
// record: a redirection of the whole run is cut by the first redirection
// inside the batch file (DOSBox reopens CON after it), and frames of the
// window are drawn only when the emulated CPU runs, which it does not while
// the shell goes through batch lines, so lines scrolled between two frames
// would be lost. The capture sees every key read and every CLS, which are
// exactly the moments the emulated CPU runs between batch lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "corrigir/teclas.h"
#include "corrigir/tela.h"

namespace lumivara {

struct Rodada {
  std::filesystem::path pasta;  // the run's own folder; drive C is pasta/"c"
  std::string comando;          // "NOME.BAT arguments", run from C:\ (Windows-1252)
  std::vector<Tecla> teclas;
  double prazo = 10;   // seconds
  bool em850 = false;  // the DOS runs with code page 850 and the Brazilian keyboard
};

struct ResultadoDaRodada {
  Tela tela;
  double segundos = 0;
  std::string falha;  // why DOSBox could not run, Windows-1252; empty when it ran
  std::string aviso;  // why it ran unconfined, on the first such run only (Windows-1252)
};

class Executor {
 public:
  virtual ~Executor() = default;
  virtual ResultadoDaRodada rodar(const Rodada& rodada) = 0;
};

class ExecutorDosBox : public Executor {
 public:
  // DOSBox runs confined to the run's folder (util/confinamento.h) unless
  // confinado is false.
  explicit ExecutorDosBox(std::string dosbox = "dosbox", bool confinado = true);
  ResultadoDaRodada rodar(const Rodada& rodada) override;

  // Puts the capture's files into pasta (the folder of drive Y and DOSBox's
  // configuration) and gives the DOSBox argv of the run, unconfined.
  static std::vector<std::string> preparar(const Rodada& rodada, const std::string& dosbox);

 private:
  std::string dosbox_;
  bool confinado_;
};

// The bytes of CAPTURA.COM.
std::string_view programadecaptura();

}  // namespace lumivara
