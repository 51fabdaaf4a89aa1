#include "util/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <array>

#include "util/cp1252.h"

namespace lumivara {
namespace {

enum class Forma { Utf8, Bytes, Ascii };

struct Conjunto {
  std::string_view nome;  // as nl_langinfo(CODESET) names it
  Forma forma;
};

// The letters of the system's texts have the same bytes in all of these.
constexpr std::array conjuntos{
    Conjunto{"UTF-8", Forma::Utf8},         Conjunto{"ISO-8859-1", Forma::Bytes},
    Conjunto{"ISO-8859-15", Forma::Bytes},  Conjunto{"CP1252", Forma::Bytes},
    Conjunto{"WINDOWS-1252", Forma::Bytes},
};

// Bytes C0 to FF without their accents.
constexpr std::string_view semacento =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";

std::string ascii(std::string_view texto) {
  std::string resultado;
  resultado.reserve(texto.size());
  for (char c : texto) {
    auto b = static_cast<unsigned char>(c);
    resultado += b < 0x80 ? c : b >= 0xC0 ? semacento[b - 0xC0] : '?';
  }
  return resultado;
}

// The form of the character set of local (which may be none).
Forma formade(locale_t local) {
  std::string_view nome = local ? nl_langinfo_l(CODESET, local) : "";
  Forma forma = Forma::Ascii;
  for (const Conjunto& c : conjuntos) {
    if (c.nome == nome) forma = c.forma;
  }
  return forma;
}

}  // namespace

std::string paraoterminal(std::string_view texto) {
  locale_t local = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  const Forma forma = formade(local);
  if (local) freelocale(local);
  switch (forma) {
    case Forma::Utf8: return cp1252parautf8(texto);
    case Forma::Bytes: return std::string(texto);
    case Forma::Ascii: break;
  }
  return ascii(texto);
}

std::string paraoterminal(const ErroFormato& erro) {
  // Only a UTF-8 terminal has the characters that Windows-1252 lacks.
  if (const std::optional<char32_t> c = erro.caractere()) {
    locale_t local = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    const bool utf8 = formade(local) == Forma::Utf8;
    const bool mostrar = utf8 && iswprint_l(static_cast<wint_t>(*c), local) != 0;
    if (local) freelocale(local);
    if (utf8) return mensagemsemcodigoutf8(*c, mostrar);
  }
  return paraoterminal(erro.what());
}

}  // namespace lumivara
