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

/* The diagnostics of a program (the marks the workbench shows at each line:
 * misspelt commands, missing words) come here, beside lumivara_traduzir, when
 * the translator has its diagnostics pass. */

#ifdef __cplusplus
}
#endif
