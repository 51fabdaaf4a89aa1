// The folding of Windows-1252 text for a reader's search: every byte as the
// lower-case letter it is written with, without its accent ("Ç" and "ç" as
// "c", "Ã" as "a", "A" as "a"), other bytes as they are. A beginner who types
// "secao" finds "Seção", and "ACAO" finds "ação". One byte folds into one
// byte, so a match found in the folded text stands at the same place in the
// original.
#pragma once

#include <string>
#include <string_view>

namespace lumivara {

// The folded byte of c.
char dobrar(char c) noexcept;

// The folded bytes of texto, in the same number.
std::string dobrar(std::string_view texto);

}  // namespace lumivara
