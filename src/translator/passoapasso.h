// The step build of a listing: the very batch lines of a plain build, with a
// stop put in before each program line where DOS starts running it, so that
// a front end can show which program line DOS is about to run and hold DOS
// there until the user lets it go. A stop is lines the front end gives (a
// FormaDoPasso: one form for the page, which watches the emulator's log of
// the lines DOS reads, another for the desktop, which watches drive C); the
// step build only decides where they go and maps the result back. Stepping
// is a mode of the run: the plain listing is left as it is.
//
// Where the stops go follows how DOS reads a batch file: a line whose first
// byte is ':' is a label DOS passes over without running it, a line of
// blanks runs nothing, and a GOTO goes on after its label's line. So program
// line k gets a stop before the first line of its range that runs something
// (a label that begins with blanks runs: DOS reports it as an unknown
// command), and another before each line that runs something right after a
// label of its own range, where a jump lands inside it. A line that runs
// nothing, such as a comment, gets none. Falling through such a label meets
// a second stop of the line just stopped at (one marked as a return into
// its line): a front end counts the two as one visit and lets the second go
// at once. A line that jumps to itself stops each time round.
//
// The lines of a stop must not change what DOS shows or decides. They send
// their output nowhere and leave ERRORLEVEL as the program's CHOICE set it
// (PAUSE, REM, IF EXIST and GOTO leave it; CHOICE would not). Under ECHO ON,
// DOS shows each line it reads after the prompt and ends it with an empty
// line, and a line with '@' still gets the empty line; so a stop's line has
// no '@' but ends with kApagarEco, which erases what DOS just showed of it
// and takes the cursor back where the line found it. That needs the cursor
// two rows below the top: right after a CLS under ECHO ON the screen shows
// one row lower from there on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "translator/listagem.h"
#include "translator/mapadolote.h"

namespace lumivara {

// The end of a stop's line (see above): back to the first column, erase to
// the end of the row, up two rows, in the ANSI codes that DOS's screen takes.
inline constexpr std::string_view kApagarEco = "\x1B[80D\x1B[K\x1B[2A";

// The lines of one stop. "{linha}" in them becomes the number (from 1) of the
// program line that stops there, "{parada}" the stop's place (from 0) in
// LoteDoPasso::paradas(). In ASCII, so that they read the same in
// either code page of the listing.
struct FormaDoPasso {
  std::vector<std::string> linhas;
};

// Where program line `linha` (from 1) stops: its stop's lines are the step
// listing's lines from `primeira` (from 0) on. `reentrada` marks a stop
// after a label inside the line's own range, met again when DOS falls
// through the label.
struct Parada {
  std::size_t linha = 0;
  std::size_t primeira = 0;
  bool reentrada = false;
  friend bool operator==(const Parada&, const Parada&) = default;
};

// A CHOICE that program line `linha` runs, with its keys in the order of the
// ERRORLEVEL each gives: the first 1, the next 2, and so on.
struct Pergunta {
  std::size_t linha = 0;
  std::string teclas;
  // The ERRORLEVEL that key gives (letters of either case alike, as CHOICE
  // takes them), or 0 for a key CHOICE refuses.
  int errorlevel(char tecla) const noexcept;
  friend bool operator==(const Pergunta&, const Pergunta&) = default;
};

class LoteDoPasso {
 public:
  // The step build of `lote`, a whole listing, and `mapa`, its map (a build
  // that failed maps only the lines before its fault and gets stops there).
  LoteDoPasso(const Listagem& lote, const MapaDoLote& mapa, const FormaDoPasso& forma);

  // The step listing: the plain listing's lines in order, with the stops.
  const Listagem& listagem() const noexcept { return listagem_; }
  // The step listing's lines to program lines: a stop's lines belong to the
  // line that stops there.
  const MapaDoLote& mapa() const noexcept { return mapa_; }
  // The stops, in the order of the listing.
  const std::vector<Parada>& paradas() const noexcept { return paradas_; }
  // The plain listing's line (from 0) that step listing line i is; npos for
  // a line of a stop or past the end.
  std::size_t original(std::size_t i) const noexcept;
  // The CHOICEs of the program lines, in the order of the listing.
  const std::vector<Pergunta>& perguntas() const noexcept { return perguntas_; }

 private:
  Listagem listagem_;
  MapaDoLote mapa_;
  std::vector<std::size_t> originais_;  // per step listing line: its plain line, or npos
  std::vector<Parada> paradas_;
  std::vector<Pergunta> perguntas_;
};

// Whether DOS runs something for a batch line: neither a label at its first
// byte nor a line of blanks.
bool rodanodos(std::string_view linha) noexcept;

// The keys of a CHOICE that batch line `linha` runs, with a flag that it
// runs one: CHOICE without /C takes Y and N.
struct TeclasDaEscolha {
  bool escolha = false;
  std::string teclas;
};
TeclasDaEscolha teclasdaescolha(std::string_view linha);

}  // namespace lumivara
