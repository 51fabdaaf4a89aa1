// The diagnostics pass: one look at each program line (its words, its
// command, the traps in what it shows), bookkeeping of the blocks, menus and
// labels the lines make, and at the end what only the whole program shows:
// what was opened and never closed, jumps to no label, labels DOS confuses.

#include "translator/diagnosticos.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "translator/letrasgrandes.h"
#include "translator/vocabulario.h"
#include "util/cp850.h"
#include "util/erro.h"
#include "util/literal1252.h"

namespace lumivara {

namespace {

// ---------------------------------------------------------------------------
// The words this pass gives a meaning of its own. Each is a keyword of the
// rule tables; ConsultaDasRegras checks that once, so a renamed rule fails every
// diagnostic loudly instead of silently checking a word no longer there.

constexpr std::string_view kComentario = "|";
constexpr std::string_view kBloco = "$BLOCO";
constexpr std::string_view kSe = "$SE";
constexpr std::string_view kEntao = "$ENTÃO"_cp;
constexpr std::string_view kIgual = "$=";
constexpr std::string_view kVapara = "VÁPARA"_cp;
constexpr std::string_view kFim = "$FIM";
constexpr std::string_view kEscolhida = "$ESCOLHA";

constexpr std::string_view kMostrar = "MOSTRAR";
constexpr std::string_view kCentralizar = ">MOSTRAR<";
constexpr std::string_view kDireita = ">>MOSTRAR";
constexpr std::string_view kImprimir1 = "IMPRIMIR1";
constexpr std::string_view kLetrao = "LETRÃO"_cp;
constexpr std::string_view kApagar = "APAGAR";
constexpr std::string_view kTexto = "TEXTO";
constexpr std::string_view kFecharBloco = "/BLOCO";
constexpr std::string_view kOpcoes = "OPÇÕES"_cp;
constexpr std::string_view kOpcao = "OPÇÃO:"_cp;
constexpr std::string_view kFimDaOpcao = "FIMDAOPÇÃO"_cp;
constexpr std::string_view kFimDasOpcoes = "FIMDASOPÇÕES"_cp;
constexpr std::string_view kComandoDeLote = "COMANDO_DE_LOTE:";
constexpr std::string_view kEscolha = "ESCOLHA";
// The rest of their line, from the next word on, is a command for DOS.
constexpr std::string_view kEntrar = "ENTRAR";
constexpr std::string_view kEntraresp = "ENTRARESP";

// Commands of DOS that a user may write on purpose as a first word: no note
// that DOS will run them, and no "did you mean" either (PAUSE is no typo of
// PAUSA). Compared in upper case, without a leading @ and what follows the
// name (ECHO. CD\ DIR/W).
constexpr std::array<std::string_view, 68> kComandosDoDos = {
    "APPEND",   "ATTRIB",   "BREAK",  "CALL",   "CD",     "CHCP",  "CHDIR",  "CHKDSK", "CHOICE",
    "CLS",      "COMMAND",  "COPY",   "CTTY",   "DATE",   "DEBUG", "DEFRAG", "DEL",    "DELTREE",
    "DIR",      "DISKCOPY", "DOSKEY", "ECHO",   "EDIT",   "ERASE", "EXIT",   "FC",     "FDISK",
    "FIND",     "FOR",      "FORMAT", "GOTO",   "HELP",   "IF",    "KEYB",   "LABEL",  "LH",
    "LOADHIGH", "MD",       "MEM",    "MKDIR",  "MODE",   "MORE",  "MOVE",   "MSD",    "NLSFUNC",
    "PATH",     "PAUSE",    "PRINT",  "PROMPT", "QBASIC", "RD",    "REM",    "REN",    "RENAME",
    "RMDIR",    "SCANDISK", "SET",    "SHIFT",  "SORT",   "SUBST", "SYS",    "TIME",   "TREE",
    "TYPE",     "UNDELETE", "VER",    "VERIFY", "VOL",
};
static_assert(std::is_sorted(kComandosDoDos.begin(), kComandosDoDos.end()));

// Programs of DOSBox's own drive Z: that reach the computer's files outside
// drive C, so that what a program then deletes or writes there is real:
// MOUNT and IMGMOUNT give DOS a folder or a disk image of the computer, BOOT
// starts a disk image, CONFIG -writeconf writes a file of the computer. Never
// among the commands that pass silently.
constexpr std::array<std::string_view, 4> kForaDoC = {"BOOT", "CONFIG", "IMGMOUNT", "MOUNT"};
static_assert(std::is_sorted(kForaDoC.begin(), kForaDoC.end()));

// ---------------------------------------------------------------------------
// Comparing words as a beginner may have meant them.

// Upper case without accents, byte by byte in Windows-1252.
constexpr std::array<char, 256> montardobra() {
  std::array<char, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<char>(b);
  for (int b = 'a'; b <= 'z'; ++b) t[b] = static_cast<char>(b - 'a' + 'A');
  auto faixa = [&t](int de, int ate, char letra) {
    for (int b = de; b <= ate; ++b) t[b] = letra;
  };
  faixa(0xC0, 0xC5, 'A');
  faixa(0xE0, 0xE5, 'A');
  faixa(0xC8, 0xCB, 'E');
  faixa(0xE8, 0xEB, 'E');
  faixa(0xCC, 0xCF, 'I');
  faixa(0xEC, 0xEF, 'I');
  faixa(0xD2, 0xD6, 'O');
  faixa(0xF2, 0xF6, 'O');
  faixa(0xD9, 0xDC, 'U');
  faixa(0xF9, 0xFC, 'U');
  t[0xC7] = t[0xE7] = 'C';
  t[0xD1] = t[0xF1] = 'N';
  t[0xD8] = t[0xF8] = 'O';
  t[0xDD] = t[0xFD] = t[0xFF] = t[0x9F] = 'Y';
  t[0x8A] = t[0x9A] = 'S';
  t[0x8E] = t[0x9E] = 'Z';
  return t;
}

constexpr std::array<char, 256> kDobra = montardobra();

std::string dobrar(std::string_view palavra) {
  std::string s(palavra);
  for (char& c : s) c = kDobra[static_cast<unsigned char>(c)];
  return s;
}

// Upper case of ASCII only, as DOS compares labels and commands.
std::string maiusculas(std::string_view texto) {
  std::string s(texto);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Whether one change (a letter put in, taken out, replaced, or two side by
// side swapped) turns a into b.
bool aumamudanca(std::string_view a, std::string_view b) {
  if (a == b) return false;
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() > b.size() + 1) return false;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size() + 1) return a.substr(i + 1) == b.substr(i);
  if (a.substr(i + 1) == b.substr(i + 1)) return true;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
         a.substr(i + 2) == b.substr(i + 2);
}

// The rule tables, searchable.
class ConsultaDasRegras {
 public:
  ConsultaDasRegras() {
    for (const Vocabulo& v : palavraschave()) {
      iniciodechave_[static_cast<unsigned char>(v.chave.front())] = true;
    }
    for (auto tabela : {comandos(), palavraschave()}) {
      for (const Vocabulo& v : tabela) {
        // One-sign keywords ("|", "¬", "$=") are no word anybody mistypes.
        if (v.chave.size() < 3) continue;
        dobrados_.push_back({dobrar(v.chave), &v});
        maior_ = std::max(maior_, v.chave.size());
      }
    }
    for (std::string_view c : {kMostrar, kCentralizar, kDireita, kImprimir1, kLetrao, kApagar,
                               kTexto, kFecharBloco, kOpcoes, kOpcao, kFimDaOpcao, kFimDasOpcoes,
                               kComandoDeLote, kEscolha, kEntrar, kEntraresp}) {
      if (comando(c) == nullptr) throw std::logic_error("diagnosticos: comando sem regra");
    }
    for (std::string_view c :
         {kComentario, kBloco, kSe, kEntao, kIgual, kVapara, kFim, kEscolhida}) {
      if (chave(c) == nullptr) throw std::logic_error("diagnosticos: palavra-chave sem regra");
    }
  }

