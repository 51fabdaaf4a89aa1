// The clock that dates a batch file: the third header line says when it was
// made ("REM --EM 05/03/2001 ÀS 09:15:42--"). A Relogio gives the date and
// time texts; tests and reproducible builds pass their own.
#pragma once

#include <functional>
#include <string>

namespace lumivara {

// Date and time texts of the header's third line.
struct DataHora {
  std::string data;  // short date, Windows-1252
  std::string hora;  // long time, Windows-1252
};
using Relogio = std::function<DataHora()>;

// The clock of the system: SOURCE_DATE_EPOCH when set, otherwise now; LC_TIME's
// %x and %X, or dd/mm/yyyy and hh:mm:ss under the C locale.
Relogio relogiodosistema();

}  // namespace lumivara
