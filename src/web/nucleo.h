/* The core of Lumivara for the web edition: the translator of Código
 * Lumivara and its utilities, built by Debian's emscripten into one
 * WebAssembly module (lumivara-nucleo.js and lumivara-nucleo.wasm), behind
 * this small C API. A page keeps a translator, hands it the bytes of a
 * program and of its help text as the files hold them (Windows-1252, lines
 * ended by CR LF), with the date and time texts of the header, and gets the
 * bytes of the batch file, or the failure with its program line and message:
 * the very bytes lumivara-compilar and the desktop workbench give. TEXTO
 * reads its files from the module's own file system (the FS object of the
 * module), as the desktop reads the disk. Texts that come out are valid until
 * the translator's next translation. nucleo.js gives the same in JavaScript. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The command that builds, which the header's date line tells apart: one
 * blank after REM for "Executar" (F5), two for "Fazer arquivo executável"
 * and lumivara-compilar. */
enum { LUMIVARA_EXECUTAR = 0, LUMIVARA_ARQUIVO_EXECUTAVEL = 1 };

typedef struct LumivaraTradutor LumivaraTradutor;

/* A translator. Like the workbench's, it keeps the name of the last OPÇÕES
 * menu from one translation to the next; a fresh one knows none. */
LumivaraTradutor* lumivara_novotradutor(void);
void lumivara_liberartradutor(LumivaraTradutor* tradutor);

/* The code page of the batch files a translator makes from now on, and of
 * the characters its diagnostics find without a code there:
 * LUMIVARA_WINDOWS1252 (a fresh translator's, as lumivara-compilar's) or
 * LUMIVARA_DOS850, whose accents DOS shows right. */
enum { LUMIVARA_WINDOWS1252 = 0, LUMIVARA_DOS850 = 1 };
void lumivara_definirpagina(LumivaraTradutor* tradutor, int pagina);

/* Translates the program with the help text (NULL: none, and the batch file
 * has no help section; an empty text is one empty line, as an empty file is).
 * data and hora are the header's texts, NUL-terminated Windows-1252
 * ("05/03/2001", "09:15:42"). Relative TEXTO names are read from the folder
 * pasta of the module's file system and names on drive C: from
 * $LUMIVARA_UNIDADE_C of its environment; with pasta NULL, TEXTO finds no
 * file. Returns 0 when the batch file is made, 1 on a failure. */
int lumivara_traduzir(LumivaraTradutor* tradutor, const char* programa, size_t tamanhoprograma,
                      const char* ajuda, size_t tamanhoajuda, const char* data, const char* hora,
                      int comando, const char* pasta);

/* The batch file of the last translation, when it was made; empty otherwise. */
const char* lumivara_listagem(const LumivaraTradutor* tradutor);
size_t lumivara_tamanhodalistagem(const LumivaraTradutor* tradutor);

/* The failure of the last translation: the message the user sees
 * (NUL-terminated Windows-1252, empty when there was none) and its 1-based
 * program line, 0 for a failure on no line. */
const char* lumivara_mensagemdafalha(const LumivaraTradutor* tradutor);
size_t lumivara_linhadafalha(const LumivaraTradutor* tradutor);

/* Where each program line went in the listing of the last translation:
 * lumivara_tamanhodomapa() gives n + 1 for the n program lines translated
 * (up to the failing one when it failed) and lumivara_mapa() n + 1 listing
 * line indexes, counted from 0: program line k (from 1) made the listing
 * lines from mapa[k - 1] up to, not including, mapa[k]; mapa[0] is the first
 * line after the header. Valid until the next translation. */
const size_t* lumivara_mapa(const LumivaraTradutor* tradutor);
size_t lumivara_tamanhodomapa(const LumivaraTradutor* tradutor);

/* The listing lines of program line k (from 1) in the last translation, as
 * MapaDoLote::dalinha gives them: *primeira and *fim, counted from 0, fim
 * past the last; returns 0, leaving both alone, when the line made none or
 * was not mapped. */
int lumivara_linhasdolote(const LumivaraTradutor* tradutor, size_t k, size_t* primeira,
                          size_t* fim);
