/*
 * Renders a finished grading in five forms: terminal text, CSV, JSON, an HTML page and VPL grade
 * lines. The report functions read the Correcao and the Casos without changing them and return one
 * UTF-8 string. Messages, titles and programs are stored in Windows-1252 and pass through u8,
 * screen lines are DOS bytes and pass through telaparautf8, and student names are already UTF-8. A
 * student's results match the cases by position and may be fewer than the cases. The JSON form is
 * also input: juntar reads it back, so its keys and value texts are a contract.
 */
#include "corrigir/relatorio.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "corrigir/comparacao.h"
#include "corrigir/teclas.h"
#include "util/arquivo.h"
#include "util/cp1252.h"
#include "util/literal1252.h"

namespace lumivara {
namespace {

std::string u8(std::string_view cp) { return cp1252parautf8(cp); }

// Prints two decimals and trims the tail: 2.50 gives 2.5, while 10.00 loses its zeros back to the
// dot and then the dot, giving 10. The dot is what protects the zeros of the whole part.
std::string numero(double d) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", d);
  std::string s = b;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.ends_with('.')) s.pop_back();
  return s;
}

// Students in the order of their names.
std::vector<std::size_t> ordem(const Correcao& c) {
  // Sorts positions and leaves the students where they are, so the indexes held in semelhancas
  // stay valid. Equal names keep their order in the grading. Names compare byte by byte, so an
  // accented initial comes after z.
  std::vector<std::size_t> o(c.alunos.size());
  std::iota(o.begin(), o.end(), 0);
  std::stable_sort(o.begin(), o.end(), [&](auto a, auto b) {
    return c.alunos[a].entrega.nome < c.alunos[b].entrega.nome;
  });
  return o;
}

std::string json(std::string_view utf8) {
  std::string s = "\"";
  for (char c : utf8) {
    // char may be signed; without the cast, the bytes of accented letters would be negative and be
    // taken for control characters below 0x20.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      s += '\\';
      s += c;
    } else if (c == '\n') {
      s += "\\n";
    } else if (b < 0x20) {
      char e[8];
      std::snprintf(e, sizeof e, "\\u%04x", b);
      s += e;
    } else {
      s += c;
    }
  }
  return s + "\"";
}

// Quotes every value, so commas, semicolons and line breaks inside need no care; a quote inside is
// doubled, a"b becoming "a""b".
std::string csv(std::string_view utf8) {
  std::string s = "\"";
  for (char c : utf8) s += c == '"' ? std::string("\"\"") : std::string(1, c);
  return s + "\"";
}

std::string html(std::string_view utf8) {
  std::string s;
  for (char c : utf8) {
    switch (c) {
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '&': s += "&amp;"; break;
      case '"': s += "&quot;"; break;
      default: s += c;
    }
  }
  return s;
}

// Puts a marker before the line at which the screen was cleared: with clears at 0 and 2, one comes
// before the first line and one before the third.
std::string linhasdatela(const Tela& t) {
  std::string s;
  std::size_t limpeza = 0;
  for (std::size_t i = 0; i < t.linhas.size(); ++i) {
    // A loop, since several clears may share a position. limpezas must be in ascending order,
    // because limpeza moves past an entry only when its line is reached.
    while (limpeza < t.limpezas.size() && t.limpezas[limpeza] == i) {
      s += "\xE2\x80\x94 tela limpa \xE2\x80\x94\n";
      ++limpeza;
    }
    s += telaparautf8(t.linhas[i], t.em850) + "\n";
  }
  return s;
}

// Shows the form of comparison by its delimiters: quotes for Exata, slashes for Expressao, with an
// i after them when semcaixa is set, and nothing for Solta. Each line ends in a newline, which
// relatoriohtml takes off again.
std::string esperadotexto(const Esperado& e) {
  std::string s;
  for (const auto& l : e.linhas) {
    if (e.forma == Forma::Exata)
      s += "\"" + u8(l) + "\"\n";
    else if (e.forma == Forma::Expressao)
      s += "/" + u8(l) + (e.semcaixa ? "/i\n" : "/\n");
    else
      s += u8(l) + "\n";
  }
  return s;
}

