/*
 * Builds the help and usage-error texts from a program's option table and reads its arguments
 * against that same table. Each call to proximo yields one option or operand: long names go
 * through longa, short letters through curta, and both look the option up with achar. The place is
 * kept in i_, the argument, and letra_, the letter inside a cluster, which is zero outside one.
 * The first usage error is stored in erro_ and ends the reading for good.
 */
#include "util/opcoes.h"

#include <algorithm>

#include "util/literal1252.h"

namespace lumivara {

namespace {

bool temcurtas(const LinhaDeComando& linha) {
  return std::any_of(linha.opcoes.begin(), linha.opcoes.end(),
                     [](const Opcao& o) { return o.curta != '\0'; });
}

// "-a, --ajuda AJUDA", or "-j N" for an option without a long name.
std::string nomes(const Opcao& o) {
  std::string t;
  if (o.curta != '\0') t = std::string{'-', o.curta};
  if (!o.longa.empty()) {
    if (!t.empty()) t += ", ";
    t += "--";
    t += o.longa;
  }
  if (!o.valor.empty()) {
    t += ' ';
    t += o.valor;
  }
  return t;
}

// A line of the help: its names, then the description at the column, or on
// the next line there when the names reach it.
void acrescentar(std::string& t, std::string nomes, std::string_view descricao,
                 std::size_t coluna) {
  t += nomes;
  // At least two spaces part names from description: with coluna 20, names of 18 characters stay
  // on the line and 19 push the description to the next.
  if (nomes.size() + 2 <= coluna) {
    t.append(coluna - nomes.size(), ' ');
  } else {
    t += '\n';
    t.append(coluna, ' ');
  }
  for (char c : descricao) {
    t += c;
    if (c == '\n') t.append(coluna, ' ');
  }
  t += '\n';
}

// The option of the table that e picks, or nullptr.
template <typename F>
const Opcao* achar(const LinhaDeComando& linha, F&& e) {
  const auto o = std::find_if(linha.opcoes.begin(), linha.opcoes.end(), e);
  // Points into the table itself, so an Argumento is good only while the table lives.
  return o == linha.opcoes.end() ? nullptr : &*o;
}

}  // namespace

std::string textodeajuda(const LinhaDeComando& linha, std::string_view antes,
                         std::string_view depois) {
  std::string t(linha.uso);
  t += antes;
  t += '\n';
  for (const Operando& o : linha.operandos) {
    if (!o.descricao.empty()) acrescentar(t, "  " + std::string(o.nome), o.descricao, linha.coluna);
  }
  // Long options line up under those of the short ones.
  const std::string margem = temcurtas(linha) ? "      " : "  ";
  for (const Opcao& o : linha.opcoes) {
    // The six spaces of margem are the width of "  -a, ", which puts "--" in the same column with
    // or without a short letter.
    acrescentar(t, (o.curta != '\0' ? "  " : margem) + nomes(o), o.descricao, linha.coluna);
  }
  if (!linha.fimdasopcoes.empty()) acrescentar(t, margem + "--", linha.fimdasopcoes, linha.coluna);
  t += '\n';
  t += depois;
  return t;
}

std::string errodeuso(const LinhaDeComando& linha, std::string_view problema,
                      std::string_view argumento) {
  std::string t(linha.programa);
  t += ": ";
  t += problema;
  t += argumento;
  t += '\n';
  t += linha.uso;
  t += "Use \"";
  t += linha.programa;
  t += " --help\" para mais informações.\n"_cp;
  return t;
}

LeitorDeArgumentos::LeitorDeArgumentos(const LinhaDeComando& linha,
                                       std::span<const std::string_view> argumentos)
    : linha_(linha), argumentos_(argumentos) {}

std::optional<Argumento> LeitorDeArgumentos::proximo() {
  // An error text is never empty, so this test makes every later call return nothing too.
  if (!erro_.empty()) return std::nullopt;
  while (i_ < argumentos_.size()) {
    const std::string_view arg = argumentos_[i_];
    // An unfinished cluster comes first: i_ still points at it, and its next letter must not be
    // taken for a new argument.
    if (letra_ > 0) return curta(arg);
    // The size test makes "-" and an empty argument operands, and ensures that a cluster has a
    // letter at index 1.
    if (fimdasopcoes_ || arg.size() < 2 || arg[0] != '-') {
      ++i_;
      return Argumento{nullptr, arg};
    }
    if (arg == "--") {
      fimdasopcoes_ = true;
      ++i_;
      continue;
    }
    if (arg.starts_with("--")) return longa(arg);
    // Without short options a single dash starts no cluster: the whole
    // argument is the unknown option.
    if (!temcurtas(linha_)) return falhar("opção desconhecida: "_cp, arg);
    letra_ = 1;
    return curta(arg);
  }
  return std::nullopt;
}

std::optional<Argumento> LeitorDeArgumentos::longa(std::string_view arg) {
  const std::size_t igual = arg.find('=');
  // For "--nome=VALOR" igual is 6, so four characters are taken after the dashes; without "=" npos
  // takes the rest.
  const std::string_view nome = arg.substr(2, igual == std::string_view::npos ? igual : igual - 2);
  const Opcao* o =
      achar(linha_, [nome](const Opcao& o) { return !o.longa.empty() && o.longa == nome; });
  if (o == nullptr) return falhar("opção desconhecida: "_cp, arg);
  ++i_;
  if (igual != std::string_view::npos) {
    // Even an empty value, as in "--nome=", is refused here, while an option that takes one
    // accepts it as empty.
    if (o->valor.empty()) return falhar("a opção não aceita argumento: "_cp, arg);
    return Argumento{o, arg.substr(igual + 1)};
  }
  if (o->valor.empty()) return Argumento{o, {}};
  if (i_ >= argumentos_.size()) return falhar("falta o argumento da opção "_cp, arg);
  // The next argument is the value whatever it looks like, even "--" or another option's name.
  return Argumento{o, argumentos_[i_++]};
}

std::optional<Argumento> LeitorDeArgumentos::curta(std::string_view arg) {
  const char letra = arg[letra_];
  const std::string nome{'-', letra};
  const Opcao* o =
      achar(linha_, [letra](const Opcao& o) { return o.curta != '\0' && o.curta == letra; });
  if (o == nullptr) return falhar("opção desconhecida: "_cp, nome);
  ++letra_;
  const bool fim = letra_ >= arg.size();
  // With x taking no value and j taking one, "-xj4" gives x and leaves letra_ at 2; the next call
  // gives j with "4" and moves to the next argument.
  if (o->valor.empty() || !fim) {
    // The rest of the cluster is the value (-aAJUDA), or more options.
    const std::string_view valor = o->valor.empty() ? std::string_view{} : arg.substr(letra_);
    if (fim || !o->valor.empty()) {
      letra_ = 0;
      ++i_;
    }
    return Argumento{o, valor};
  }
  // The cluster ended on an option that needs a value, so letra_ is cleared before the following
  // argument is consumed whole.
  letra_ = 0;
  ++i_;
  if (i_ >= argumentos_.size()) return falhar("falta o argumento da opção "_cp, nome);
  return Argumento{o, argumentos_[i_++]};
}

std::optional<Argumento> LeitorDeArgumentos::falhar(std::string_view problema,
                                                    std::string_view argumento) {
  erro_ = errodeuso(linha_, problema, argumento);
  return std::nullopt;
}

}  // namespace lumivara
