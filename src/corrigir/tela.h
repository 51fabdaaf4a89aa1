// What a run showed on the DOS screen, from start to end: the lines in the
// order they were shown, as the bytes DOS put on the screen (each shows as
// its code page 437 glyph), and how the run ended. It is read from the log
// that the DOS half of the capture (captura.asm) writes while the batch file
// runs, and, for a run ended at its time limit, completed from the text
// memory of the stopped DOSBox, where the rows shown since the last record
// still are. A cleared screen (CLS) keeps every line shown before it and
// is marked between them, so that nothing shown is lost.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace lumivara {

enum class Fim {
  Terminou,       // the batch file ended
  EsperouTecla,   // it asked for a key the case does not give
  PassouDoPrazo,  // it was still running at the time limit
  NaoRodou,       // DOSBox ended without running it
};

struct Tela {
  std::vector<std::string> linhas;    // bytes as on the screen, trailing blanks cut
  std::vector<std::size_t> limpezas;  // before which line the screen was cleared
  Fim fim = Fim::NaoRodou;
  bool perdeu = false;  // more rows came between two records than the screen holds
  // The DOS ran with code page 850, and linhas hold the Windows-1252 bytes of
  // the letters it drew (de850) rather than the codes themselves.
  bool em850 = false;
};

// Reads a capture log into lines. A log cut in the middle of a record (the
// run was ended while writing) gives what its whole records hold; the last
// line is the one the cursor was on, which goes on in the next record.
class LeitorDaTela {
 public:
  // Reads the records in dados from where the last call stopped (dados is
  // the whole log so far); returns false when it is no capture log.
  bool ler(std::string_view dados);
  // Adds the rows of a stopped run's text memory (tela: 160-byte rows).
  void acrescentarmemoria(std::string_view tela);
  bool esperoutecla() const noexcept { return esperou_; }
  bool terminou() const noexcept { return terminou_; }
  // The lines so far, the pending one included.
  Tela tela() const;

 private:
  void linhas(std::string_view rows, std::size_t n, bool ultimaincompleta);

  std::size_t lido_ = 0;
  std::vector<std::string> completas_;
  std::vector<std::size_t> limpezas_;
  std::string pendente_;
  bool haependente_ = false;
  bool esperou_ = false;
  bool terminou_ = false;
  bool perdeu_ = false;
};

// The rows of the tall text screen of a running (stopped) DOSBox process,
// found in its memory by the capture's signature; empty when not found.
std::string lertextonamemoria(pid_t pid);

// One screen line as UTF-8, each byte as its code page 437 glyph, or, for a
// screen in code page 850, the letters from 80 on as the Windows-1252 ones.
std::string telaparautf8(std::string_view linha, bool em850 = false);

// The screen's 850 codes as the Windows-1252 bytes written as them, '?' for
// a code none is; what the rest of the grader reads in both code pages.
void de850(Tela& tela);

}  // namespace lumivara