// The class names are the ones relatoriohtml writes. The underline on faltou still marks a missing
// line where a printer leaves out the backgrounds.
constexpr std::string_view kEstilo = R"(
body{font-family:sans-serif;margin:1.5em;color:#111}
table{border-collapse:collapse;margin:1em 0}
th,td{border:1px solid #888;padding:.25em .5em;vertical-align:top;text-align:left}
td.ok{background:#d8f0d8}td.falha{background:#f6d6d6}
pre{font-family:monospace;background:#f4f4f4;padding:.4em;margin:0;white-space:pre-wrap}
.lado{display:flex;gap:1em}.lado>div{flex:1}
.achou{background:#d8f0d8}.faltou{background:#f6d6d6;text-decoration:underline wavy #c00}
.aluno{page-break-inside:avoid;border-top:2px solid #444;margin-top:1.5em}
ol.programa{font-family:monospace;white-space:pre;background:#f4f4f4;padding-left:3.5em}
@media print{body{margin:0;font-size:10pt}a{color:inherit;text-decoration:none}}
)";

}  // namespace

// These texts are data as well as display: relatoriojson stores them and fimdotexto finds the Fim
// by comparing them, so they must stay distinct from one another.
std::string descricaodofim(Fim fim) {
  switch (fim) {
    case Fim::Terminou: return "terminou";
    case Fim::EsperouTecla: return u8("esperou uma tecla que o caso não dá"_cp);
    case Fim::PassouDoPrazo: return "passou do tempo limite";
    case Fim::NaoRodou: return u8("não rodou"_cp);
  }
  return {};
}

std::string relatorioterminal(const Correcao& correcao, const Casos& casos) {
  std::string s;
  // Columns by characters, not by the bytes of UTF-8.
  const auto caracteres = [](std::string_view s) {
    // Counts the bytes that do not continue a UTF-8 sequence, so José is 4 although it takes 5
    // bytes.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  std::size_t largura = 5;
  for (const auto& a : correcao.alunos) largura = std::max(largura, caracteres(a.entrega.nome));
  const std::string total = numero(casos.pontos());
  double soma = 0;
  std::size_t todos = 0;
  for (std::size_t i : ordem(correcao)) {
    const ResultadoDoAluno& a = correcao.alunos[i];
    std::string linha = a.entrega.nome + std::string(largura + 2 - caracteres(a.entrega.nome), ' ');
    linha += numero(a.pontos()) + " de " + total + " pontos, " + std::to_string(a.aprovados()) +
             " de " + std::to_string(casos.casos.size()) + " casos";
    if (a.avisos() > 0)
      linha += ", " + std::to_string(a.avisos()) + (a.avisos() == 1 ? " aviso" : " avisos");
    s += linha + "\n";
    if (!a.erro.empty()) s += "    " + u8(a.erro) + "\n";
    for (std::size_t c = 0; c < a.casos.size(); ++c) {
      for (const std::string& f : a.casos[c].falhas) {
        s += "    " + u8(casos.casos[c].titulo) + ": " + u8(f) + "\n";
      }
    }
    soma += a.pontos();
    // With no cases at all, zero approved equals zero cases, so the error has to be tested apart.
    if (a.aprovados() == casos.casos.size() && a.erro.empty()) ++todos;
  }
  s += "Total: " + std::to_string(correcao.alunos.size()) + " programas, " + std::to_string(todos) +
       (todos == 1 ? " passou" : " passaram") + u8(" em todos os casos; média "_cp) +
       numero(correcao.alunos.empty() ? 0 : soma / static_cast<double>(correcao.alunos.size())) +
       " de " + total + " pontos\n";
  for (const Semelhanca& p : correcao.semelhancas) {
    // p.a and p.b are positions in correcao.alunos, not in the sorted order. Adding 0.5 before the
    // cast rounds to the nearest whole percent: 0.876 gives 88.
    s += "Semelhantes: " + correcao.alunos[p.a].entrega.nome + " e " +
         correcao.alunos[p.b].entrega.nome + " (" +
         std::to_string(static_cast<int>(p.proporcao * 100 + 0.5)) + "%)\n";
  }
  return s;
}

std::string relatoriocsv(const Correcao& correcao, const Casos& casos) {
  std::string s = "aluno,caso,passou,pontos,maximo,fim,motivo\r\n";
  for (std::size_t i : ordem(correcao)) {
    const ResultadoDoAluno& a = correcao.alunos[i];
    // Walks the cases file and not the results, so each student has one row per case even when the
    // program did not run; those rows keep 0 points and give the student's error as the reason.
    for (std::size_t c = 0; c < casos.casos.size(); ++c) {
      const Caso& caso = casos.casos[c];
      std::string motivo;
      bool passou = false;
      double pontos = 0;
      std::string fim = u8("não rodou"_cp);
      if (c < a.casos.size()) {
        for (const auto& f : a.casos[c].falhas) motivo += (motivo.empty() ? "" : "; ") + u8(f);
        passou = a.casos[c].passou;
        pontos = a.casos[c].pontos;
        fim = descricaodofim(a.casos[c].tela.fim);
      } else {
        motivo = u8(a.erro);
      }
      s += csv(a.entrega.nome) + "," + csv(u8(caso.titulo)) + "," +
           (passou ? "sim" : u8("não"_cp)) + "," + numero(pontos) + "," + numero(caso.pontos) +
           "," + csv(fim) + "," + csv(motivo) + "\r\n";
    }
  }
  return s;
}

// Builds the JSON that juntar reads back. A key missing there can read as empty, 0 or false
// without an error, so a renamed key has to change on both sides together.
std::string relatoriojson(const Correcao& correcao, const Casos& casos) {
  std::string s = "{\n  \"casos\": [";
  for (std::size_t c = 0; c < casos.casos.size(); ++c) {
    const Caso& caso = casos.casos[c];
    // Separators go before each item except the first, so no comma is left before a closing
    // bracket, which the reader would refuse.
    s += std::string(c ? "," : "") + "\n    {\"titulo\": " + json(u8(caso.titulo)) +
         ", \"pontos\": " + numero(caso.pontos) + ", \"tempo\": " + numero(caso.prazo) +
         ", \"argumentos\": " + json(u8(caso.argumentos)) + ", \"teclas\": [";
    for (std::size_t t = 0; t < caso.teclas.size(); ++t) {
      s += std::string(t ? ", " : "") + json(u8(caso.teclas[t].nome));
    }
    s += "], \"mostra\": [";
    for (std::size_t m = 0; m < caso.mostra.size(); ++m) {
      s += std::string(m ? ", " : "") + "[";
      const auto& alternativas = caso.mostra[m].alternativas;
      for (std::size_t a = 0; a < alternativas.size(); ++a) {
        const Esperado& e = alternativas[a];
        // The names of the forms match the ones casodojson compares; an unknown one would come
        // back as Solta.
        s += std::string(a ? ", " : "") + "{\"forma\": \"" +
             (e.forma == Forma::Solta   ? "solta"
              : e.forma == Forma::Exata ? "exata"
                                        : "expressao") +
             "\", \"semcaixa\": " + (e.semcaixa ? "true" : "false") +
             ", \"linha\": " + std::to_string(e.linha) + ", \"linhas\": [";
        for (std::size_t l = 0; l < e.linhas.size(); ++l)
          s += std::string(l ? ", " : "") + json(u8(e.linhas[l]));
        s += "]}";
      }
      s += "]";
    }
    s += "]}";
  }
  // juntar does not read this total, nor the pontos and aprovados of each student; it rebuilds the
  // cases and the results instead.
  s += "\n  ],\n  \"pontos\": " + numero(casos.pontos()) + ",\n  \"alunos\": [";
  bool primeiro = true;
  for (std::size_t i : ordem(correcao)) {
    const ResultadoDoAluno& a = correcao.alunos[i];
    s += std::string(primeiro ? "" : ",") + "\n    {\"nome\": " + json(a.entrega.nome) +
         ", \"lote\": " + json(a.lote) + ", \"pontos\": " + numero(a.pontos()) +
         ", \"aprovados\": " + std::to_string(a.aprovados()) + ", \"erro\": " + json(u8(a.erro)) +
         ",\n     \"programa\": " + json(u8(a.programa)) + ",\n     \"diagnosticos\": [";
    primeiro = false;
    for (std::size_t d = 0; d < a.diagnosticos.size(); ++d) {
      const Diagnostico& g = a.diagnosticos[d];
      s += std::string(d ? ", " : "") + "{\"linha\": " + std::to_string(g.linha) +
           ", \"coluna\": " + std::to_string(g.coluna) +
           ", \"tamanho\": " + std::to_string(g.tamanho) + ", \"gravidade\": \"" +
           (g.gravidade == Gravidade::Erro ? "erro" : "aviso") +
           "\", \"codigo\": " + json(g.codigo) + ", \"mensagem\": " + json(u8(g.mensagem)) +
           ", \"ajuda\": " + (g.naajuda ? "true" : "false") + "}";
    }
    s += "],\n     \"casos\": [";
    for (std::size_t c = 0; c < a.casos.size(); ++c) {
      const ResultadoDoCaso& r = a.casos[c];
      s += std::string(c ? "," : "") + "\n       {\"caso\": " + json(u8(casos.casos[c].titulo)) +
           ", \"passou\": " + (r.passou ? "true" : "false") + ", \"pontos\": " + numero(r.pontos) +
           ", \"fim\": " + json(descricaodofim(r.tela.fim)) +
           ", \"perdeu\": " + (r.tela.perdeu ? "true" : "false") +
           ", \"pagina\": " + (r.tela.em850 ? "850" : "437") + ", \"falhas\": [";
      for (std::size_t f = 0; f < r.falhas.size(); ++f)
        s += std::string(f ? ", " : "") + json(u8(r.falhas[f]));
      s += "], \"tela\": [";
      for (std::size_t l = 0; l < r.tela.linhas.size(); ++l) {
        // The line is converted by the page written above as pagina; utf8paratela needs that same
        // page to turn the text back into the bytes DOS showed.
        s += std::string(l ? ", " : "") + json(telaparautf8(r.tela.linhas[l], r.tela.em850));
      }
      s += "], \"limpezas\": [";
      for (std::size_t l = 0; l < r.tela.limpezas.size(); ++l) {
        s += std::string(l ? ", " : "") + std::to_string(r.tela.limpezas[l]);
      }
      s += "]}";
    }
    s += "]}";
  }
  // Pairs are written by name, since positions in alunos mean nothing outside this run; juntar
  // does not read them but searches again.
  s += "\n  ],\n  \"semelhantes\": [";
  for (std::size_t p = 0; p < correcao.semelhancas.size(); ++p) {
    const Semelhanca& x = correcao.semelhancas[p];
    s += std::string(p ? "," : "") + "\n    {\"a\": " + json(correcao.alunos[x.a].entrega.nome) +
         ", \"b\": " + json(correcao.alunos[x.b].entrega.nome) +
         ", \"proporcao\": " + numero(x.proporcao) + "}";
  }
  s += "\n  ]\n}\n";
  return s;
}

std::string relatoriohtml(const Correcao& correcao, const Casos& casos) {
  std::string s =
      "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>" +
      u8("Correção da turma"_cp) + "</title>\n<style>" + std::string(kEstilo) +
      "</style>\n</head>\n<body>\n<h1>" + u8("Correção da turma"_cp) +
      "</h1>\n<table>\n<tr><th>Aluno</th>";
  for (const Caso& c : casos.casos)
    s += "<th>" + html(u8(c.titulo)) + " (" + numero(c.pontos) + ")</th>";
  s += "<th>Pontos (de " + numero(casos.pontos()) + ")</th><th>Avisos</th></tr>\n";
  const auto o = ordem(correcao);
  // Anchors by the place in the table, the same however the class was graded.
  std::vector<std::size_t> lugar(o.size());
  // lugar is the inverse of o, counted from 1: for o = 2, 0, 1, student 2 gets place 1, student 0
  // place 2 and student 1 place 3. The table's links and the section ids both use it and must
  // agree.
  for (std::size_t k = 0; k < o.size(); ++k) lugar[o[k]] = k + 1;
  for (std::size_t i : o) {
    const ResultadoDoAluno& a = correcao.alunos[i];
    s += "<tr><td><a href=\"#aluno" + std::to_string(lugar[i]) + "\">" + html(a.entrega.nome) +
         "</a></td>";
    for (std::size_t c = 0; c < casos.casos.size(); ++c) {
      // A student whose program did not run can have fewer results than there are cases; the
      // missing ones must not be indexed.
      if (c < a.casos.size()) {
        s += a.casos[c].passou ? "<td class=\"ok\">passou</td>" : "<td class=\"falha\">falhou</td>";
      } else {
        s += u8("<td class=\"falha\">não rodou</td>"_cp);
      }
    }
    s += "<td>" + numero(a.pontos()) + "</td><td>" + std::to_string(a.avisos()) + "</td></tr>\n";
  }
  s += "</table>\n";
  if (!correcao.semelhancas.empty()) {
    s += u8("<h2>Programas quase iguais</h2>\n<ul>\n");
    for (const Semelhanca& p : correcao.semelhancas) {
      s += "<li>" + html(correcao.alunos[p.a].entrega.nome) + " e " +
           html(correcao.alunos[p.b].entrega.nome) + ": " +
           std::to_string(static_cast<int>(p.proporcao * 100 + 0.5)) + "%</li>\n";
    }
    s += "</ul>\n";
  }
  for (std::size_t i : o) {
    const ResultadoDoAluno& a = correcao.alunos[i];
    s += "<section class=\"aluno\" id=\"aluno" + std::to_string(lugar[i]) + "\">\n<h2>" +
         html(a.entrega.nome) + ": " + numero(a.pontos()) + " de " + numero(casos.pontos()) +
         " pontos</h2>\n";
    if (!a.erro.empty()) s += "<p class=\"faltou\">" + html(u8(a.erro)) + "</p>\n";
    for (std::size_t c = 0; c < a.casos.size(); ++c) {
      const ResultadoDoCaso& r = a.casos[c];
      if (r.passou) continue;
      const Caso& caso = casos.casos[c];
      s += "<h3>" + html(u8(caso.titulo)) + "</h3>\n<p>Teclas: <code>" +
           html(u8(nomesdasteclas(caso.teclas))) + "</code>";
      if (!caso.argumentos.empty())
        s += "; argumentos: <code>" + html(u8(caso.argumentos)) + "</code>";
      s += "</p>\n<ul>";
      for (const auto& f : r.falhas) s += "<li>" + html(u8(f)) + "</li>";
      s += "</ul>\n<div class=\"lado\"><div><h4>Esperado</h4>";
      for (const Exigencia& e : caso.mostra) {
        for (const Esperado& alt : e.alternativas) {
          const auto achadas = linhasachadas(alt, r.tela.linhas);
          s += "<pre>";
          for (std::size_t l = 0; l < alt.linhas.size(); ++l) {
            // An expected line past the end of achadas counts as missing.
            const bool achou = l < achadas.size() && achadas[l];
            // A copy holding a single line keeps forma and semcaixa, so esperadotexto gives each
            // line its own delimiters and it can be marked alone.
            Esperado uma = alt;
            uma.linhas = {alt.linhas[l]};
            std::string t = esperadotexto(uma);
            // Drops the newline esperadotexto adds; it is written again after the span, outside
            // the coloured part.
            if (!t.empty()) t.pop_back();
            s += "<span class=\"" + std::string(achou ? "achou" : "faltou") + "\">" + html(t) +
                 "</span>\n";
          }
          s += "</pre>";
        }
      }
      s += "</div><div><h4>Mostrado (" + html(descricaodofim(r.tela.fim)) + ")</h4>";
      // The tall screen holds 204 rows: more between two key reads scroll
      // its first ones away before they are recorded.
      if (r.tela.perdeu) {
        s += u8(
            "<p><em>Mais de 203 linhas vieram entre duas teclas pedidas: o começo delas pode faltar abaixo.</em></p>"_cp);
      }
      s += "<pre>" + html(linhasdatela(r.tela)) + "</pre></div></div>\n";
    }
    if (!a.diagnosticos.empty()) {
      s += u8("<h3>Diagnósticos</h3>\n<ul>\n"_cp);
      for (const Diagnostico& d : a.diagnosticos) {
        s += "<li>" + std::string(d.naajuda ? "ajuda, " : "") + "linha " + std::to_string(d.linha) +
             ", coluna " + std::to_string(d.coluna) + ": " +
             (d.gravidade == Gravidade::Erro ? "erro: " : "aviso: ") + html(u8(d.mensagem)) +
             "</li>\n";
      }
      s += "</ul>\n";
    }
    s += "<h3>Programa</h3>\n<ol class=\"programa\">";
    // Lines as the translator reads them (decodificar leaves CR between them).
    partirlinhas(a.programa, [&](std::string_view l) { s += "<li>" + html(u8(l)) + "</li>"; });
    s += "</ol>\n</section>\n";
  }
  s += "</body>\n</html>\n";
  return s;
}

// Writes a Grade line per student, followed by Comment lines. Students come in grading order here,
// not sorted by name as in the other reports.
std::string relatoriovpl(const Correcao& correcao, const Casos& casos) {
  std::string s;
  for (const ResultadoDoAluno& a : correcao.alunos) {
    const double total = casos.pontos();
    // Scales to 10 whatever the cases add up to: 3 of 4 points give 3 * 10 / 4 = 7.5. A total of 0
    // gives 0 instead of a division by zero.
    const double nota = total > 0 ? a.pontos() * 10 / total : 0;
    s += "Grade :=>> " + numero(nota) + "\n";
    s += "Comment :=>> " + a.entrega.nome + ": " + numero(a.pontos()) + " de " + numero(total) +
         " pontos, " + std::to_string(a.aprovados()) + " de " + std::to_string(casos.casos.size()) +
         " casos\n";
    if (!a.erro.empty()) s += "Comment :=>> " + u8(a.erro) + "\n";
    for (std::size_t c = 0; c < a.casos.size(); ++c) {
      s += "Comment :=>> " + u8(casos.casos[c].titulo) + ": " +
           (a.casos[c].passou ? std::string("passou") : "falhou");
      // Failures are joined to the case's own line with semicolons, since a new line would need
      // its own Comment prefix.
      for (const auto& f : a.casos[c].falhas) s += "; " + u8(f);
      s += "\n";
    }
  }
  return s;
}

}  // namespace lumivara
