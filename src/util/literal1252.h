// Windows-1252 texts written in the source as they read: "Você"_cp is the
// four bytes 56 6F 63 EA, converted when the program is compiled. Only the
// letters of Latin-1 may follow ASCII (a character outside it does not
// compile), so the result is exactly the UTF-8 text in Windows-1252.
// The literal is a Texto1252: a std::string_view that also becomes a
// std::string where one is wanted and joins one with +, so a call site never
// wraps it. Clang 14, which builds the core for the fuzzers and the web page,
// crashes on such a literal given straight to std::string's constructor or in
// a braced list of std::string; the core keeps to the forms this type allows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumivara {

template <std::size_t N>
struct Literal1252 {
  char bytes[N]{};
  std::size_t tamanho = 0;

  consteval Literal1252(const char (&utf8)[N]) {  // NOLINT: implicit on purpose
    for (std::size_t i = 0; i + 1 < N; ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        bytes[tamanho++] = static_cast<char>(c);
        continue;
      }
      // U+0080 to U+00FF: the two-byte sequences led by C2 and C3.
      if ((c != 0xC2 && c != 0xC3) || i + 2 >= N) throw "only Latin-1 letters";
      const auto d = static_cast<unsigned char>(utf8[++i]);
      bytes[tamanho++] = static_cast<char>(((c & 0x1F) << 6) | (d & 0x3F));
    }
  }
};

struct Texto1252 : std::string_view {
  using std::string_view::string_view;
  operator std::string() const { return std::string(data(), size()); }  // NOLINT: implicit
};

inline std::string operator+(std::string a, Texto1252 b) { return a.append(b); }
inline std::string operator+(Texto1252 a, const std::string& b) { return std::string(a).append(b); }
inline std::string operator+(const char* a, Texto1252 b) { return std::string(a).append(b); }

template <Literal1252 L>
constexpr Texto1252 operator""_cp() {
  return {L.bytes, L.tamanho};
}

}  // namespace lumivara