/* The program line (from 1) that made listing line i (from 0) in the last
 * translation; 0 for the header, the help section, the end and past them. */
size_t lumivara_linhadoprograma(const LumivaraTradutor* tradutor, size_t i);

/* The step build of the last translation, when it was made
 * (translator/passoapasso.h): the same batch lines with a stop before each
 * program line where DOS starts running it. forma is the stop's lines,
 * Windows-1252 bytes with each line ended by CR LF (a last line without it
 * counts too); "{linha}" in them becomes the program line's number and "{parada}" the
 * stop's place among the stops (from 0). Returns
 * 0 when made, 1 when the last translation failed (and then makes none).
 * What follows is the last step build's, valid until the next one or the
 * next translation. */
int lumivara_passoapasso(LumivaraTradutor* tradutor, const char* forma, size_t tamanhoforma);
/* Its batch file. */
const char* lumivara_listagemdopasso(const LumivaraTradutor* tradutor);
size_t lumivara_tamanhodalistagemdopasso(const LumivaraTradutor* tradutor);
/* Its map, as lumivara_mapa's: a stop's lines belong to the program line
 * that stops there. */
const size_t* lumivara_mapadopasso(const LumivaraTradutor* tradutor);
size_t lumivara_tamanhodomapadopasso(const LumivaraTradutor* tradutor);
/* Its stops, in the listing's order: three size_t each, the program line
 * (from 1), the step listing's line (from 0) where the stop's lines start,
 * and 1 for a return into the line just stopped at (a front end lets it go
 * at once), else 0; returns how many. */
size_t lumivara_paradas(const LumivaraTradutor* tradutor, const size_t** paradas);
/* The CHOICEs the program lines run: how many, and for i below that, the
 * keys (NUL-terminated, in the order of the ERRORLEVEL each gives, the
 * first 1) with *linha set to the program line (from 1). */
size_t lumivara_perguntas(const LumivaraTradutor* tradutor);
const char* lumivara_pergunta(const LumivaraTradutor* tradutor, size_t i, size_t* linha);
/* What ends a stop's line so that DOS shows nothing of it under ECHO ON. */
const char* lumivara_apagareco(void);

/* The text of the error box for a message (NUL-terminated, Windows-1252 or
 * UTF-8): a full stop after a message whose last character is above "."
 * (in either code, a character past ASCII is), and "\nLinha N" under it when
 * linha > 0, as the desktop shows a failure. Valid until the next call. */
const char* lumivara_textodoerro(LumivaraTradutor* tradutor, const char* mensagem, size_t linha);

/* The refusal of a paste of linhas lines (at least 1) that left out its
 * lines with a character Windows-1252 lacks, in the words the desktop uses:
 * recusados holds n pairs, each the 1-based line of the pasted text and the
 * code point refused there. lumivara_mensagemdadigitacao words a typed
 * character refused whole, onde saying where it was to go ("no programa").
 * Both NUL-terminated UTF-8 (the character has no Windows-1252 byte),
 * without a final full stop, valid until the next call. */
const char* lumivara_mensagemdacolagem(LumivaraTradutor* tradutor, const size_t* recusados,
                                       size_t n, size_t linhas);
const char* lumivara_mensagemdadigitacao(LumivaraTradutor* tradutor, size_t caractere,
                                         const char* onde);

/* A diagnostic of a program or of its help text (naajuda), as the desktop
 * marks it: its 1-based line and column (a byte is a column), the span of
 * tamanho bytes to mark, its gravidade (LUMIVARA_ERRO: the build fails
 * there; LUMIVARA_AVISO: DOS will not do what the line seems to say), a
 * short stable codigo and the Portuguese mensagem, both NUL-terminated
 * Windows-1252. */
enum { LUMIVARA_ERRO = 0, LUMIVARA_AVISO = 1 };
typedef struct {
  size_t naajuda;
  size_t linha;
  size_t coluna;
  size_t tamanho;
  size_t gravidade;
  const char* codigo;
  const char* mensagem;
} LumivaraDiagnostico;

