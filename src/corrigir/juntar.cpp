/*
 * Parses the JSON reports of separately graded parts and rebuilds one grading from them.
 * LeituraDoJson turns each text into a Valor tree, and juntar walks that tree with key lookups
 * that give a null value for what is absent. The first report supplies the cases, later ones must
 * carry the same titles in the same order, and the students are appended report by report. Text
 * goes from UTF-8 to Windows-1252 and screen lines go back to DOS bytes, undoing what
 * relatoriojson did. Similar programs are searched for once all students are in, because the pairs
 * may cross the parts.
 */
#include "corrigir/juntar.h"

#include <array>
#include <map>
#include <memory>

#include "corrigir/relatorio.h"
#include "util/cp1252.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

struct Membro;

// JSON as the reports write it: objects, arrays, strings, numbers, true,
// false and null. An object's members are their own type, as a std::pair
// of the incomplete Valor is not allowed (clang refuses it).
struct Valor {
  // tipo says which of the fields below holds the value; the others keep their defaults, which is
  // what a caller reads when the type is not the expected one.
  enum class Tipo { Nulo, Logico, Numero, Texto, Lista, Objeto } tipo = Tipo::Nulo;
  bool logico = false;
  double numero = 0;
  std::string texto;
  std::vector<Valor> lista;
  std::vector<Membro> objeto;

  const Valor& operator[](std::string_view chave) const;
};

struct Membro {
  std::string chave;
  Valor valor;
};

// Looks the key up from the front, so the first of duplicate keys wins. An absent key, or a value
// that is not an object, gives the shared null, whose text and lists are empty and whose number is
// 0; callers can therefore read optional fields without a check.
const Valor& Valor::operator[](std::string_view chave) const {
  static const Valor nulo;
  for (const auto& [k, v] : objeto) {
    if (k == chave) return v;
  }
  return nulo;
}

// Recursive descent over the text with a single cursor, i_. The reading methods leave i_ just past
// what they took, and syntax errors throw through falha. t_ is only a view, so the text must
// outlive the reader.
class LeituraDoJson {
 public:
  LeituraDoJson(std::string_view texto, const std::string& nome) : t_(texto), nome_(nome) {}
  Valor documento() {
    Valor v = valor(0);
    brancos();
    if (i_ != t_.size()) falha("texto depois do fim");
    return v;
  }

 private:
  [[noreturn]] void falha(const std::string& o) const {
    throw ErroAoJuntar(nome_ + ": não é um relatório JSON do lumivara-corrigir ("_cp + o +
                       ", byte " + std::to_string(i_ + 1) + ")");
  }
  void brancos() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t'))
      ++i_;
  }
  bool ler(std::string_view palavra) {
    if (t_.substr(i_, palavra.size()) != palavra) return false;
    i_ += palavra.size();
    return true;
  }
  std::string texto() {
    std::string s;
    ++i_;
    while (i_ < t_.size() && t_[i_] != '"') {
      char c = t_[i_++];
      if (c != '\\') {
        s += c;
        continue;
      }
      if (i_ >= t_.size()) break;
      c = t_[i_++];
      switch (c) {
        case 'n': s += '\n'; break;
        case 't': s += '\t'; break;
        case 'r': s += '\r'; break;
        case 'u': {
          if (i_ + 4 > t_.size()) falha("escape incompleto");
          const unsigned long u = std::stoul(std::string(t_.substr(i_, 4)), nullptr, 16);
          i_ += 4;
          poremutf8(s, static_cast<char32_t>(u));
          break;
        }
        default: s += c;
      }
    }
    if (i_ >= t_.size()) falha("texto sem fim");
    ++i_;
    return s;
  }
  Valor valor(int fundo) {
    // Bounds the recursion, so deeply nested input ends in an error instead of exhausting the
    // stack.
    if (fundo > 64) falha("fundo demais");
    brancos();
    Valor v;
    if (i_ >= t_.size()) falha("fim antes do tempo");
    const char c = t_[i_];
    if (c == '{' || c == '[') {
      const bool objeto = c == '{';
      v.tipo = objeto ? Valor::Tipo::Objeto : Valor::Tipo::Lista;
      ++i_;
      brancos();
      // An empty container must end here: the loop below demands an element first, which is also
      // why a comma right before the closing bracket is an error.
      if (i_ < t_.size() && t_[i_] == (objeto ? '}' : ']')) {
        ++i_;
        return v;
      }
      for (;;) {
        brancos();
        if (objeto) {
          if (i_ >= t_.size() || t_[i_] != '"') falha("falta uma chave");
          std::string chave = texto();
          brancos();
          if (!ler(":")) falha("falta \":\"");
          v.objeto.push_back({std::move(chave), valor(fundo + 1)});
        } else {
          v.lista.push_back(valor(fundo + 1));
        }
        brancos();
        if (ler(",")) continue;
        if (ler(objeto ? "}" : "]")) return v;
        falha("falta \",\"");
      }
    }
    if (c == '"') {
      v.tipo = Valor::Tipo::Texto;
      v.texto = texto();
    } else if (ler("true") || ler("false")) {
      v.tipo = Valor::Tipo::Logico;
      // ler has moved i_ past the word, so the two bytes before it decide: "ue" ends true, "se"
      // ends false.
      v.logico = t_[i_ - 1] == 'e' && t_[i_ - 2] == 'u';
    } else if (ler("null")) {
    } else {
      std::size_t fim = 0;
      try {
        // fim receives how many characters the number took: for "12.5," it is 4, and i_ then stops
        // at the comma.
        v.numero = std::stod(std::string(t_.substr(i_, 32)), &fim);
      } catch (const std::exception&) {
        falha("valor desconhecido");
      }
      v.tipo = Valor::Tipo::Numero;
      i_ += fim;
    }
    return v;
  }

  std::string_view t_;
  std::string nome_;
  std::size_t i_ = 0;
};

