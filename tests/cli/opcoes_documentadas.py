#!/usr/bin/env python3
"""Each program's options are named alike wherever a user reads them.

For lumivara-compilar, lumivara-corrigir and, when it was built, lumivara:
the option list of --help, its usage lines, the man page's SINOPSE and
OPÇÕES, and the README's own synopsis and table (or paragraph) must all name
the same set of options. A new option documented in one place and forgotten
in another fails here.

Usage: opcoes_documentadas.py README MANUAIS COMPILAR CORRIGIR [LUMIVARA]
"""
import re
import subprocess
import sys

# An option as a word of its own: -a, --saida, or the bare --; not a file
# name such as -x.lum.
OPCAO = re.compile(r"(?<![\w-])(--?[a-z][a-z0-9-]*|--)(?![\w-]|\.\w)")


def opcoes(texto):
    return set(OPCAO.findall(texto))


def ajuda(programa):
    """--help's usage lines (up to the first blank line) and its option list."""
    saida = subprocess.run([programa, "--help"], capture_output=True, check=True,
                           env={"LC_ALL": "C", "QT_QPA_PLATFORM": "offscreen"}).stdout
    linhas = saida.decode("cp1252").splitlines()
    fim = linhas.index("")
    lista = set()
    for linha in linhas[fim:]:
        termo = linha.lstrip()
        if linha.startswith(" ") and termo.startswith("-"):
            # The term ends where two spaces open its description.
            lista |= opcoes(re.split(r"\s{2,}", termo)[0])
    return opcoes("\n".join(linhas[:fim])), lista


def manual(caminho):
    """The man page's SINOPSE, and the tags of its OPÇÕES, in plain text."""
    texto = open(caminho, encoding="utf-8").read()
    texto = re.sub(r"\\f[BIRP]", "", texto).replace("\\-", "-")
    secoes = dict(re.findall(r"^\.SH (\S+)\n(.*?)(?=^\.SH |\Z)", texto, re.S | re.M))
    marcas = re.findall(r"^\.TP\n(.*)$", secoes["OPÇÕES"], re.M)
    return opcoes(secoes["SINOPSE"]), opcoes("\n".join(marcas))


def secao(readme, titulo):
    inicio = readme.index("\n## " + titulo + "\n")
    fim = readme.find("\n## ", inicio + 1)
    return readme[inicio:fim]


def leia_compilar(readme):
    """The README's synopsis block and the first cells of its option table."""
    s = secao(readme, "O tradutor de linha de comando")
    sinopse = re.search(r"```text\n(.*?)```", s, re.S).group(1)
    tabela = s[s.index("| Opção |"):]
    tabela = tabela[:tabela.index("\n\n")]
    celulas = [linha.split("|")[1] for linha in tabela.splitlines()[2:]]
    return {"sinopse do README": opcoes(sinopse), "tabela do README": opcoes("\n".join(celulas))}


def leia_lumivara(readme):
    """The README's paragraph on lumivara's command line."""
    inicio = readme.index("\n`lumivara [PROGRAMA] [AJUDA]`")
    return {"parágrafo do README": opcoes(readme[inicio:readme.index("\n\n", inicio + 1)])}


def conferir(nome, lugares):
    """Every place names what --help's option list names; prints what differs."""
    referencia = lugares["lista do --help"]
    falhas = 0
    for lugar, achadas in lugares.items():
        if achadas != referencia:
            falhas += 1
            print(f"FALHA: {nome}: {lugar} difere da lista do --help:"
                  f" falta {sorted(referencia - achadas)}, sobra {sorted(achadas - referencia)}")
    if not referencia:
        falhas += 1
        print(f"FALHA: {nome}: o --help não lista nenhuma opção")
    return falhas


def main():
    readme_arquivo, manuais, compilar, corrigir = sys.argv[1:5]
    lumivara = sys.argv[5] if len(sys.argv) > 5 else None
    readme = open(readme_arquivo, encoding="utf-8").read()
    # The grader's usage lines say "[opções]": its options are listed below
    # them, and the README tells of it in prose, with no synopsis of its own.
    programas = [("lumivara-compilar", compilar, leia_compilar, True),
                 ("lumivara-corrigir", corrigir, lambda readme: {}, False)]
    if lumivara:
        # Its usage line names only the files; the options are listed below it.
        programas.append(("lumivara", lumivara, leia_lumivara, False))
    falhas = 0
    for nome, programa, leia, usocompleto in programas:
        uso, lista = ajuda(programa)
        sinopse, marcas = manual(f"{manuais}/{nome}.1")
        lugares = {"lista do --help": lista, "SINOPSE do manual": sinopse,
                   "OPÇÕES do manual": marcas, **leia(readme)}
        if usocompleto:
            lugares["uso do --help"] = uso
        elif not uso <= lista:
            falhas += 1
            print(f"FALHA: {nome}: o uso do --help nomeia {sorted(uso - lista)}, fora da lista")
        falhas += conferir(nome, lugares)
        print(f"{nome}: {' '.join(sorted(lista))}")
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
