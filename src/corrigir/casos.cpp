/*
 * Reads the text of a case file into a Casos. lercasos hands each line, numbered from 1, to a
 * LeituraDosCasos, which splits it at the "=", finds the key in a table and fills the last case
 * opened; fim then closes the reading and checks the whole. Between lines the reader remembers the
 * default points and time, the block of expected lines still open and the last expected text,
 * which an "ou" extends. The first mistake ends the reading with an ErroNosCasos that carries the
 * line, the column and a message. DOS paths are brought to one upper-case form from "C:\", and a
 * commented model of a case file is here too.
 */
#include "corrigir/casos.h"

#include <array>
#include <optional>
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

#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

constexpr std::string_view kBrancos = " \t";

// The result is a view into the same text, not a copy, so coluna can still tell where it stood on
// the line.
std::string_view aparar(std::string_view s) {
  const std::size_t i = s.find_first_not_of(kBrancos);
  if (i == std::string_view::npos) return {};
  return s.substr(i, s.find_last_not_of(kBrancos) - i + 1);
}

char maiuscula(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // In Windows-1252 the accented small letters stand 32 above their capitals, as in ASCII: 0xE7
  // (ç) becomes 0xC7 (Ç). 0xF7 is the division sign and 0xFF (ÿ) has its capital elsewhere, so
  // both stay as they are.
  if (b >= 0xE0 && b != 0xF7 && b != 0xFF) return static_cast<char>(b - 32);
  return c;
}

std::string maiusculas(std::string_view s) {
  std::string m;
  for (char c : s) m += maiuscula(c);
  return m;
}