std::string cp(const Valor& v) { return utf8paracp1252(v.texto); }

Caso casodojson(const Valor& c) {
  Caso caso;
  caso.titulo = cp(c["titulo"]);
  caso.pontos = c["pontos"].numero;
  caso.prazo = c["tempo"].numero;
  caso.argumentos = cp(c["argumentos"]);
  for (const Valor& t : c["teclas"].lista) caso.teclas.push_back({0, cp(t)});
  for (const Valor& m : c["mostra"].lista) {
    Exigencia e;
    for (const Valor& a : m.lista) {
      Esperado x;
      const std::string forma = a["forma"].texto;
      x.forma = forma == "exata"       ? Forma::Exata
                : forma == "expressao" ? Forma::Expressao
                                       : Forma::Solta;
      x.semcaixa = a["semcaixa"].logico;
      x.linha = static_cast<std::size_t>(a["linha"].numero);
      for (const Valor& l : a["linhas"].lista) x.linhas.push_back(cp(l));
      e.alternativas.push_back(std::move(x));
    }
    caso.mostra.push_back(std::move(e));
  }
  return caso;
}

// Inverts descricaodofim by comparing whole texts, so after a rewording there, reports already
// written would read as NaoRodou, the result for an unknown text.
Fim fimdotexto(const std::string& texto) {
  for (Fim f : {Fim::Terminou, Fim::EsperouTecla, Fim::PassouDoPrazo, Fim::NaoRodou}) {
    if (descricaodofim(f) == texto) return f;
  }
  return Fim::NaoRodou;
}

}  // namespace

std::string utf8paratela(std::string_view utf8, bool em850) {
  static const auto inverter = [](bool em) {
    std::map<std::string, char> m;
    // Goes from 255 down so that, where several bytes show the same character, the lowest is
    // assigned last and stays.
    for (int b = 255; b >= 0; --b)
      m[telaparautf8(std::string(1, static_cast<char>(b)), em)] = static_cast<char>(b);
    // Pins the space to its own byte, whatever lower byte may also be shown as a blank.
    m[" "] = ' ';
    return m;
  };
  static const std::map<std::string, char> em437 = inverter(false);
  static const std::map<std::string, char> nos850 = inverter(true);
  const std::map<std::string, char>& inverso = em850 ? nos850 : em437;
  std::string s;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length of the sequence: 0xC3, the first byte of é, is below 0xE0 and
    // so takes 2 bytes.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const auto achou = inverso.find(std::string(utf8.substr(i, n)));
    s += achou != inverso.end() ? achou->second : '?';
    i += n;
  }
  return s;
}