  const Vocabulo* comando(std::string_view palavra) const { return lumivara::comando(palavra); }
  // Most words of a line are text: the first byte rules them out at once.
  const Vocabulo* chave(std::string_view palavra) const {
    if (!iniciodechave_[static_cast<unsigned char>(palavra.front())]) return nullptr;
    return palavrachave(palavra);
  }
  bool ecomando(const Vocabulo* v) const {
    return v >= comandos_.data() && v < comandos_.data() + comandos_.size();
  }

  // The words that palavra is when case and accents are not looked at.
  std::vector<const Vocabulo*> semacento(std::string_view palavra) const {
    std::vector<const Vocabulo*> v;
    Dobrada d(palavra, maior_);
    for (const auto& [dobrado, vocabulo] : dobrados_) {
      if (dobrado.size() == d.vista().size() && dobrado == d.vista()) v.push_back(vocabulo);
    }
    return v;
  }
  // The words of at least four letters that palavra is but for one change,
  // case and accents not looked at: any of them, or only the keywords that
  // start with the letter palavra starts with.
  std::vector<const Vocabulo*> porumaletra(std::string_view palavra, bool sochaves) const {
    std::vector<const Vocabulo*> v;
    Dobrada d(palavra, maior_);
    const std::string_view w = d.vista();
    for (const auto& [dobrado, vocabulo] : dobrados_) {
      if (vocabulo->chave.size() < 4 || dobrado.size() + 1 < w.size() ||
          w.size() + 1 < dobrado.size()) {
        continue;
      }
      if (sochaves && (ecomando(vocabulo) || dobrado.front() != w.front())) continue;
      if (aumamudanca(dobrado, w)) v.push_back(vocabulo);
    }
    return v;
  }

 private:
  // A word folded in place, without an allocation; empty when it is longer
  // than any word of the tables and one letter more, so that it can be
  // none of them.
  class Dobrada {
   public:
    Dobrada(std::string_view palavra, std::size_t maior) {
      if (palavra.size() > maior + 1 || palavra.size() > letras_.size()) return;
      for (std::size_t i = 0; i < palavra.size(); ++i) {
        letras_[i] = kDobra[static_cast<unsigned char>(palavra[i])];
      }
      tamanho_ = palavra.size();
    }
    std::string_view vista() const { return {letras_.data(), tamanho_}; }

   private:
    std::array<char, 32> letras_;
    std::size_t tamanho_ = 0;
  };

