// Windows-1252 texts written in the source as they read: "Você"_cp is the
// four bytes 56 6F 63 EA, converted when the program is compiled. Only the
// letters of Latin-1 may follow ASCII (a character outside it does not
// compile), so the result is exactly the UTF-8 text in Windows-1252.
#pragma once

#include <cstddef>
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

template <Literal1252 L>
constexpr std::string_view operator""_cp() {
  return {L.bytes, L.tamanho};
}

}  // namespace lumivara
