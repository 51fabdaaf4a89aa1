// The four versions of a document's file that the system reads alike:
// Windows-1252 or UTF-8, lines ended by CR LF or by LF. The command line's and
// the workbench's tests write the same files through them.
#pragma once

#include <string>
#include <vector>

#include "util/cp1252.h"

namespace lumivara::teste {

struct Versao {
  const char* nome;
  bool utf8;
  const char* fim;  // each line's end
};

inline constexpr Versao kVersoes[] = {{"Windows-1252, CR LF", false, "\r\n"},
                                      {"Windows-1252, LF", false, "\n"},
                                      {"UTF-8, CR LF", true, "\r\n"},
                                      {"UTF-8, LF", true, "\n"}};

// Lines of Windows-1252 text as a file in versao.
inline std::string arquivo(const std::vector<std::string>& linhas, const Versao& versao) {
  std::string bytes;
  for (const std::string& l : linhas) bytes += (versao.utf8 ? cp1252parautf8(l) : l) + versao.fim;
  return bytes;
}

}  // namespace lumivara::teste