  std::span<const Vocabulo> comandos_ = comandos();
  std::vector<std::pair<std::string, const Vocabulo*>> dobrados_;
  std::size_t maior_ = 0;  // the longest of them
  std::array<bool, 256> iniciodechave_{};
};

const ConsultaDasRegras& consulta() {
  static const ConsultaDasRegras c;
  return c;
}

bool comandododos(std::string_view palavra) {
  if (!palavra.empty() && palavra.front() == '@') palavra.remove_prefix(1);
  std::size_t fim = 0;
  while (fim < palavra.size() && std::isalnum(static_cast<unsigned char>(palavra[fim]))) ++fim;
  const std::string nome = maiusculas(palavra.substr(0, fim));
  return std::binary_search(kComandosDoDos.begin(), kComandosDoDos.end(), nome);
}

// Whether DOS, given palavra as a command, runs one of kForaDoC: its name
// in any case, alone or on drive Z: (Z:MOUNT, Z:\MOUNT.COM), after an @, with
// a switch glued on (MOUNT/?). A path on another drive is some other program.
bool foradoc(std::string_view palavra) {
  if (!palavra.empty() && palavra.front() == '@') palavra.remove_prefix(1);
  if (palavra.size() >= 2 && palavra[1] == ':') {
    if (palavra[0] != 'Z' && palavra[0] != 'z') return false;
    palavra.remove_prefix(2);
    if (!palavra.empty() && (palavra.front() == '\\' || palavra.front() == '/')) {
      palavra.remove_prefix(1);
    }
  }
  std::size_t fim = 0;
  while (fim < palavra.size() && std::isalnum(static_cast<unsigned char>(palavra[fim]))) ++fim;
  const std::string resto = maiusculas(palavra.substr(fim));
  if (!resto.empty() && resto != ".COM" && resto.front() != '/') return false;
  return std::binary_search(kForaDoC.begin(), kForaDoC.end(), maiusculas(palavra.substr(0, fim)));
}

// A program or file name, a drive, a variable: DOS meant, not a misspelt
// command.
bool caminhoounome(std::string_view palavra) {
  return palavra.find_first_of(".\\:/%=") != std::string_view::npos || palavra.front() == '@';
}

// ---------------------------------------------------------------------------
// Texts.

std::string juntar(std::initializer_list<std::string_view> partes) {
  std::string s;
  for (std::string_view p : partes) s += p;
  return s;
}

std::string numero(std::size_t n) { return std::to_string(n); }

// "a origem" becomes "da origem": the names of the needed words follow "precisa".
std::string comde(std::string_view nome) {
  for (const auto& [artigo, contraido] : {std::pair{"a ", "da "}, std::pair{"o ", "do "},
                                          std::pair{"as ", "das "}, std::pair{"os ", "dos "}}) {
    if (nome.starts_with(artigo))
      return contraido + std::string(nome.substr(2 + (artigo[1] == 's')));
  }
  return "de " + std::string(nome);
}

// "A, B ou C".
std::string lista(const std::vector<std::string>& itens, std::string_view conjuncao) {
  std::string s;
  for (std::size_t i = 0; i < itens.size(); ++i) {
    if (i > 0) s += i + 1 == itens.size() ? juntar({" ", conjuncao, " "}) : ", ";
    s += itens[i];
  }
  return s;
}

// The accents of a word, spelled in words: "com acento agudo no primeiro A"
// for VÁPARA. A terminal without accents shows VÁPARA as VAPARA, the very
// word the user typed; the words still tell the two apart. Empty for a word
// without accented letters.
struct Acento {
  unsigned char letra;    // Windows-1252
  char base;              // the letter without it
  std::string_view nome;  // "acento agudo", "til"...
};
constexpr std::array kAcentos{
    Acento{0xC1, 'A', "acento agudo"},
    Acento{0xC9, 'E', "acento agudo"},
    Acento{0xCD, 'I', "acento agudo"},
    Acento{0xD3, 'O', "acento agudo"},
    Acento{0xDA, 'U', "acento agudo"},
    Acento{0xC2, 'A', "acento circunflexo"},
    Acento{0xCA, 'E', "acento circunflexo"},
    Acento{0xD4, 'O', "acento circunflexo"},
    Acento{0xC0, 'A', "acento grave"},
    Acento{0xC3, 'A', "til"},
    Acento{0xD5, 'O', "til"},
    Acento{0xC7, 'C', "cedilha"},
};
constexpr std::array<std::string_view, 6> kOrdinais{"primeiro", "segundo", "terceiro",
                                                    "quarto",   "quinto",  "sexto"};

std::string acentos(std::string_view palavra) {
  const auto base = [](unsigned char c) -> char {
    for (const Acento& a : kAcentos) {
      if (a.letra == c) return a.base;
    }
    return static_cast<char>(c);
  };
  std::vector<std::string> partes;
  for (std::size_t i = 0; i < palavra.size(); ++i) {
    const auto c = static_cast<unsigned char>(palavra[i]);
    const auto a = std::find_if(kAcentos.begin(), kAcentos.end(),
                                [c](const Acento& x) { return x.letra == c; });
    if (a == kAcentos.end()) continue;
    std::size_t antes = 0, todas = 0;
    for (std::size_t j = 0; j < palavra.size(); ++j) {
      if (base(static_cast<unsigned char>(palavra[j])) != a->base) continue;
      ++todas;
      if (j < i) ++antes;
    }
    std::string qual(1, a->base);
    if (todas > 1 && antes < kOrdinais.size()) qual = juntar({kOrdinais[antes], " ", qual});
    partes.push_back(juntar({a->nome, " no ", qual}));
  }
  return partes.empty() ? std::string() : "com " + lista(partes, "e");
}

// The help section that explains a diagnostic, closing its message:
// mensagem + secao("18.3").
struct Secao {
  std::string_view numero;
};

Secao secao(std::string_view numero) { return {numero}; }

std::string operator+(std::string&& mensagem, Secao s) {
  mensagem += juntar({" (veja a seção "_cp, s.numero, " da ajuda)."_cp});
  return std::move(mensagem);
}

std::string operator+(std::string_view mensagem, Secao s) { return std::string(mensagem) + s; }

// What DOS does with a sign of its own in a text ECHO shows.
std::string sinaldodos(char sinal) {
  switch (sinal) {
    case '%':
      return "O DOS entende % como o começo de uma variável: o sinal some da tela, às vezes com o "
             "texto depois dele. Para mostrar um %, escreva %%"_cp +
             secao("18.3");
    case '>':
      return "Para o DOS, > manda o texto para um arquivo, e o texto não aparece na tela. Escreva "
             "por extenso, como \"maior que\""_cp +
             secao("18.3");
    case '<':
      return "Para o DOS, < faz o comando ler de um arquivo, e o texto não aparece como está. "
             "Escreva por extenso, como \"menor que\""_cp +
             secao("18.3");
    default:
      return "Para o DOS, | manda o texto para outro programa, e o texto não aparece na tela. "
             "Escreva por extenso, como \"ou\"; um comentário é um | separado por espaços"_cp +
             secao("18.3");
  }
}

// The runs of DOS's signs in texto, at positions counted from 0; "%%" shows
// one "%" and is fine.
template <class F>
void sinaisem(std::string_view texto, F&& achou) {
  for (std::size_t i = 0; i < texto.size();) {
    const char c = texto[i];
    if (c == '%' && i + 1 < texto.size() && texto[i + 1] == '%') {
      i += 2;
      continue;
    }
    if (c == '%' || c == '<' || c == '>' || c == '|') {
      std::size_t fim = i + 1;
      while (c != '%' && fim < texto.size() && texto[fim] == c) ++fim;
      achou(i, fim - i, c);
      i = fim;
      continue;
    }
    ++i;
  }
}

std::string_view aparadas(std::string_view texto) {
  const std::size_t inicio = texto.find_first_not_of(" \t");
  if (inicio == std::string_view::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(" \t") - inicio + 1);
}

// ECHO followed by nothing but blanks reports its state; ECHO ON and ECHO
// OFF switch it. Such a text is no text to show.
enum class Eco { Texto, Vazio, Liga, Desliga };

Eco eco(std::string_view texto) {
  const std::string t = maiusculas(aparadas(texto));
  if (t.empty()) return Eco::Vazio;
  if (t == "ON") return Eco::Liga;
  if (t == "OFF") return Eco::Desliga;
  return Eco::Texto;
}

std::string ecoproblema(Eco e, std::string_view quem, std::string_view texto) {
  if (e == Eco::Vazio) {
    return juntar({quem,
                   " vira ECHO sem texto, e o DOS mostra se os comandos aparecem na tela (\"ECHO "
                   "is on\") em vez de uma linha vazia. Para uma linha vazia use PRÓX.LINHA"_cp}) +
           secao("18.4");
  }
  const std::string_view acao = e == Eco::Liga ? "liga"_cp : "desliga"_cp;
  return juntar({quem, " não mostra "_cp, texto, ": para o DOS, ECHO "_cp, texto, " ", acao,
                 " a tela de comandos. Junte outra palavra, como \"Modo "_cp, texto, "\""}) +
         secao("18.4");
}

struct Palavra {
  std::string_view texto;
  std::size_t coluna;  // 1-based
};

// The words of a line with their columns, split as the build splits it.
void dividir(std::string_view linha, std::vector<Palavra>& palavras) {
  palavras.clear();
  std::size_t i = 0;
  while (i < linha.size()) {
    const std::size_t inicio = i;
    while (i < linha.size() && linha[i] != ' ') ++i;
    if (i > inicio) palavras.push_back({linha.substr(inicio, i - inicio), inicio + 1});
    ++i;
  }
}

// The eight letters of a label that DOS reads, in its upper case.
std::string oitoletras(std::string_view nome) { return maiusculas(nome.substr(0, 8)); }

// ---------------------------------------------------------------------------

class Analise {
 public:
  Analise(Leitor* leitor, PaginaDoLote pagina, bool temajuda)
      : v_(consulta()), leitor_(leitor), em850_(pagina == PaginaDoLote::Dos850) {
    rotulos_.push_back({"fimlumivara", 0, 0, 0});
    if (temajuda) rotulos_.push_back({"Ajudalumivara", 0, 0, 0});
  }

  void programa(std::size_t k, std::string_view linha);
  void ajuda(std::size_t k, std::string_view linha);
  std::vector<Diagnostico> fim();

 private:
  struct Lugar {
    std::size_t linha = 0;  // 0: made by the translator itself
    std::size_t coluna = 0;
    std::size_t tamanho = 0;
  };
  struct Rotulo {
    std::string nome;
    std::size_t linha, coluna, tamanho;  // the word that named it
  };
  struct Bloco {
    std::string nome;
    Lugar abertura;
    std::size_t fechadona = 0;  // line of its /BLOCO, 0 while open
  };
  struct MenuDeOpcoes {
    std::string nome;
    Lugar lugar;  // the name on its OPÇÕES line
    std::size_t fechadona = 0;
  };
  struct OpcaoAberta {
    std::string numero;
    Lugar lugar;
  };
  struct Pulo {
    std::string rotulo;
    Lugar lugar;
  };

  void diagnosticar(Lugar l, Gravidade g, std::string_view codigo, std::string mensagem,
                    bool naajuda = false) {
    d_.push_back({naajuda, l.linha, l.coluna, l.tamanho, g, codigo, std::move(mensagem)});
  }
  void aviso(Lugar l, std::string_view codigo, std::string mensagem) {
    diagnosticar(l, Gravidade::Aviso, codigo, std::move(mensagem));
  }
  Lugar lugar(std::size_t k, std::size_t i) const { return {k, p_[i].coluna, p_[i].texto.size()}; }
  // Word i as the word pass leaves it, for a line without a block opening.
  std::string_view depois(std::size_t i) const {
    if (i >= c_) return {};
    const Vocabulo* v = v_.chave(p_[i].texto);
    return v != nullptr && v->troca ? v->vira : p_[i].texto;
  }
  bool esvaziada(std::size_t i) const {
    const Vocabulo* v = v_.chave(p_[i].texto);
    return v != nullptr && v->troca && v->vira.empty();
  }

