// What a batch file's command line waits for from the keyboard, read from the
// line as DOS reads it to run it: PAUSE waits for any key, CHOICE for one of
// its keys, every other command for none. A front end whose screen takes no
// keys of its own (the page on a phone, where the DOS screen is a picture)
// offers those keys as buttons. The keys are those CHOICE itself accepts:
// the ones after /C (with or without its colon), each once, in their order,
// or Y and N when the line names none, as the step build reads a CHOICE
// (passoapasso.h).
#pragma once

#include <string>
#include <string_view>

namespace lumivara {

enum class Espera { Nenhuma, QualquerTecla, Escolha };

struct TeclasDaEspera {
  Espera espera = Espera::Nenhuma;
  std::string teclas;  // for Escolha: the keys in CHOICE's order, Windows-1252

  friend bool operator==(const TeclasDaEspera&, const TeclasDaEspera&) = default;
};

// What the command line linha (Windows-1252, a leading @ and blanks allowed)
// waits for.
TeclasDaEspera esperadalinha(std::string_view linha);

}  // namespace lumivara
