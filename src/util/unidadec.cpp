/*
 * Picks the base folder from the environment, read afresh on each call, and hangs the parts of a
 * DOS name below it; nothing here creates a folder or checks that one exists.
 */
#include "util/unidadec.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "util/cp1252.h"

namespace lumivara {

namespace {

// An unset variable and an empty one both give "", so callers test only for empty.
std::string variavel(const char* nome) {
  const char* valor = std::getenv(nome);
  return valor != nullptr ? valor : "";
}

// $HOME, or the account's home folder when it is not set.
std::filesystem::path pessoal() {
  const std::string home = variavel("HOME");
  if (!home.empty()) return home;
  // Holds the strings that conta points to, so pw_dir must be copied into the returned path before
  // this goes away.
  std::vector<char> buffer(16384);
  struct passwd conta;
  struct passwd* achada = nullptr;
  if (::getpwuid_r(::getuid(), &conta, buffer.data(), buffer.size(), &achada) == 0 && achada) {
    return achada->pw_dir;
  }
  return "/";
}

}  // namespace

std::filesystem::path unidadec() {
  const std::string definida = variavel("LUMIVARA_UNIDADE_C");
  if (!definida.empty()) return definida;
#ifdef _WIN32
  return std::filesystem::path(variavel("LOCALAPPDATA")) / "Lumivara" / "c";
#else
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  std::filesystem::path base = variavel("XDG_DATA_HOME");
  if (base.empty() || base.is_relative()) base = pessoal() / ".local" / "share";
  return base / "lumivara" / "c";
#endif
}

std::filesystem::path caminhonaunidadec(std::string_view nomedos) {
  if (nomedos.size() >= 3 && (nomedos[0] == 'c' || nomedos[0] == 'C') && nomedos[1] == ':' &&
      nomedos[2] == '\\') {
    nomedos.remove_prefix(3);
  }
  std::filesystem::path caminho = unidadec();
  while (!nomedos.empty()) {
    const std::size_t barra = nomedos.find('\\');
    const std::string_view parte = nomedos.substr(0, barra);
    // Doubled, leading or trailing backslashes give empty parts, which are skipped: "C:\a\\b" adds
    // a, then b.
    if (!parte.empty()) caminho /= caminhodecp1252(parte);
    if (barra == std::string_view::npos) break;
    nomedos.remove_prefix(barra + 1);
  }
  return caminho;
}

}  // namespace lumivara
