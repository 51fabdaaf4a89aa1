// The vocabulary of Código Lumivara as the line translator's rule tables
// define it: every command word (tried on the first word of a line) and
// every keyword (tried on each word), in table order, with the words a rule
// needs after its own word, by their Portuguese names. Passes other than the
// translation (diagnostics, colouring) read the language from here, so they
// cannot drift from the rules that translate it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lumivara {

struct Vocabulo {
  std::string_view chave;  // Windows-1252, as it must be written
  // The names of the words the rule needs after its own, in order, each
  // with its article ("a origem|o destino"), '|' between; empty when it
  // needs none. A line with fewer words fails on one of them.
  std::string_view precisa;
  // Whether the rule only replaces its word, and by what ("MOSTRAR" becomes
  // "ECHO", "$ENTÃO" and "¬" become empty); other rules do more.
  bool troca = false;
  std::string_view vira = {};

  // How many words the rule needs after its own.
  std::size_t quantasprecisa() const noexcept;
  // The name of needed word k (1 for the first after the rule's own word).
  std::string_view nome(std::size_t k) const noexcept;
};

// The first-word rules, in the order they are tried.
std::span<const Vocabulo> comandos() noexcept;
// The per-word rules, in the order they are tried.
std::span<const Vocabulo> palavraschave() noexcept;

// The rule whose word equals palavra byte for byte, or nullptr; found as the
// translator finds it, at about the cost of a hash.
const Vocabulo* comando(std::string_view palavra) noexcept;
const Vocabulo* palavrachave(std::string_view palavra) noexcept;

}  // namespace lumivara
