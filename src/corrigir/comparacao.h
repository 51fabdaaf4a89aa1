// Whether what a run showed is what a case expects. Loose text is found
// without regard to case, accents, blanks and blank lines; exact text (in
// quotes) byte for byte, as whole lines one after another; a regular
// expression anywhere in the lines joined by line breaks. The screen's bytes
// are what the program wrote (Windows-1252), whatever glyph DOS drew for
// them, so a "Você" expected is the "Você" the program showed.
#pragma once

#include <string>
#include <vector>

#include "corrigir/casos.h"

namespace lumivara {

bool atende(const Esperado& esperado, const std::vector<std::string>& linhas);
bool atende(const Exigencia& exigencia, const std::vector<std::string>& linhas);

// For each line of the expected text, whether it was found in linhas (as
// whole lines for exact text, inside a line for loose text); a regular
// expression is one line, found or not.
std::vector<bool> linhasachadas(const Esperado& esperado, const std::vector<std::string>& linhas);

// A text folded as loose comparison sees it: lower case, no accents, blanks
// of any length as one, none at either end.
std::string solto(std::string_view texto);

}  // namespace lumivara
