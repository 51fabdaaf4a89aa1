/* Conferir com casos in the page: the student's program graded against a
 * teacher's cases file by the grader's own pieces (src/corrigir), with the
 * page's DOS doing the runs. The page reads the cases, hands in the program,
 * and for each case copies the folders the core prepares (drive C and the
 * capture's drive Y) into its DOS, runs it, and gives back the capture's
 * log and drive C after the run; the core judges the case as
 * lumivara-corrigir does and writes the same HTML report. Folders are of
 * the module's file system; texts that come out are valid until the next
 * call on the same conference. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LumivaraConferencia LumivaraConferencia;

LumivaraConferencia* lumivara_novaconferencia(void);
void lumivara_liberarconferencia(LumivaraConferencia* conferencia);

/* Reads a cases file's bytes (UTF-8 or Windows-1252, as the grader reads a
 * file), the files it names looked for in pasta. Returns how many cases it
 * has, 0 on a fault, whose message (NUL-terminated Windows-1252) and 1-based
 * line and column lumivara_falhadoscasos gives. */
size_t lumivara_lercasos(LumivaraConferencia* conferencia, const char* texto, size_t tamanho,
                         const char* pasta);
const char* lumivara_falhadoscasos(const LumivaraConferencia* conferencia, size_t* linha,
                                   size_t* coluna);

/* Hands in the program and its help (NULL: none), bytes as the files hold
 * them, under the name nome (UTF-8, NUL-terminated), in the folder pasta,
 * which holds its other files; translates it as the grader does, in
 * LUMIVARA_WINDOWS1252 or LUMIVARA_DOS850 (nucleo.h). Returns 1 when it
 * runs, 0 when it cannot (the report says why). Forgets earlier results. */
int lumivara_entregar(LumivaraConferencia* conferencia, const char* pasta, const char* nome,
                      const char* programa, size_t tamanhoprograma, const char* ajuda,
                      size_t tamanhoajuda, int pagina);

/* Prepares the run of case i (below the count) in the empty folder pasta:
 * drive C in pasta/c, the capture in pasta/y (its log to be read there), and
 * the command line of the case in pasta/y/RODAR.BAT. Returns the case's time
 * limit in seconds, or a negative number when it could not be prepared. */
double lumivara_prepararcaso(LumivaraConferencia* conferencia, size_t i, const char* pasta);

/* How the capture's log (bytes so far) says the run went: 0 still running,
 * 1 it asked for a key the case does not give, 2 the batch file ended, 3 it
 * is no capture log. */
int lumivara_estadodolog(const char* log, size_t tamanho);

/* Judges case i from its run: the capture's log, whether the page ended it
 * at its time limit (noprazo), and pasta/c holding drive C after it. Returns
 * 1 when it passed. */
int lumivara_avaliarcaso(LumivaraConferencia* conferencia, size_t i, const char* log,
                         size_t tamanho, int noprazo, const char* pasta);

/* The HTML page of the program's results so far, as lumivara-corrigir
 * --html writes it for a class of one (UTF-8, NUL-terminated). */
const char* lumivara_relatoriodaconferencia(LumivaraConferencia* conferencia);

#ifdef __cplusplus
}
#endif
