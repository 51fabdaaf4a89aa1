// Conversions between numbers and text, on the 80-bit extended reals of
// util/estendido.h. inteiroparatexto writes a 32-bit integer in decimal;
// textoparareal reads a real that may use a comma as its decimal separator;
// realparatexto writes a real with a comma, no exponent and no superfluous
// zeros, rounded to 15 significant digits (half away from zero, on the exact
// binary value). Where Real is long double, the C library reads the digits;
// the software reader, which Real uses elsewhere, is built on every platform
// and gives the same bits. The routines keep no state, are safe to call from
// any thread and never depend on the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/estendido.h"

namespace lumivara {

// Decimal text of valor: "-" for a negative value, no blanks, no separators.
std::string inteiroparatexto(std::int32_t valor);

// The value of texto, correctly rounded, or the failure value (the extended
// number nearest to 19851506.19851506) when texto does not follow the number
// syntax or its value overflows the extended range. The first comma counts
// as the decimal point; blanks (code 32) may only lead.
Real textoparareal(std::string_view texto);

// x written with a decimal comma and at most 15 significant digits; falls back
// to the 23-character scientific text when the result would exceed 50
// characters. Negative numbers begin with "- ". Meant for finite x; gives
// "INF", "-INF" or "NAN" otherwise.
std::string realparatexto(Estendido x);
#if LUMIVARA_X87
std::string realparatexto(long double x);
#endif

// The failure value of textoparareal.
Real valordefalha();

// textoparareal done in software; where Real is long double, with the same
// bits as the hardware's.
Estendido textoparaestendido(std::string_view texto);

}  // namespace lumivara