/* Finds the diagnostics of a program and its help text (NULL: none), read
 * as lumivara_traduzir reads them, TEXTO's files from pasta; returns how
 * many. The program's come first, then the help text's, each in line and
 * column order. */
size_t lumivara_diagnosticar(LumivaraTradutor* tradutor, const char* programa,
                             size_t tamanhoprograma, const char* ajuda, size_t tamanhoajuda,
                             const char* pasta);
/* Diagnostic i (below the count) of the last lumivara_diagnosticar, valid
 * until the next one. */
const LumivaraDiagnostico* lumivara_diagnostico(const LumivaraTradutor* tradutor, size_t i);

/* The kinds of colour of a program's words, from the translator's own tables
 * (translator/cores.h): the name of kind i ("comando", "chave", "parametro",
 * "comentario", "desconhecida", in the core's order), NULL past the last. A
 * page styles each kind by its name. */
const char* lumivara_nomedacor(size_t cor);
/* Finds the coloured spans of a program and returns how many; each is four
 * size_t (1-based line and column, length, kind of colour) in lumivara_cores(), in
 * line and column order, valid until the next call. */
size_t lumivara_colorir(LumivaraTradutor* tradutor, const char* programa, size_t tamanhoprograma);
const size_t* lumivara_cores(const LumivaraTradutor* tradutor);

/* The help document of a file's bytes (UTF-8 or Windows-1252, LF or CR LF),
 * as a reader moves through it (translator/secoesdaajuda.h):
 * lumivara_lerajuda reads it and returns how many headings it has;
 * lumivara_ajuda gives its Windows-1252 text, each line ended by CR (an LF
 * after it belongs to the end), of
 * lumivara_tamanhodaajuda bytes, and lumivara_secao heading i (below the
 * count) in line order: its numero ("9", "18.6") and titulo, NUL-terminated
 * Windows-1252, and its 1-based linha. Valid until the next
 * lumivara_lerajuda. */
typedef struct {
  const char* numero;
  const char* titulo;
  size_t linha;
} LumivaraSecao;
size_t lumivara_lerajuda(LumivaraTradutor* tradutor, const char* bytes, size_t tamanho);
const char* lumivara_ajuda(const LumivaraTradutor* tradutor);
size_t lumivara_tamanhodaajuda(const LumivaraTradutor* tradutor);
const LumivaraSecao* lumivara_secao(const LumivaraTradutor* tradutor, size_t i);

/* The places of a text (tamanho bytes of Windows-1252) that point a reader
 * to a heading of the help: "seção 9", each number of "seções 3 e 7",
 * "armadilha 18.6", as a diagnostic's "(veja a seção 9 da ajuda)" or a line
 * of the document writes them. Returns how many; lumivara_referencia gives
 * reference i in the text's order: where it starts and how many bytes it
 * takes, and the numero it names (NUL-terminated; its heading may not
 * exist). Valid until the next lumivara_referencias. */
typedef struct {
  size_t inicio;
  size_t tamanho;
  const char* numero;
} LumivaraReferencia;
size_t lumivara_referencias(LumivaraTradutor* tradutor, const char* texto, size_t tamanho);
const LumivaraReferencia* lumivara_referencia(const LumivaraTradutor* tradutor, size_t i);

/* What a batch line DOS reads to run it (NUL-terminated Windows-1252, as the
 * emulator logs it) waits for from the keyboard: LUMIVARA_SEMESPERA,
 * LUMIVARA_QUALQUERTECLA (PAUSE) or LUMIVARA_ESCOLHA (CHOICE), whose keys,
 * each once and in CHOICE's order, lumivara_teclasdaespera gives until the
 * next call (empty for the other two). A page whose DOS screen takes no keys
 * (a phone's) offers them as buttons. */
enum { LUMIVARA_SEMESPERA = 0, LUMIVARA_QUALQUERTECLA = 1, LUMIVARA_ESCOLHA = 2 };
int lumivara_espera(LumivaraTradutor* tradutor, const char* linha);
const char* lumivara_teclasdaespera(const LumivaraTradutor* tradutor);

#ifdef __cplusplus
}
#endif
