// Fuzz target for `strnum`. Random text goes to textoparareal, which must
// return the correctly rounded value of a text that follows the number syntax
// (as strtold gives it in the C locale) and the failure value for any other
// text. Every finite result then goes through realparatexto, whose text must
// read back to within 15 significant digits and write again unchanged.
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "util/strnum.h"

namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }

// The number syntax, on the text after its first comma became a full stop:
// blanks, an optional sign, digits with an optional fraction (either run may
// be empty), an optional exponent with at least one digit, and nothing else.
bool sintaxevalida(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool algum = false;
  while (i < t.size() && digito(t[i])) {
    ++i;
    algum = true;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    algum = true;  // a lone full stop is 0
    while (i < t.size() && digito(t[i])) ++i;
  }
  if (!algum) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size() || !digito(t[i])) return false;
    while (i < t.size() && digito(t[i])) ++i;
  }
  return i == t.size();
}

bool mesmosbits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;  // the 80 bits, not the padding
}

void falhar(const char* o_que, std::string_view texto, long double obtido, long double esperado) {
  std::fprintf(stderr, "divergencia em %s para \"%.*s\": obtido %.21Lg, esperado %.21Lg\n", o_que,
               static_cast<int>(texto.size()), texto.data(), obtido, esperado);
  std::abort();
}

// The texts that realparatexto writes use "- " for a negative number outside
// the scientific fall-back; the reader wants the sign glued to the digits.
std::string paraleitura(const std::string& s) {
  if (s.rfind("- ", 0) == 0) return "-" + s.substr(2);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  const long double falha = lumivara::valordefalha();
  const long double valor = lumivara::textoparareal(texto);

  std::string normal = texto;
  if (auto v = normal.find(','); v != std::string::npos) normal[v] = '.';

  long double esperado = falha;
  if (sintaxevalida(normal)) {
    // A lone full stop (and its signed forms) is 0; strtold wants a digit.
    std::string c = normal;
    if (auto p = c.find('.'); p != std::string::npos && (p == 0 || !digito(c[p - 1])) &&
                              (p + 1 == c.size() || !digito(c[p + 1])))
      c.insert(p, "0");
    errno = 0;
    long double r = std::strtold(c.c_str(), nullptr);
    if (!std::isinf(r)) esperado = r;  // an overflow reads as the failure value
  }
  if (!(mesmosbits(valor, esperado) || (valor == 0 && esperado == 0)))
    falhar("textoparareal", texto, valor, esperado);

  if (!std::isfinite(valor)) return 0;
  const std::string escrito = lumivara::realparatexto(valor);
  const bool cientifico = escrito.find('E') != std::string::npos;
  if (cientifico ? escrito.size() != 23 : escrito.size() > 50)
    falhar("tamanho de realparatexto", escrito, valor, valor);
  const long double relido = lumivara::textoparareal(paraleitura(escrito));
  if (mesmosbits(relido, falha) && !mesmosbits(valor, falha))
    falhar("releitura de realparatexto", escrito, relido, valor);
  if (std::fabs(valor) >= LDBL_MIN && std::fabs(relido - valor) > std::fabs(valor) * 5.0001e-15L)
    falhar("precisao de realparatexto", escrito, relido, valor);
  if (lumivara::realparatexto(relido) != escrito)
    falhar("realparatexto nao idempotente", escrito, relido, valor);
  return 0;
}