  void tabs(std::size_t k, std::string_view linha);
  bool faltapalavra(std::size_t k, const Vocabulo& regra, std::size_t i);
  void primeirapalavra(std::size_t k);
  void parecidas(std::size_t k, std::size_t i, const std::vector<const Vocabulo*>& candidatas,
                 bool soletra);
  void palavrasdalinha(std::size_t k, std::size_t limite);
  void condicao(std::size_t k, std::size_t limite);
  void comando(std::size_t k, const Vocabulo& regra);
  void mostrado(std::size_t k, std::string_view quem);
  void letrao(std::size_t k);
  void apagar(std::size_t k);
  void texto(std::size_t k);
  void linhamostrada(std::string_view linha,
                     const std::function<void(Lugar, std::string_view, std::string)>& avisar);
  void abrirbloco(std::size_t k);
  void fecharbloco(std::size_t k);
  void opcoes(std::size_t k);
  void opcao(std::size_t k);
  void fimdaopcao(std::size_t k);
  void fimdasopcoes(std::size_t k);
  void usarnome();
  // DOS can arrive at a label from anywhere: the tests of a choice read
  // before it no longer stand between it and the choice.
  void rotulo(std::string nome, Lugar l) {
    rotulos_.push_back({std::move(nome), l.linha, l.coluna, l.tamanho});
    puloporescolha_.reset();
  }
  void testedeescolha(std::size_t k);
  void semcodigo(std::size_t k, const Vocabulo* regra, bool bloco);
  void dosboxforadoc(std::size_t k, std::size_t limite);
  void rotulosconfundidos();

  const ConsultaDasRegras& v_;
  Leitor* leitor_;
  bool em850_;
  std::vector<Diagnostico> d_;

  // The line being read.
  std::vector<Palavra> p_;
  std::size_t c_ = 0;  // index of the comment word, or the number of words
  std::size_t b_ = 0;  // index of the block opening, or the number of words
  bool textoexiste_ = false;
  std::unordered_map<std::string, bool> existe_;  // TEXTO's names looked up

  std::vector<Rotulo> rotulos_;
  std::vector<Pulo> pulos_;
  std::vector<Bloco> blocos_;
  std::unordered_map<std::string, std::size_t> indicedebloco_;  // upper-case name
  std::vector<MenuDeOpcoes> menus_;
  bool menuaberto_ = false;
  std::string nomedasopcoes_;           // as the translator keeps it
  Lugar lugardonome_;                   // of the OPÇÕES name in nomedasopcoes_
  std::optional<Lugar> nomesemcodigo_;  // a character of it 850 lacks, until used
  unsigned char bytesemcodigo_ = 0;
  std::optional<OpcaoAberta> opcaoaberta_;
  std::optional<long long> ultimaopcao_;  // of the open menu
  // The smallest number of the "$SE $ESCOLHA n" tests that jumped away since
  // the last choice or label, and where it was.
  struct PuloPorEscolha {
    long long numero;
    std::size_t linha;
  };
  std::optional<PuloPorEscolha> puloporescolha_;
  std::set<std::string> opcoesdomenu_;
};

void Analise::programa(std::size_t k, std::string_view linha) {
  dividir(linha, p_);
  const std::size_t n = p_.size();
  if (n == 0) return;
  c_ = n;
  b_ = n;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view w = p_[i].texto;
    if (w.front() == '|' && w == kComentario) {
      c_ = i;
      break;
    }
    if (b_ == n && w.front() == '$' && w == kBloco) b_ = i;
  }
  textoexiste_ = false;
  if (c_ == 0) return;  // a comment line: blanks in the batch file

