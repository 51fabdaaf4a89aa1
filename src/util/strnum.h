// Conversions between numbers and text, on the x87 80-bit extended type.
// inteiroparatexto writes a 32-bit integer in decimal; textoparareal reads a
// real that may use a comma as its decimal separator; realparatexto writes a
// real with a comma, no exponent and no superfluous zeros, rounded to 15
// significant digits (half away from zero, on the exact binary value). The
// routines keep no state, are safe to call from any thread and never depend
// on the process locale.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace lumivara {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type");

// Decimal text of valor: "-" for a negative value, no blanks, no separators.
std::string inteiroparatexto(std::int32_t valor);

// The value of texto, correctly rounded, or the failure value (the extended
// number nearest to 19851506.19851506) when texto does not follow the number
// syntax or its value overflows the extended range. The first comma counts
// as the decimal point; blanks (code 32) may only lead.
long double textoparareal(std::string_view texto);

// x written with a decimal comma and at most 15 significant digits; falls back
// to the 23-character scientific text when the result would exceed 50
// characters. Negative numbers begin with "- ". Meant for finite x; gives
// "INF", "-INF" or "NAN" otherwise.
std::string realparatexto(long double x);

// The failure value of textoparareal.
long double valordefalha();

}  // namespace lumivara