// One DOS name of up to eight characters and an extension of up to three.
bool nome83(std::string_view nome) {
  constexpr std::string_view permitidos = "!#$%&'()-@^_`{}~";
  const std::size_t ponto = nome.find('.');
  const std::string_view base = nome.substr(0, ponto);
  const std::string_view ext = ponto == std::string_view::npos ? "" : nome.substr(ponto + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 ||
      ext.find('.') != std::string_view::npos) {
    return false;
  }
  for (char c : nome) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    permitidos.find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

enum class Chave {
  Caso,
  Teclas,
  Argumentos,
  Arquivo,
  Mostra,
  Ou,
  Depois,
  Existe,
  Ausente,
  Pontos,
  Tempo
};

// One row of the table that drives linha: the flags settle, before the switch, whether an argument
// is allowed and whether the key may come before a case.
struct NomeDeChave {
  std::string_view nome;
  Chave chave;
  bool comargumento;  // "arquivo C:\X.TXT = ...": a DOS path before the "="
  bool nopadrao;      // may stand before the first case, as a default
};

// A new key needs its row here, its value in Chave and its branch in the switch of linha. The
// names must be in small letters, because the word read is lowered before the comparison. "caso"
// is marked as allowed before the first case because it is what opens it.
constexpr std::array kChaves{
    NomeDeChave{"caso", Chave::Caso, false, true},
    NomeDeChave{"teclas", Chave::Teclas, false, false},
    NomeDeChave{"argumentos", Chave::Argumentos, false, false},
    NomeDeChave{"arquivo", Chave::Arquivo, true, false},
    NomeDeChave{"mostra", Chave::Mostra, false, false},
    NomeDeChave{"ou", Chave::Ou, false, false},
    NomeDeChave{"depois", Chave::Depois, true, false},
    NomeDeChave{"existe", Chave::Existe, false, false},
    NomeDeChave{"ausente", Chave::Ausente, false, false},
    NomeDeChave{"pontos", Chave::Pontos, false, true},
    NomeDeChave{"tempo", Chave::Tempo, false, true},
};

// Call linha once for each line, in order, and then fim once, which moves the cases out. The text
// of a line needs to live only during its call: what is kept of it is copied.
class LeituraDosCasos {
 public:
  explicit LeituraDosCasos(const std::filesystem::path& pasta) : pasta_(pasta) {}

  void linha(std::string_view texto, std::size_t n);
  Casos fim();

 private:
  [[noreturn]] void erro(std::size_t coluna, const std::string& mensagem) const {
    throw ErroNosCasos(n_, coluna, mensagem);
  }
  // The column, from 1, comes from the distance between the two pointers, so parte must be a view
  // into the current line and never into a copy of it.
  std::size_t coluna(std::string_view parte) const {
    return static_cast<std::size_t>(parte.data() - texto_.data()) + 1;
  }
  // The case being filled is the last one. The reference lasts only until another case is added,
  // so it is taken anew for each line.
  Caso& caso(std::string_view chave) {
    if (casos_.casos.empty()) {
      erro(
          coluna(chave),
          "\"" + std::string(chave) +
              "\" antes do primeiro \"caso =\": antes dele só podem vir \"pontos\" e \"tempo\", os valores de todos os casos"_cp);
    }
    return casos_.casos.back();
  }
  double numero(std::string_view valor, double maximo);
  std::vector<Tecla> teclas(std::string_view valor);
  std::optional<Esperado> esperado(std::string_view valor);
  void fecharbloco();

  std::filesystem::path pasta_;
  Casos casos_;
  std::string_view texto_;
  std::size_t n_ = 0;
  // The points and the time limit a case gets when it opens. Lines before the first case change
  // them; after that they stay fixed, since the same keys then act on the last case.
  double pontos_ = 1;
  double prazo_ = 10;
  // The block of lines a "mostra =" with no value on its line opened.
  Esperado* bloco_ = nullptr;
  // The last expected text, which an "ou" gives an alternative to.
  struct Ultima {
    std::size_t caso;  // casos_.casos.size() when it was read
    bool depois;
    std::size_t indice;
  };
  // Kept as a place and not as a pointer, because the lists of a case grow and may move their
  // elements. The count of cases held in it tells whether the text belongs to the current case.
  std::optional<Ultima> ultima_;
  // An empty block is noticed only at a later line or at the end, so the line that opened it is
  // kept for the message.
  std::size_t linhadobloco_ = 0;
};

// Digits with a decimal point or comma, as a teacher writes points and
// seconds ("1", "0,5", "2.5"); none for anything else. By hand, since the
// page's libc++ reads no double with from_chars.
std::optional<double> decimal(std::string_view s) {
  // The digits as one whole number over a power of ten: one rounding, as
  // from_chars would round ("2.25" is 225 / 100).
  double inteiro = 0;
  double divisor = 1;
  bool digitos = false;
  bool fracao = false;
  for (char c : s) {
    if ((c == ',' || c == '.') && !fracao) {
      fracao = true;
    } else if (c >= '0' && c <= '9' && inteiro < 1e15) {
      digitos = true;
      inteiro = inteiro * 10 + (c - '0');
      if (fracao) divisor *= 10;
    } else {
      return std::nullopt;
    }
  }
  // A lone "," or "." has no digit and is no number, while ",5" is read as 0.5.
  if (!digitos) return std::nullopt;
  return inteiro / divisor;
}

// Accepts from 0 to maximo, both included; a negative number never gets here, as decimal takes no
// sign. The message shows maximo without decimals, so it should be a whole number.
double LeituraDosCasos::numero(std::string_view valor, double maximo) {
  const std::optional<double> lido = decimal(valor);
  const double d = lido.value_or(0);
  if (!lido || d > maximo) {
    erro(coluna(valor), "\"" + std::string(valor) + "\" não é um número de 0 a "_cp +
                            std::to_string(static_cast<int>(maximo)));
  }
  return d;
}

// Blanks only separate keys. Within quotes each character is a key of its own, so "Ana" followed
// by ENTER gives four keys; outside them a whole word is one key, so S ENTER gives two.
std::vector<Tecla> LeituraDosCasos::teclas(std::string_view valor) {
  std::vector<Tecla> t;
  std::size_t i = 0;
  while (i < valor.size()) {
    if (kBrancos.find(valor[i]) != std::string_view::npos) {
      ++i;
      continue;
    }
    if (valor[i] == '"') {
      // The text ends at the next quote, with no way to escape one inside it.
      const std::size_t fim = valor.find('"', i + 1);
      if (fim == std::string_view::npos) erro(coluna(valor.substr(i)), "falta fechar as aspas");
      for (std::size_t j = i + 1; j < fim; ++j) {
        auto tecla = tecladenome(valor.substr(j, 1));
        if (!tecla) erro(coluna(valor.substr(j)), "este caractere não é uma tecla"_cp);
        t.push_back(*tecla);
      }
      i = fim + 1;
      continue;
    }
    const std::size_t fim = std::min(valor.find_first_of(kBrancos, i), valor.size());
    const std::string_view nome = valor.substr(i, fim - i);
    auto tecla = tecladenome(nome);
    if (!tecla) {
      erro(
          coluna(nome),
          "tecla desconhecida: \"" + std::string(nome) +
              "\" (use um caractere, um texto entre aspas ou ENTER, ESC, ESPAÇO, TAB, RETROCESSO, CIMA, BAIXO, ESQUERDA, DIREITA, F1 a F10)"_cp);
    }
    t.push_back(*tecla);
    i = fim;
  }
  return t;
}

// The value of a "mostra", "ou" or "depois": none when a block of lines
// follows.
std::optional<Esperado> LeituraDosCasos::esperado(std::string_view valor) {
  Esperado e;
  e.linha = n_;
  if (valor.empty()) return std::nullopt;
  if (valor.front() == '"') {
    if (valor.size() < 2 || valor.back() != '"') erro(coluna(valor), "falta fechar as aspas");
    e.forma = Forma::Exata;
    e.linhas.emplace_back(valor.substr(1, valor.size() - 2));
    return e;
  }
  if (valor.front() == '/') {
    // "/que bom|legal/i" has 16 characters, so fim is 14, the closing slash, and the 13 characters
    // between are the expression. The size test keeps a bare "/i" from counting as the ending, so
    // it fails for want of a closing slash.
    e.semcaixa = valor.size() > 2 && valor.ends_with("/i");
    const std::size_t fim = e.semcaixa ? valor.size() - 2 : valor.size() - 1;
    if (valor.size() < 2 || valor[fim] != '/') {
      erro(
          coluna(valor),
          "a expressão regular termina com / (ou /i, sem diferença entre maiúsculas e minúsculas)"_cp);
    }
    e.forma = Forma::Expressao;
    e.linhas.emplace_back(valor.substr(1, fim - 1));
    try {
      // Compiled only to be checked and then dropped: a bad expression is reported here, at its
      // line and column, and not when a student's screen is compared.
      std::regex r(e.linhas.front());
    } catch (const std::regex_error&) {
      erro(coluna(valor) + 1, "expressão regular inválida: "_cp + e.linhas.front());
    }
    return e;
  }
  e.linhas.emplace_back(valor);
  return e;
}

// Runs before each new key and once at the end. The error is thrown directly, not through erro,
// because it belongs to the line that opened the block and not to the current one.
void LeituraDosCasos::fecharbloco() {
  if (bloco_ != nullptr && bloco_->linhas.empty()) {
    throw ErroNosCasos(
        linhadobloco_, 1,
        "falta o texto: depois do \"=\" vazio, escreva as linhas esperadas abaixo, cada uma começando com espaços"_cp);
  }
  bloco_ = nullptr;
}

void LeituraDosCasos::linha(std::string_view texto, std::size_t n) {
  texto_ = texto;
  n_ = n;
  // A control byte ends a C string (the report would stop at it) and is in
  // no teacher's text: it is a file that is no text, as UTF-16 is.
  const auto controle = std::find_if(texto.begin(), texto.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F;
  });
  if (controle != texto.end()) {
    erro(static_cast<std::size_t>(controle - texto.begin()) + 1,
         "caractere de controle (código "_cp +
             std::to_string(static_cast<unsigned char>(*controle)) +
             "): o arquivo de casos é um texto em UTF-8 ou Windows-1252; um arquivo salvo em "
             "UTF-16 (o \"Unicode\" do Bloco de Notas) tem um em cada letra"_cp);
  }
  const std::string_view conteudo = aparar(texto);
  // Blank lines and comments leave an open block open, so they may stand between its lines. An
  // indented line that starts with "#" is a comment as well, not expected text.
  if (conteudo.empty() || conteudo.front() == '#') return;
  // Inside a block the blank at the start of the line is what marks it as expected text, so "Total
  // = 5" is text when indented and an unknown key when not.
  if (bloco_ != nullptr && kBrancos.find(texto.front()) != std::string_view::npos) {
    // Each line of a block is loose, or exact when in quotes.
    if (conteudo.size() >= 2 && conteudo.front() == '"' && conteudo.back() == '"') {
      // The first line settles the form of the whole block, since forma belongs to the Esperado
      // and not to each line; a later line of the other kind is an error.
      if (!bloco_->linhas.empty() && bloco_->forma != Forma::Exata) {
        erro(coluna(conteudo), "num bloco, ou todas as linhas estão entre aspas ou nenhuma"_cp);
      }
      bloco_->forma = Forma::Exata;
      bloco_->linhas.emplace_back(conteudo.substr(1, conteudo.size() - 2));
    } else {
      if (bloco_->forma == Forma::Exata) {
        erro(coluna(conteudo), "num bloco, ou todas as linhas estão entre aspas ou nenhuma"_cp);
      }
      bloco_->linhas.emplace_back(conteudo);
    }
    return;
  }
  // bloco_ points into a vector of alternatives, and the key below may add to that vector or to
  // one that holds it, which can move the elements. The block must therefore be closed before any
  // key is handled.
  fecharbloco();

  // Only the first "=" separates, so "mostra = a = b" expects the text "a = b".
  const std::size_t igual = texto.find('=');
  if (igual == std::string_view::npos) {
    erro(
        coluna(conteudo),
        "falta o \"=\": cada linha é \"nome = valor\" (como \"caso = Título\"), ou um comentário começando com #"_cp);
  }
  const std::string_view esquerda = aparar(texto.substr(0, igual));
  const std::string_view valor = aparar(texto.substr(igual + 1));
  if (esquerda.empty()) erro(coluna(texto.substr(igual)), "falta o nome antes do \"=\"");
  // "depois C:\GUARDA\NOTA.TXT" splits into the word "depois" and the path as its argument; a key
  // without an argument takes the whole left side as its word.
  const std::size_t branco = std::min(esquerda.find_first_of(kBrancos), esquerda.size());
  const std::string_view palavra = esquerda.substr(0, branco);
  const std::string_view argumento = aparar(esquerda.substr(branco));

  const NomeDeChave* chave = nullptr;
  std::string minusculas;
  for (char c : palavra) minusculas += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  for (const NomeDeChave& k : kChaves) {
    if (k.nome == minusculas) chave = &k;
  }
  if (chave == nullptr) {
    erro(coluna(palavra), "nome desconhecido: \"" + std::string(palavra) +
                              "\" (use caso, teclas, argumentos, arquivo, mostra, ou, depois, "
                              "existe, ausente, pontos ou tempo)");
  }
  // Of the two keys that take a path, only "depois" requires it; "arquivo" without one takes the
  // name of the file it copies.
  if (chave->comargumento && argumento.empty() && chave->chave == Chave::Depois) {
    erro(coluna(palavra) + palavra.size(),
         "falta o arquivo: \"depois C:\\PASTA\\ARQUIVO.TXT = texto\"");
  }
  if (!chave->comargumento && !argumento.empty()) {
    erro(coluna(argumento), "depois de \"" + std::string(palavra) + "\" vem o \"=\"");
  }
  // Called only for its error: with no case yet, caso throws, so the branches below for keys that
  // need a case find one open.
  if (casos_.casos.empty() && !chave->nopadrao) caso(palavra);

  switch (chave->chave) {
    case Chave::Caso: {
      // The value is empty and has no place of its own on the line, so the column is the one right
      // after the "=".
      if (valor.empty()) erro(coluna(texto.substr(igual)) + 1, "falta o título do caso"_cp);
      Caso c;
      c.titulo = valor;
      c.linha = n;
      // The defaults are copied into the case now, and a "pontos" or "tempo" line further down
      // replaces them for this case alone.
      c.pontos = pontos_;
      c.prazo = prazo_;
      casos_.casos.push_back(std::move(c));
      break;
    }
    case Chave::Teclas: {
      auto t = teclas(valor);
      auto& dele = caso(palavra).teclas;
      // Several "teclas" lines in one case add up in order, unlike "argumentos", where the last
      // line replaces the one before.
      dele.insert(dele.end(), t.begin(), t.end());
      break;
    }
    case Chave::Argumentos:
      if (valor.size() > 100)
        erro(coluna(valor), "argumentos longos demais para o DOS (até 100 caracteres)"_cp);
      caso(palavra).argumentos = valor;
      break;
    case Chave::Arquivo: {
      if (valor.empty()) erro(coluna(texto.substr(igual)) + 1, "falta o arquivo a copiar");
      // The source is taken relative to the case file's folder, and it must exist as a regular
      // file now, so a wrong name is reported before any program runs.
      const std::filesystem::path origem = pasta_ / caminhodecp1252(valor);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(origem, ec)) {
        erro(coluna(valor),
             "não há o arquivo \""_cp + std::string(valor) + "\" na pasta dos casos");
      }
      // Without a path of its own the file goes to the root under its last name: "textos/leia.txt"
      // becomes "C:\LEIA.TXT". The source may have a long name only when a path that fits DOS is
      // given.
      std::string destino = caminhodos(
          argumento.empty() ? std::string_view(valor).substr(valor.find_last_of("/\\") + 1)
                            : argumento);
      if (destino.empty()) {
        erro(
            coluna(argumento.empty() ? valor : argumento),
            "nome que não cabe no DOS (até 8 letras, ponto, 3 letras): escreva \"arquivo C:\\NOME.TXT = "_cp +
                std::string(valor) + "\"");
      }
      caso(palavra).arquivos.push_back({destino, origem});
      break;
    }
    case Chave::Mostra:
    case Chave::Ou:
    case Chave::Depois: {
      // The three keys share the value's reading and differ in the requirement it goes to:
      // "mostra" and "depois" each open a new one, and "ou" adds an alternative to the last.
      Caso& c = caso(palavra);
      std::vector<Exigencia>* lista = &c.mostra;
      if (chave->chave == Chave::Depois) {
        const std::string caminho = caminhodos(argumento);
        if (caminho.empty()) {
          erro(coluna(argumento),
               "nome que não cabe no DOS: \""_cp + std::string(argumento) + "\"");
        }
        c.depois.push_back({Conferencia::Tipo::Conteudo, caminho, {}});
      }
      Exigencia* exigencia = nullptr;
      if (chave->chave == Chave::Ou) {
        // An alternative to the case's last expected text, on the screen or in a file.
        if (!ultima_ || ultima_->caso != casos_.casos.size()) {
          // A new case raises the count of cases, so the comparison fails until that case has an
          // expected text of its own. "existe" and "ausente" do not change ultima_, so an "ou"
          // after them still extends the text before.
          erro(coluna(palavra), "\"ou\" sem um \"mostra\" ou \"depois\" antes, neste caso");
        }
        exigencia =
            ultima_->depois ? &c.depois[ultima_->indice].conteudo : &c.mostra[ultima_->indice];
      } else if (chave->chave == Chave::Depois) {
        exigencia = &c.depois.back().conteudo;
        ultima_ = Ultima{casos_.casos.size(), true, c.depois.size() - 1};
      } else {
        lista->emplace_back();
        exigencia = &lista->back();
        ultima_ = Ultima{casos_.casos.size(), false, c.mostra.size() - 1};
      }
      auto e = esperado(valor);
      if (e) {
        exigencia->alternativas.push_back(std::move(*e));
      } else {
        // The alternative goes into the list while still empty, and the indented lines that follow
        // fill it there through bloco_. If none comes, fecharbloco refuses it.
        Esperado vazio;
        vazio.linha = n;
        exigencia->alternativas.push_back(std::move(vazio));
        bloco_ = &exigencia->alternativas.back();
        linhadobloco_ = n;
      }
      break;
    }
    // These share the list of "depois" with the content checks, but have no text, so their
    // conteudo stays empty.
    case Chave::Existe:
    case Chave::Ausente: {
      const std::string caminho = caminhodos(valor);
      if (caminho.empty())
        erro(coluna(valor), "nome que não cabe no DOS: \""_cp + std::string(valor) + "\"");
      caso(palavra).depois.push_back(
          {chave->chave == Chave::Existe ? Conferencia::Tipo::Existe : Conferencia::Tipo::Ausente,
           caminho,
           {}});
      break;
    }
    case Chave::Pontos:
      (casos_.casos.empty() ? pontos_ : casos_.casos.back().pontos) = numero(valor, 1000);
      break;
    case Chave::Tempo: {
      const double t = numero(valor, 600);
      // numero accepts 0, which is a valid number of points but leaves a program no time to run.
      if (t <= 0) erro(coluna(valor), "o tempo é de mais de 0 segundos"_cp);
      (casos_.casos.empty() ? prazo_ : casos_.casos.back().prazo) = t;
      break;
    }
  }
}

