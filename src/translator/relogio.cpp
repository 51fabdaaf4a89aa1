// The clock of the header's date line. The date and time are written as the C
// library writes %x and %X for the user's LC_TIME, read from the environment
// on every call through a private locale object, so that the process's global
// locale never changes. The C and POSIX locales have no regional format of
// their own; there the header gets the day/month/year form it was designed
// around. SOURCE_DATE_EPOCH pins the instant for reproducible builds.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "translator/relogio.h"
#include "util/cp1252.h"

namespace lumivara {
namespace {

// SOURCE_DATE_EPOCH when it is a whole decimal integer, otherwise now. A
// malformed value is ignored rather than failing every build.
std::time_t instante() {
  const char* valor = std::getenv("SOURCE_DATE_EPOCH");
  if (valor != nullptr && *valor != '\0') {
    long long segundos = 0;
    const char* fim = valor + std::strlen(valor);
    auto [resto, erro] = std::from_chars(valor, fim, segundos);
    if (erro == std::errc() && resto == fim) {
      auto t = static_cast<std::time_t>(segundos);
      if (static_cast<long long>(t) == segundos) return t;
    }
  }
  return std::time(nullptr);
}

// The locale name that LC_TIME resolves to, by the C library's precedence.
std::string_view nomedolctime() {
  for (const char* variavel : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* valor = std::getenv(variavel);
    if (valor != nullptr && *valor != '\0') return valor;
  }
  return "C";
}

// C, POSIX and their UTF-8 variants (C.UTF-8) carry no regional date format.
bool localec(std::string_view nome) {
  return nome == "C" || nome == "POSIX" || nome.starts_with("C.");
}

DataHora formatoc(const std::tm& t) {
  char data[32];
  char hora[32];
  std::snprintf(data, sizeof data, "%02d/%02d/%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  std::snprintf(hora, sizeof hora, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return {data, hora};
}

// strftime_l into a buffer that grows: strftime reports 0 both for "did not
// fit" and for an empty result, so give up at a size no format reaches.
std::string formatar(const char* formato, const std::tm& t, locale_t local) {
  std::string buffer(128, '\0');
  while (buffer.size() <= 16384) {
    std::size_t n = strftime_l(buffer.data(), buffer.size(), formato, &t, local);
    if (n > 0) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(buffer.size() * 4);
  }
  return {};
}

// UTF-8 text to Windows-1252, one character at a time through the codec, so
// that a character without a byte (or a broken sequence) becomes '?' alone.
std::string utf8comsubstituicao(std::string_view texto) {
  std::string resultado;
  resultado.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    auto lider = static_cast<unsigned char>(texto[i]);
    std::size_t tamanho = lider < 0x80    ? 1
                          : lider >= 0xF0 ? 4
                          : lider >= 0xE0 ? 3
                          : lider >= 0xC0 ? 2
                                          : 1;
    std::size_t n = 1;
    while (n < tamanho && i + n < texto.size() &&
           (static_cast<unsigned char>(texto[i + n]) & 0xC0) == 0x80) {
      ++n;
    }
    try {
      resultado += utf8paracp1252(texto.substr(i, n));
    } catch (const ErroCodificacao&) {
      resultado += '?';
    }
    i += n;
  }
  return resultado;
}

// Bytes in the locale's character set to Windows-1252. Charsets other than
// UTF-8 go through iconv to UTF-8 first; where even that fails, every byte
// outside ASCII becomes '?'.
std::string paracp1252(std::string_view texto, const char* conjunto) {
  bool ascii = true;
  for (char c : texto) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(texto);
  std::string_view nome = conjunto != nullptr ? conjunto : "";
  if (nome == "UTF-8") return utf8comsubstituicao(texto);
  iconv_t conversor = iconv_open("UTF-8", conjunto);
  if (conversor != reinterpret_cast<iconv_t>(-1)) {
    std::string entrada(texto);
    std::string saida(entrada.size() * 4, '\0');
    char* de = entrada.data();
    std::size_t resta = entrada.size();
    char* para = saida.data();
    std::size_t livre = saida.size();
    std::size_t r = iconv(conversor, &de, &resta, &para, &livre);
    iconv_close(conversor);
    if (r != static_cast<std::size_t>(-1)) {
      saida.resize(saida.size() - livre);
      return utf8comsubstituicao(saida);
    }
  }
  std::string resultado(texto);
  for (char& c : resultado) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return resultado;
}

// The character set of the LC_TIME data itself, which may differ from LC_CTYPE's.
const char* conjuntodolctime(locale_t local) {
#ifdef __GLIBC__
  return nl_langinfo_l(_NL_TIME_CODESET, local);
#else
  return nl_langinfo_l(CODESET, local);
#endif
}

DataHora agora() {
  std::time_t t = instante();
  tzset();
  std::tm partes{};
  if (localtime_r(&t, &partes) == nullptr) {
    // An instant beyond the calendar (a huge SOURCE_DATE_EPOCH): use now.
    t = std::time(nullptr);
    localtime_r(&t, &partes);
  }
  if (localec(nomedolctime())) return formatoc(partes);
  std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> local(
      newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0)), &freelocale);
  if (!local) return formatoc(partes);  // a locale that is not installed
  const char* conjunto = conjuntodolctime(local.get());
  return {paracp1252(formatar("%x", partes, local.get()), conjunto),
          paracp1252(formatar("%X", partes, local.get()), conjunto)};
}

}  // namespace

Relogio relogiodosistema() { return agora; }

}  // namespace lumivara
