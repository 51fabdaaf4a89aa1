#include "corrigir/comparacao.h"
#include "util/literal1252.h"

#include <array>
// GCC 12 finds a maybe-uninitialized std::function inside libstdc++'s regex
// compiler when it builds with the sanitizers: a false alarm in the library.
// Clang (the page's emscripten) knows no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace lumivara {
namespace {

// The Windows-1252 letters from C0 to FF without their accents, lower case.
constexpr std::string_view kSemAcento =
    "aaaaaaaceeeeiiii"      // C0-CF
    "dnooooo×ouuuuyts"      // D0-DF (D7 is the multiplication sign)
    "aaaaaaaceeeeiiii"      // E0-EF
    "dnooooo÷ouuuuyty"_cp;  // F0-FF

char dobrar(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (b >= 0xC0) return kSemAcento[b - 0xC0];
  return c;
}

std::string juntar(const std::vector<std::string>& linhas) {
  std::string t;
  for (const std::string& l : linhas) {
    t += l;
    t += '\n';
  }
  return t;
}

std::vector<std::string> soltas(const std::vector<std::string>& linhas) {
  std::vector<std::string> s;
  for (const std::string& l : linhas) {
    std::string f = solto(l);
    if (!f.empty()) s.push_back(std::move(f));
  }
  return s;
}

}  // namespace

std::string solto(std::string_view texto) {
  std::string s;
  bool branco = false;
  for (char c : texto) {
    if (c == ' ' || c == '\t' || c == '\xA0') {
      branco = !s.empty();
      continue;
    }
    if (branco) s += ' ';
    branco = false;
    s += dobrar(c);
  }
  return s;
}

bool atende(const Esperado& esperado, const std::vector<std::string>& linhas) {
  switch (esperado.forma) {
    case Forma::Expressao: {
      auto opcoes = std::regex::ECMAScript;
      if (esperado.semcaixa) opcoes |= std::regex::icase;
      const std::string texto = juntar(linhas);
      return std::regex_search(texto, std::regex(esperado.linhas.front(), opcoes));
    }
    case Forma::Exata: {
      const auto& e = esperado.linhas;
      if (e.size() > linhas.size()) return false;
      for (std::size_t i = 0; i + e.size() <= linhas.size(); ++i) {
        if (std::equal(e.begin(), e.end(), linhas.begin() + static_cast<std::ptrdiff_t>(i))) {
          return true;
        }
      }
      return false;
    }
    case Forma::Solta: {
      // The expected lines one after another in the shown text, the first
      // maybe ending a line and the last maybe starting one.
      const std::string texto = juntar(soltas(linhas));
      std::string e = juntar(soltas(esperado.linhas));
      if (!e.empty()) e.pop_back();
      return texto.find(e) != std::string::npos;
    }
  }
  return false;
}

bool atende(const Exigencia& exigencia, const std::vector<std::string>& linhas) {
  for (const Esperado& e : exigencia.alternativas) {
    if (atende(e, linhas)) return true;
  }
  return false;
}

std::vector<bool> linhasachadas(const Esperado& esperado, const std::vector<std::string>& linhas) {
  if (esperado.forma == Forma::Expressao) return {atende(esperado, linhas)};
  std::vector<bool> achadas;
  const std::vector<std::string> vistas = esperado.forma == Forma::Solta ? soltas(linhas) : linhas;
  for (const std::string& l : esperado.linhas) {
    bool achou = false;
    if (esperado.forma == Forma::Exata) {
      achou = std::find(vistas.begin(), vistas.end(), l) != vistas.end();
    } else {
      const std::string f = solto(l);
      for (const std::string& v : vistas) achou = achou || v.find(f) != std::string::npos;
    }
    achadas.push_back(achou);
  }
  return achadas;
}

}  // namespace lumivara