Casos LeituraDosCasos::fim() {
  fecharbloco();
  if (casos_.casos.empty())
    throw ErroNosCasos(n_ == 0 ? 1 : n_, 1, "nenhum caso: comece um com \"caso = Título\""_cp);
  for (const Caso& c : casos_.casos) {
    if (c.mostra.empty() && c.depois.empty()) {
      throw ErroNosCasos(c.linha, 1,
                         "o caso \"" + c.titulo +
                             "\" não diz o que esperar: falta um \"mostra\" ou um \"depois\""_cp);
    }
  }
  return std::move(casos_);
}

// The model is itself in the format read above, so a change in the keys or in the rules of a block
// must be made here as well. The indentation under the empty "mostra =" matters: it is what makes
// those lines a block.
constexpr std::string_view kModelo =
    R"(# Casos para o lumivara-corrigir: o que cada programa da turma deve fazer.
# Cada linha é "nome = valor"; as linhas que começam com # são comentários.
# O lumivara-corrigir roda o programa de cada aluno uma vez por caso, no
# DOSBox, e compara o que a tela do DOS mostrou com o que o caso espera.

# Antes do primeiro caso: os pontos e o tempo limite (em segundos) de todos.
pontos = 1
tempo = 10

caso = Responde que gosta de batata
# As teclas, na ordem em que o programa as pede (ESCOLHA, OPÇÕES, PAUSA):
# um caractere, um texto entre aspas ("Ana") ou um nome: ENTER, ESC, ESPAÇO,
# TAB, RETROCESSO, CIMA, BAIXO, ESQUERDA, DIREITA, F1 a F10.
teclas = S ENTER
# O que a tela mostra. Sem aspas: sem diferença de maiúsculas, acentos e
# espaços. Entre aspas: exatamente assim. Entre barras: uma expressão regular.
mostra = Que bom!
# Outra forma que também vale:
ou = /que bom|legal/i