  tabs(k, linha);
  // Before the block's own label, which DOS reaches only through this test.
  if (p_[0].texto == kSe) testedeescolha(k);
  const Vocabulo* regra = nullptr;
  if (b_ < n) {
    if (!faltapalavra(k, *v_.chave(kBloco), b_)) abrirbloco(k);
  } else {
    regra = v_.comando(p_[0].texto);
    if (regra == nullptr) primeirapalavra(k);
  }
  // Words after a block name are copied as they stand, untranslated.
  const std::size_t limite = std::min(c_, b_);
  palavrasdalinha(k, limite);
  if (b_ == n) dosboxforadoc(k, limite);
  if (p_[0].texto == kSe) condicao(k, limite);
  if (regra != nullptr && !faltapalavra(k, *regra, 0)) comando(k, *regra);
  if (em850_) semcodigo(k, regra, b_ < n);
}

void Analise::tabs(std::size_t k, std::string_view linha) {
  if (linha.find('\t') == std::string_view::npos) return;
  for (std::size_t i = 0; i < c_; ++i) {
    const std::size_t tab = p_[i].texto.find('\t');
    if (tab == std::string_view::npos) continue;
    const Lugar l{k, p_[i].coluna + tab, 1};
    if (i > 0) {
      aviso(l, "tab",
            "O Tab não separa palavras: as palavras dos dois lados dele formam uma só. Use "
            "espaço"_cp +
                secao("3"));
      return;
    }
    const std::string_view antes = p_[0].texto.substr(0, tab);
    if (v_.comando(antes) != nullptr || v_.chave(antes) != nullptr) {
      aviso(l, "tab",
            juntar({"O Tab não separa palavras: "_cp, antes,
                    " e o que vem depois do Tab formam uma palavra só, e "_cp, antes,
                    " não vale como comando. Use espaço"_cp}) +
                secao("3"));
    } else {
      aviso(l, "tab",
            "O Tab não separa palavras: a primeira palavra desta linha tem um Tab e não é um "
            "comando. Use espaço"_cp +
                secao("3"));
    }
    return;
  }
}

// A line short of the words the rule of word i needs: the build fails there
// on the first of them it reads; the diagnostic names them all.
bool Analise::faltapalavra(std::size_t k, const Vocabulo& regra, std::size_t i) {
  const std::size_t q = regra.quantasprecisa();
  const std::size_t n = p_.size();
  if (n > i + q) return false;
  std::vector<std::string> nomes;
  std::vector<std::string> faltam;
  for (std::size_t j = 1; j <= q; ++j) {
    nomes.push_back(comde(regra.nome(j)));
    if (i + j >= n) faltam.push_back(juntar({numero(i + j), " (", regra.nome(j), ")"}));
  }
  std::string mensagem = juntar({regra.chave, " precisa ", lista(nomes, "e"), ": "});
  if (faltam.size() == 1) {
    mensagem += "falta a palavra " + faltam.front();
  } else {
    mensagem += "faltam as palavras " + lista(faltam, "e");
  }
  diagnosticar(lugar(k, i), Gravidade::Erro, "falta-palavra", std::move(mensagem));
  return true;
}

// The words DOS runs as a command: the first when it is no word of the
// language, the one after ENTRAR, ENTRARESP or COMANDO_DE_LOTE:, and the
// one after $ENTÃO.
void Analise::dosboxforadoc(std::size_t k, std::size_t limite) {
  const std::string_view primeira = p_[0].texto;
  for (std::size_t i = 0; i < limite; ++i) {
    const std::string_view antes = i == 0 ? std::string_view{} : p_[i - 1].texto;
    const bool comando =
        i == 0 ? v_.comando(primeira) == nullptr && v_.chave(primeira) == nullptr
               : (i == 1 && (antes == kEntrar || antes == kEntraresp || antes == kComandoDeLote)) ||
                     (primeira == kSe && antes == kEntao);
    if (!comando || !foradoc(p_[i].texto)) continue;
    aviso(lugar(k, i), "dosbox-fora-do-c",
          juntar({p_[i].texto,
                  " é um programa do DOSBox que alcança os arquivos do computador fora da "
                  "unidade C: o que o programa fizer com eles (apagar, gravar) acontece com "
                  "arquivos de verdade, de quem usa o computador"_cp}) +
              secao("15"));
  }
}

void Analise::primeirapalavra(std::size_t k) {
  const std::string_view w = p_[0].texto;
  if (w.find('\t') != std::string_view::npos || v_.chave(w) != nullptr) return;
  if (w.front() == ':') {
    rotulo(std::string(w.substr(1)), {k, p_[0].coluna + 1, w.size() - 1});
    return;
  }
  const std::vector<const Vocabulo*> mesmas = v_.semacento(w);
  if (!mesmas.empty()) {
    parecidas(k, 0, mesmas, false);
    return;
  }
  if (comandododos(w) || foradoc(w)) return;
  const std::vector<const Vocabulo*> quase = v_.porumaletra(w, false);
  if (!quase.empty() && quase.size() <= 3) {
    parecidas(k, 0, quase, true);
    return;
  }
  if (caminhoounome(w)) return;
  aviso(lugar(k, 0), "comando-desconhecido",
        juntar({w,
                " não é um comando do Código Lumivara: a linha vai para o arquivo de lote como "
                "está, e o DOS vai tentar executar "_cp,
                w, " como um comando dele"}) +
            secao("3"));
}

void Analise::parecidas(std::size_t k, std::size_t i,
                        const std::vector<const Vocabulo*>& candidatas, bool soletra) {
  std::vector<std::string> nomes;
  bool comando = false;
  for (const Vocabulo* v : candidatas) {
    nomes.emplace_back(v->chave);
    // The same word but for its accents: say which, in words.
    if (!soletra) {
      const std::string quais = acentos(v->chave);
      if (!quais.empty()) nomes.back() += juntar({" (", quais, ")"});
    }
    comando = comando || v_.ecomando(v);
  }
  std::string mensagem = juntar({"Você quis dizer "_cp, lista(nomes, "ou"), "? "_cp});
  if (soletra) {
    mensagem +=
        juntar({p_[i].texto, comando ? " não é um comando"_cp : " não é uma palavra-chave"_cp,
                ", e vai para o DOS como está"_cp});
  } else {
    mensagem += comando ? "Os comandos são escritos em maiúsculas e com acento"_cp
                        : "As palavras-chave são escritas em maiúsculas e com acento"_cp;
  }
  aviso(lugar(k, i), comando ? "parece-comando" : "parece-palavra-chave",
        std::move(mensagem) + secao("3"));
}

// Keywords written another way, and where VÁPARA jumps to: as the command
// of the line or the action of a $SE (elsewhere its GOTO is only text).
void Analise::palavrasdalinha(std::size_t k, std::size_t limite) {
  const bool pula = p_[0].texto == kVapara || p_[0].texto == kSe;
  for (std::size_t i = 0; i < limite; ++i) {
    const std::string_view w = p_[i].texto;
    if (w == kVapara && pula) {
      if (i + 1 >= p_.size() || i + 1 >= c_) {
        aviso(lugar(k, i), "vapara-sem-rotulo",
              "VÁPARA precisa do nome do lugar para onde pular"_cp + secao("6"));
      } else if (p_[i + 1].texto == kFim) {
        aviso(lugar(k, i + 1), "vapara-fim",
              "VÁPARA $FIM vira GOTO GOTO fimlumivara, e o DOS procura um rótulo chamado GOTO: "
              "escreva $FIM sozinho, sem VÁPARA"_cp +
                  secao("6"));
      } else if (v_.chave(p_[i + 1].texto) == nullptr &&
                 p_[i + 1].texto.find('%') == std::string_view::npos) {
        pulos_.push_back({std::string(p_[i + 1].texto), lugar(k, i + 1)});
      }
      continue;
    }
    if (i == 0) continue;
    // Only words that start like a keyword are compared: the rest is text.
    const char primeira = kDobra[static_cast<unsigned char>(w.front())];
    if (primeira != '$' && primeira != 'V' && primeira != '(') continue;
    if (v_.chave(w) != nullptr || v_.comando(w) != nullptr) continue;
    std::vector<const Vocabulo*> mesmas;
    for (const Vocabulo* v : v_.semacento(w)) {
      if (!v_.ecomando(v)) mesmas.push_back(v);
    }
    if (!mesmas.empty()) {
      parecidas(k, i, mesmas, false);
      continue;
    }
    const std::vector<const Vocabulo*> quase = v_.porumaletra(w, true);
    if (!quase.empty() && quase.size() <= 3) parecidas(k, i, quase, true);
  }
}

// A $SE line: what DOS makes of its action and of its comparison.
void Analise::condicao(std::size_t k, std::size_t limite) {
  for (std::size_t i = 1; i < limite; ++i) {
    if (p_[i].texto == kEntao && i + 1 < limite && v_.comando(p_[i + 1].texto) != nullptr) {
      aviso(lugar(k, i + 1), "comando-depois-de-entao",
            juntar({"Só a primeira palavra da linha é comando: "_cp, p_[i + 1].texto,
                    " depois de $ENTÃO vai para o DOS como está. Para rodar comandos, use um "
                    "bloco: $ENTÃO $BLOCO nome"_cp}) +
                secao("18.5"));
    }
    if (p_[i].texto != kIgual) continue;
    for (std::size_t j : {i - 1, i + 1}) {
      if (j == 0 || j >= limite) continue;
      const Vocabulo* v = v_.chave(p_[j].texto);
      if (v == nullptr || !v->troca || !v->vira.starts_with('%')) continue;
      aviso(lugar(k, j), "parametro-sem-parenteses",
            juntar({"Quando quem roda o programa não escreve "_cp, p_[j].texto,
                    ", a comparação fica sem um dos lados e o DOS dá erro de sintaxe: compare ("_cp,
                    p_[j].texto, ") com um texto entre aspas"}) +
                secao("18.6"));
    }
  }
}

// "$SE $ESCOLHA n" is true for the key n and every later one, as OPÇÃO: is.
// After a test that jumped away on n, a test of a greater number is never
// reached with its key: the earlier test took it.
void Analise::testedeescolha(std::size_t k) {
  if (c_ < 5 || p_[1].texto != kEscolhida || p_[3].texto != kEntao) return;
  const std::string testado(p_[2].texto);
  char* fim = nullptr;
  const long long valor = std::strtoll(testado.c_str(), &fim, 10);
  if (*fim != '\0') return;
  if (puloporescolha_ && valor > puloporescolha_->numero) {
    const std::string antes = std::to_string(puloporescolha_->numero);
    aviso(lugar(k, 2), "escolha-fora-de-ordem",
          juntar({"Este teste de $ESCOLHA "_cp, testado, " nunca é verdadeiro: o da linha "_cp,
                  numero(puloporescolha_->linha), ", $ESCOLHA "_cp, antes,
                  ", vale para a tecla "_cp, antes,
                  " e para todas as maiores, e já pulou. "
                  "Teste da maior para a menor"_cp}) +
              secao("18.1"));
  }
  const std::string_view acao = p_[4].texto;
  if ((acao == kVapara || acao == kFim) && (!puloporescolha_ || valor < puloporescolha_->numero)) {
    puloporescolha_ = PuloPorEscolha{valor, k};
  }
}

void Analise::comando(std::size_t k, const Vocabulo& regra) {
  const std::string_view c = regra.chave;
  if (c == kMostrar || c == kCentralizar || c == kDireita || c == kImprimir1) {
    mostrado(k, c);
  } else if (c == kLetrao) {
    letrao(k);
  } else if (c == kApagar) {
    apagar(k);
  } else if (c == kTexto) {
    texto(k);
  } else if (c == kEscolha) {
    puloporescolha_.reset();
  } else if (c == kOpcoes) {
    puloporescolha_.reset();
    opcoes(k);
  } else if (c == kOpcao) {
    opcao(k);
  } else if (c == kFimDaOpcao) {
    fimdaopcao(k);
  } else if (c == kFimDasOpcoes) {
    fimdasopcoes(k);
  } else if (c == kFecharBloco) {
    fecharbloco(k);
  } else if (c == kComandoDeLote) {
    // The rest of the line is DOS's: only a label made there counts here.
    const std::string_view w = depois(1);
    if (w.starts_with(':')) rotulo(std::string(w.substr(1)), {k, p_[1].coluna + 1, w.size() - 1});
  }
}

// A command whose words become the text of an ECHO.
void Analise::mostrado(std::size_t k, std::string_view quem) {
  std::optional<std::size_t> unica;
  std::size_t visiveis = 0;
  for (std::size_t i = 1; i < c_; ++i) {
    const Vocabulo* chave = v_.chave(p_[i].texto);
    if (chave != nullptr && chave->troca && chave->vira.empty()) continue;
    ++visiveis;
    unica = i;
    if (chave != nullptr) continue;  // a parameter's % is meant
    sinaisem(p_[i].texto, [&](std::size_t pos, std::size_t tam, char sinal) {
      aviso({k, p_[i].coluna + pos, tam}, "sinal-do-dos", sinaldodos(sinal));
    });
  }
  if (visiveis == 0) {
    aviso(lugar(k, 0), "mostrar-vazio", ecoproblema(Eco::Vazio, quem, {}));
  } else if (visiveis == 1 && v_.chave(p_[*unica].texto) == nullptr) {
    const Eco e = eco(p_[*unica].texto);
    if (e != Eco::Texto) {
      aviso(lugar(k, *unica), "mostrar-on-off",
            ecoproblema(e, juntar({quem, " ", p_[*unica].texto}), p_[*unica].texto));
    }
  }
}

void Analise::letrao(std::size_t k) {
  bool desenha = false;
  for (std::size_t i = 1; i < c_; ++i) {
    const std::string_view w = p_[i].texto;
    if (esvaziada(i)) continue;
    if (const Letra* letra = letragrande(w)) {
      desenha = true;
      for (std::string_view linha : letra->linhas) {
        const std::size_t s = linha.find_first_of("%<>|");
        if (s == std::string_view::npos) continue;
        aviso(lugar(k, i), "sinal-do-dos",
              juntar({"A letra grande de "_cp, w, " é desenhada com "_cp, linha.substr(s, 1),
                      ", que o DOS entende de outro jeito: não use ! + < > no LETRÃO"_cp}) +
                  secao("18.3"));
        break;
      }
      continue;
    }
    std::string mensagem;
    if (w.size() > 1) {
      std::string separadas;
      for (char ch : maiusculas(w)) {
        if (!separadas.empty()) separadas += ' ';
        separadas += ch;
      }
      mensagem = juntar({"LETRÃO desenha um símbolo por palavra: "_cp, w,
                         " não é desenhado. Separe os símbolos com espaços: "_cp, separadas});
    } else if (letragrande(maiusculas(w)) != nullptr) {
      mensagem = juntar(
          {"LETRÃO só desenha letras maiúsculas: escreva "_cp, maiusculas(w), " em vez de "_cp, w});
    } else {
      mensagem = juntar({"LETRÃO não tem desenho para "_cp, w, ": ele fica de fora"});
    }
    aviso(lugar(k, i), "letrao-sem-desenho", std::move(mensagem) + secao("5"));
  }
  if (!desenha) {
    aviso(lugar(k, 0), "mostrar-vazio",
          "LETRÃO sem nenhum símbolo que ele desenha vira cinco linhas ECHO sem texto, e o DOS "
          "mostra \"ECHO is on\" em cada uma"_cp +
              secao("18.4"));
  }
}

// APAGAR chooses DEL for a name with a full stop anywhere: a folder reached
// through "." or ".." gets DEL, which deletes the files in it.
void Analise::apagar(std::size_t k) {
  const std::string_view w = depois(1);
  if (w.find('.') == std::string_view::npos || v_.chave(p_[1].texto) != nullptr) return;
  const std::size_t barra = w.find_last_of("\\/:");
  const std::string_view ultima = barra == std::string_view::npos ? w : w.substr(barra + 1);
  if (ultima != "." && ultima != ".." && ultima.find('.') != std::string_view::npos) return;
  aviso(lugar(k, 1), "apagar-com-ponto",
        juntar({"APAGAR "_cp, w,
                " vira DEL, que apaga os arquivos de uma pasta, porque o nome tem um ponto. Para "
                "remover a pasta, use COMANDO_DE_LOTE: RD "_cp,
                w}) +
            secao("18.9"));
}

// The traps in a line that the batch file shows as it stands: a help line or
// a line of TEXTO's file.
void Analise::linhamostrada(
    std::string_view linha,
    const std::function<void(Lugar, std::string_view, std::string)>& avisar) {
  sinaisem(linha, [&](std::size_t pos, std::size_t tam, char sinal) {
    avisar({0, pos + 1, tam}, "sinal-do-dos", sinaldodos(sinal));
  });
  if (linha.empty()) return;  // "ECHO." shows an empty line
  const Eco e = eco(linha);
  if (e == Eco::Vazio) {
    avisar({0, 1, linha.size()}, "mostrar-vazio",
           "Uma linha só de espaços vira ECHO sem texto, e o DOS mostra \"ECHO is on\" em vez de "
           "uma linha vazia. Deixe a linha vazia de verdade"_cp +
               secao("18.4"));
  } else if (e != Eco::Texto) {
    const std::string_view t = aparadas(linha);
    avisar({0, linha.find(t) + 1, t.size()}, "mostrar-on-off",
           ecoproblema(e, juntar({"A linha "_cp, t}), t));
  }
}

void Analise::texto(std::size_t k) {
  const std::string_view nome = depois(1);
  if (nome.empty() || v_.chave(p_[1].texto) != nullptr) return;
  const Lugar l = lugar(k, 1);
  // Asked once a name, as the build asks: a program may name a file
  // thousands of times, and each look may be a search of a folder.
  const auto [achado, novo] = existe_.try_emplace(std::string(nome), false);
  if (novo) achado->second = leitor_ != nullptr && leitor_->existe(nome);
  if (!achado->second) {
    aviso(l, "texto-sem-arquivo",
          juntar({"TEXTO não achou o arquivo "_cp, nome,
                  ": a linha vai para o DOS como está, e o DOS não conhece TEXTO"_cp}) +
              secao("12"));
    return;
  }
  textoexiste_ = true;
  std::size_t numerodalinha = 0;
  try {
    leitor_->lerlinhas(nome, [&](std::string_view linha) {
      ++numerodalinha;
      const std::string onde =
          juntar({"Linha "_cp, numero(numerodalinha), " do arquivo ", nome, ": "});
      linhamostrada(linha, [&](Lugar, std::string_view codigo, std::string mensagem) {
        aviso(l, codigo, onde + mensagem);
      });
      if (!em850_) return;
      for (std::size_t i = 0; i < linha.size(); ++i) {
        if (temcodigo850(static_cast<unsigned char>(linha[i]))) continue;
        diagnosticar(l, Gravidade::Erro, "sem-codigo-850",
                     juntar({onde, "coluna ", numero(i + 1), ": "}) +
                         ErroSemCodigo::mensagem(static_cast<unsigned char>(linha[i])));
      }
    });
  } catch (const Erro& erro) {
    diagnosticar(l, Gravidade::Erro, "texto-ilegivel",
                 juntar({"TEXTO não conseguiu ler o arquivo "_cp, nome, ": ", erro.what()}));
  }
}

void Analise::abrirbloco(std::size_t k) {
  const Palavra& palavra = p_[b_ + 1];
  const std::string nome(palavra.texto);
  const Lugar l = lugar(k, b_ + 1);
  rotulo(nome, l);
  if (b_ + 2 < p_.size()) {
    const Palavra& resto = p_[b_ + 2];
    aviso({k, resto.coluna, p_.back().coluna + p_.back().texto.size() - resto.coluna},
          "palavras-depois-do-bloco",
          "Depois do nome do bloco o resto da linha vai para o DOS como está, sem tradução, "
          "mesmo um comentário: não escreva nada depois do nome"_cp +
              secao("7"));
  }
  // A name used again opens a block of its own, which its /BLOCO closes.
  const auto [it, novo] = indicedebloco_.try_emplace(maiusculas(nome), blocos_.size());
  if (!novo) {
    aviso(l, "bloco-repetido",
          juntar({"Já há um bloco "_cp, nome, " na linha ",
                  numero(blocos_[it->second].abertura.linha),
                  ": o DOS pula sempre para o rótulo do primeiro. Dê outro nome a este bloco"_cp}) +
              secao("7"));
    it->second = blocos_.size();
  }
  blocos_.push_back({nome, l, 0});
}

void Analise::fecharbloco(std::size_t k) {
  const std::string_view nome = depois(1);
  const Lugar l = lugar(k, 1);
  rotulo("BL" + std::string(nome), l);
  const auto it = indicedebloco_.find(maiusculas(nome));
  if (it == indicedebloco_.end()) {
    aviso(l, "bloco-sem-abertura",
          juntar({"/BLOCO "_cp, nome, " fecha um bloco que não foi aberto antes com $BLOCO "_cp,
                  nome}) +
              secao("7"));
    return;
  }
  Bloco& bloco = blocos_[it->second];
  if (bloco.fechadona != 0) {
    aviso(l, "bloco-fechado-duas-vezes",
          juntar({"O bloco "_cp, nome, " já foi fechado na linha "_cp, numero(bloco.fechadona)}) +
              secao("7"));
    return;
  }
  bloco.fechadona = k;
}

void Analise::opcoes(std::size_t k) {
  if (opcaoaberta_) {
    aviso(opcaoaberta_->lugar, "opcao-sem-fim",
          juntar({"A opção "_cp, opcaoaberta_->numero, " não termina com FIMDAOPÇÃO "_cp,
                  opcaoaberta_->numero}) +
              secao("9"));
    opcaoaberta_.reset();
  }
  if (menuaberto_) {
    const MenuDeOpcoes& m = menus_.back();
    aviso(m.lugar, "menu-sem-fim",
          juntar({"O menu "_cp, m.nome,
                  " não termina com FIMDASOPÇÕES antes do próximo OPÇÕES: o pulo do fim de "
                  "cada opção não acha o rótulo "_cp,
                  m.nome}) +
              secao("9"));
  }
  nomedasopcoes_ = depois(2);
  lugardonome_ = lugar(k, 2);
  nomesemcodigo_.reset();
  const std::size_t semcodigo = em850_ ? semcodigo850(nomedasopcoes_) : std::string_view::npos;
  if (semcodigo != std::string_view::npos) {
    nomesemcodigo_ = Lugar{k, lugardonome_.coluna + semcodigo, 1};
    bytesemcodigo_ = static_cast<unsigned char>(nomedasopcoes_[semcodigo]);
  }
  for (const MenuDeOpcoes& m : menus_) {
    if (maiusculas(m.nome) != maiusculas(nomedasopcoes_)) continue;
    aviso(lugardonome_, "menu-repetido",
          juntar({"Já há um menu "_cp, nomedasopcoes_, " na linha ", numero(m.lugar.linha),
                  ": os rótulos se repetem, e o DOS pula sempre para os do primeiro. Dê outro "
                  "nome a este menu"_cp}) +
              secao("9"));
    break;
  }
  menus_.push_back({nomedasopcoes_, lugardonome_, 0});
  menuaberto_ = true;
  ultimaopcao_.reset();
  opcoesdomenu_.clear();
}

// The labels of a menu's lines come from the name of its OPÇÕES line: a
// confusion of labels is fixed there. Before any OPÇÕES, at the line itself.
// A menu's name without a code in 850 fails the build on the first line
// that writes it into a label; said once, at the name.
void Analise::usarnome() {
  if (!nomesemcodigo_) return;
  diagnosticar(*nomesemcodigo_, Gravidade::Erro, "sem-codigo-850",
               ErroSemCodigo::mensagem(bytesemcodigo_));
  nomesemcodigo_.reset();
}

void Analise::opcao(std::size_t k) {
  usarnome();
  const std::string numerodaopcao(depois(1));
  const Lugar l = lugar(k, 1);
  const Lugar origem = menus_.empty() ? l : lugardonome_;
  rotulo("A" + nomedasopcoes_ + numerodaopcao, origem);
  if (!menuaberto_) {
    aviso(lugar(k, 0), "opcao-fora-do-menu",
          "OPÇÃO: fora de um menu: comece o menu com OPÇÕES teclas nome"_cp + secao("9"));
  }
  if (opcaoaberta_) {
    aviso(opcaoaberta_->lugar, "opcao-sem-fim",
          juntar({"A opção "_cp, opcaoaberta_->numero, " não termina com FIMDAOPÇÃO "_cp,
                  opcaoaberta_->numero, " antes da próxima OPÇÃO:"_cp}) +
              secao("9"));
  }
  opcaoaberta_ = OpcaoAberta{numerodaopcao, l};
  if (!opcoesdomenu_.insert(numerodaopcao).second) {
    aviso(l, "opcao-repetida",
          juntar({"A opção "_cp, numerodaopcao, " já apareceu neste menu"_cp}) + secao("9"));
    return;
  }
  char* fim = nullptr;
  const long long valor = std::strtoll(numerodaopcao.c_str(), &fim, 10);
  if (numerodaopcao.empty() || *fim != '\0') return;
  if (ultimaopcao_ && valor > *ultimaopcao_) {
    const std::string antes = std::to_string(*ultimaopcao_);
    aviso(
        l, "opcoes-fora-de-ordem",
        juntar({"A opção "_cp, numerodaopcao, " vem depois da opção "_cp, antes, ", mas OPÇÃO: "_cp,
                antes, " vale para a tecla "_cp, antes, " e para todas as maiores: a opção "_cp,
                numerodaopcao, " nunca roda. Escreva as opções da maior para a menor"_cp}) +
            secao("18.1"));
  }
  ultimaopcao_ = valor;
}

void Analise::fimdaopcao(std::size_t k) {
  usarnome();
  const std::string numerodaopcao(depois(1));
  const Lugar l = lugar(k, 1);
  rotulo("B" + nomedasopcoes_ + numerodaopcao, menus_.empty() ? l : lugardonome_);
  if (!opcaoaberta_) {
    aviso(lugar(k, 0), "fim-de-opcao-sem-opcao",
          juntar({"FIMDAOPÇÃO "_cp, numerodaopcao,
                  " termina uma opção que não começou com OPÇÃO: "_cp, numerodaopcao}) +
              secao("9"));
    return;
  }
  if (opcaoaberta_->numero != numerodaopcao) {
    aviso(l, "opcao-trocada",
          juntar({"FIMDAOPÇÃO "_cp, numerodaopcao, " termina a opção "_cp, opcaoaberta_->numero,
                  ": os números de OPÇÃO: e FIMDAOPÇÃO devem ser iguais"_cp}) +
              secao("9"));
  }
  opcaoaberta_.reset();
}

void Analise::fimdasopcoes(std::size_t k) {
  usarnome();
  rotulo(nomedasopcoes_, menus_.empty() ? lugar(k, 0) : lugardonome_);
  if (opcaoaberta_) {
    aviso(opcaoaberta_->lugar, "opcao-sem-fim",
          juntar({"A opção "_cp, opcaoaberta_->numero, " não termina com FIMDAOPÇÃO "_cp,
                  opcaoaberta_->numero, " antes de FIMDASOPÇÕES"_cp}) +
              secao("9"));
    opcaoaberta_.reset();
  }
  if (!menuaberto_) {
    aviso(
        lugar(k, 0), "menu-sem-abertura",
        menus_.empty()
            ? "FIMDASOPÇÕES termina um menu que não começou: comece o menu com OPÇÕES teclas nome"_cp +
                  secao("9")
            : juntar({"O menu "_cp, menus_.back().nome, " já terminou na linha "_cp,
                      numero(menus_.back().fechadona)}) +
                  secao("9"));
    return;
  }
  menuaberto_ = false;
  menus_.back().fechadona = k;
}

// The characters the batch file would carry that code page 850 lacks. What
// the translation drops needs none: a comment, the symbols LETRÃO does not
// draw, the name of a file TEXTO lists. A block's line carries every word;
// a menu's name goes into the labels of the lines that use it.
void Analise::semcodigo(std::size_t k, const Vocabulo* regra, bool bloco) {
  const std::size_t fim = bloco ? p_.size() : c_;
  for (std::size_t i = 0; i < fim; ++i) {
    if (regra != nullptr && i > 0 && regra->chave == kLetrao) break;
    if (regra != nullptr && i == 1 && textoexiste_) continue;
    if (regra != nullptr && i == 2 && regra->chave == kOpcoes) continue;  // see usarnome
    const std::string_view w = p_[i].texto;
    for (std::size_t j = 0; j < w.size(); ++j) {
      const auto byte = static_cast<unsigned char>(w[j]);
      if (temcodigo850(byte)) continue;
      diagnosticar({k, p_[i].coluna + j, 1}, Gravidade::Erro, "sem-codigo-850",
                   ErroSemCodigo::mensagem(byte));
    }
  }
}

void Analise::ajuda(std::size_t k, std::string_view linha) {
  linhamostrada(linha, [&](Lugar l, std::string_view codigo, std::string mensagem) {
    diagnosticar({k, l.coluna, l.tamanho}, Gravidade::Aviso, codigo, std::move(mensagem), true);
  });
  if (!em850_) return;
  for (std::size_t i = 0; i < linha.size(); ++i) {
    const auto byte = static_cast<unsigned char>(linha[i]);
    if (temcodigo850(byte)) continue;
    diagnosticar({k, i + 1, 1}, Gravidade::Erro, "sem-codigo-850", ErroSemCodigo::mensagem(byte),
                 true);
  }
}

// DOS reads eight letters of a label: two labels alike in those are one for
// it, and a jump to either lands on the first. Said once where a name that
// makes one of them is written.
void Analise::rotulosconfundidos() {
  std::unordered_map<std::string, std::size_t> primeiro;  // eight letters -> label
  std::set<std::pair<std::size_t, std::size_t>> ditos;
  for (std::size_t r = 0; r < rotulos_.size(); ++r) {
    const Rotulo& rotulo = rotulos_[r];
    const auto [it, novo] = primeiro.emplace(oitoletras(rotulo.nome), r);
    if (novo) continue;
    const Rotulo& outro = rotulos_[it->second];
    if (maiusculas(outro.nome) == maiusculas(rotulo.nome)) continue;
    const Rotulo& onde = rotulo.linha != 0 ? rotulo : outro;
    if (onde.linha == 0 || !ditos.insert({onde.linha, onde.coluna}).second) continue;
    aviso({onde.linha, onde.coluna, onde.tamanho}, "rotulo-confundido",
          juntar({"O DOS só lê as 8 primeiras letras de um rótulo: "_cp, rotulo.nome, " e ",
                  outro.nome, " são para ele o mesmo "_cp, oitoletras(rotulo.nome),
                  ", e um pulo para um vai parar no outro. Use nomes de até 6 letras"_cp}) +
              secao("18.2"));
  }
}

std::vector<Diagnostico> Analise::fim() {
  if (opcaoaberta_) {
    aviso(opcaoaberta_->lugar, "opcao-sem-fim",
          juntar({"A opção "_cp, opcaoaberta_->numero, " não termina com FIMDAOPÇÃO "_cp,
                  opcaoaberta_->numero}) +
              secao("9"));
  }
  if (menuaberto_) {
    const MenuDeOpcoes& m = menus_.back();
    aviso(
        m.lugar, "menu-sem-fim",
        juntar({"O menu "_cp, m.nome,
                " não termina com FIMDASOPÇÕES: o pulo do fim de cada opção não acha o rótulo "_cp,
                m.nome}) +
            secao("9"));
  }
  for (const Bloco& bloco : blocos_) {
    if (bloco.fechadona != 0) continue;
    aviso(bloco.abertura, "bloco-sem-fim",
          juntar({"O bloco "_cp, bloco.nome, " não tem /BLOCO "_cp, bloco.nome,
                  ": quando a condição não vale, o DOS não acha o rótulo BL"_cp, bloco.nome,
                  " e para com um erro"}) +
              secao("7"));
  }
  rotulosconfundidos();
  std::unordered_set<std::string> existentes;
  for (const Rotulo& r : rotulos_) existentes.insert(oitoletras(r.nome));
  for (const Pulo& pulo : pulos_) {
    if (existentes.contains(oitoletras(pulo.rotulo))) continue;
    aviso(pulo.lugar, "rotulo-inexistente",
          juntar({"Nenhum bloco, menu ou rótulo deste programa se chama "_cp, pulo.rotulo,
                  ", e o DOS para com um erro ao pular para ele. Crie o rótulo com "
                  "COMANDO_DE_LOTE: :"_cp,
                  pulo.rotulo}) +
              secao("6"));
  }
  std::stable_sort(d_.begin(), d_.end(), [](const Diagnostico& a, const Diagnostico& b) {
    return std::tie(a.naajuda, a.linha, a.coluna) < std::tie(b.naajuda, b.linha, b.coluna);
  });
  return std::move(d_);
}

}  // namespace

std::vector<Diagnostico> diagnosticar(const Linhas& programa, const Linhas& ajuda, Leitor* leitor,
                                      PaginaDoLote pagina, Observador* observador) {
  if (observador) observador->inicio();
  Analise analise(leitor, pagina, !ajuda.empty());
  std::size_t k = 0;
  programa.percorrer([&](std::string_view linha) { analise.programa(++k, linha); });
  k = 0;
  ajuda.percorrer([&](std::string_view linha) { analise.ajuda(++k, linha); });
  std::vector<Diagnostico> lista = analise.fim();
  if (observador) observador->fim();
  return lista;
}

}  // namespace lumivara