Juntado juntar(const std::vector<std::string>& relatorios, const std::vector<std::string>& nomes,
               bool semelhanca, double semelhancaminima) {
  Juntado j;
  std::vector<std::string> titulos;
  for (std::size_t r = 0; r < relatorios.size(); ++r) {
    const Valor doc = LeituraDoJson(relatorios[r], nomes[r]).documento();
    if (doc.tipo != Valor::Tipo::Objeto || doc["alunos"].tipo != Valor::Tipo::Lista) {
      throw ErroAoJuntar(nomes[r] + ": não é um relatório JSON do lumivara-corrigir"_cp);
    }
    std::vector<std::string> estes;
    for (const Valor& c : doc["casos"].lista) estes.push_back(c["titulo"].texto);
    if (r == 0) {
      titulos = estes;
      for (const Valor& c : doc["casos"].lista) j.casos.casos.push_back(casodojson(c));
    } else if (estes != titulos) {
      throw ErroAoJuntar(nomes[r] + ": os casos não são os de "_cp + nomes[0] +
                         " (as partes têm de ser corrigidas com o mesmo arquivo de casos)"_cp);
    }
    for (const Valor& a : doc["alunos"].lista) {
      ResultadoDoAluno aluno;
      aluno.entrega.nome = a["nome"].texto;
      aluno.entrega.programa = a["nome"].texto;
      // Covers students of earlier reports and of this one alike, as each is added to j before the
      // next is read.
      for (const auto& outro : j.correcao.alunos) {
        if (outro.entrega.nome == aluno.entrega.nome) {
          throw ErroAoJuntar(nomes[r] + ": " + utf8paracp1252(aluno.entrega.nome) +
                             " está em mais de uma parte"_cp);
        }
      }
      aluno.lote = a["lote"].texto;
      aluno.erro = cp(a["erro"]);
      aluno.programa = cp(a["programa"]);
      for (const Valor& d : a["diagnosticos"].lista) {
        Diagnostico g;
        g.linha = static_cast<std::size_t>(d["linha"].numero);
        g.coluna = static_cast<std::size_t>(d["coluna"].numero);
        g.tamanho = static_cast<std::size_t>(d["tamanho"].numero);
        g.gravidade = d["gravidade"].texto == "erro" ? Gravidade::Erro : Gravidade::Aviso;
        g.naajuda = d["ajuda"].logico;
        // The code's text is stored in the deque first and g.codigo views it there. A deque's
        // push_back leaves its elements in place, whereas a growing vector would move them and
        // leave the views dangling.
        j.codigos.push_back(d["codigo"].texto);
        g.codigo = j.codigos.back();
        g.mensagem = cp(d["mensagem"]);
        aluno.diagnosticos.push_back(std::move(g));
      }
      for (const Valor& c : a["casos"].lista) {
        ResultadoDoCaso rc;
        rc.passou = c["passou"].logico;
        rc.pontos = c["pontos"].numero;
        for (const Valor& f : c["falhas"].lista) rc.falhas.push_back(cp(f));
        // The page must be known before the screen lines, since utf8paratela picks its table by
        // it; a report without the number reads as page 437.
        rc.tela.em850 = c["pagina"].numero == 850;
        for (const Valor& l : c["tela"].lista)
          rc.tela.linhas.push_back(utf8paratela(l.texto, rc.tela.em850));
        for (const Valor& l : c["limpezas"].lista)
          rc.tela.limpezas.push_back(static_cast<std::size_t>(l.numero));
        rc.tela.fim = fimdotexto(c["fim"].texto);
        rc.tela.perdeu = c["perdeu"].logico;
        aluno.casos.push_back(std::move(rc));
      }
      j.correcao.alunos.push_back(std::move(aluno));
    }
  }
  if (semelhanca) j.correcao.semelhancas = semelhantes(j.correcao.alunos, semelhancaminima);
  return j;
}

}  // namespace lumivara