caso = Com argumentos e arquivos
pontos = 2
tempo = 5
# O que vem depois do nome do arquivo de lote (%1, %2...; /? mostra a ajuda).
argumentos = Ana 10
# Um arquivo da pasta deste arquivo de casos, copiado para o disco C antes
# de rodar (tire o # quando o arquivo existir):
# arquivo = dados.txt
# arquivo C:\TEXTOS\LEIA.TXT = leia.txt
# Várias linhas, na ordem, cada uma começando com espaços:
mostra =
    Ola, Ana
    Sua nota: 10
# Depois de rodar, o disco C deve ter:
depois C:\GUARDA\NOTA.TXT = 10
existe = C:\GUARDA
ausente = C:\TEMP.TXT
)";

}  // namespace

double Casos::pontos() const {
  double p = 0;
  for (const Caso& c : casos) p += c.pontos;
  return p;
}

// "leia.txt" gives "C:\LEIA.TXT" and "c:\textos\leia.txt" gives "C:\TEXTOS\LEIA.TXT". An empty
// result means a refused name: another drive, "C:" without its backslash, the bare root, or a part
// that breaks the 8.3 form.
std::string caminhodos(std::string_view nome) {
  std::string m = maiusculas(aparar(nome));
  if (m.starts_with("C:\\")) {
    m = m.substr(3);
  } else if (m.size() >= 2 && m[1] == ':') {
    return {};
  }
  if (m.empty()) return {};
  std::string resultado = "C:";
  std::size_t i = 0;
  // The loop goes on while i equals the size, so a backslash at the end yields one last empty
  // part, and nome83 refuses "C:\GUARDA\".
  while (i <= m.size()) {
    const std::size_t fim = std::min(m.find('\\', i), m.size());
    const std::string parte = m.substr(i, fim - i);
    if (!nome83(parte)) return {};
    resultado += "\\" + parte;
    i = fim + 1;
  }
  return resultado;
}

// The count goes up before each call, so the first line is 1, and blank lines and comments count
// too, which keeps the numbers equal to those an editor shows.
Casos lercasos(std::string_view texto, const std::filesystem::path& pasta) {
  LeituraDosCasos leitura(pasta);
  std::size_t n = 0;
  separarlinhas(texto, [&](std::string_view linha) { leitura.linha(linha, ++n); });
  return leitura.fim();
}

std::string_view modelodecasos() {
  // Converted once, on the first call, and kept for the rest of the program, so the view returned
  // stays valid.
  static const std::string modelo = utf8paracp1252(kModelo);
  return modelo;
}

}  // namespace lumivara
