// The translator of the page: the core in WebAssembly (lumivara-nucleo.js,
// loaded by its own script tag beside the page), one Tradutor for the whole
// visit, as the desktop keeps one while it runs. The files the user added
// for drive C live in the module's file system under /c/WINDOWS, the folder
// where TEXTO looks for a name without a folder, as it is the folder the
// batch file runs in; names with C:\ are found under /c.

import {byte} from './cp1252.js';

export const PASTA = '/c/WINDOWS';

export class Tradutor {
  // Loads the module; resolves when it can translate.
  static async carregar() {
    const modulo = await globalThis.LumivaraNucleo();
    modulo.ENV.LUMIVARA_UNIDADE_C = '/c';
    modulo.FS.mkdirTree(PASTA);
    return new Tradutor(modulo);
  }

  constructor(modulo) {
    this.modulo = modulo;
    this.tradutor = new modulo.Tradutor();
    this.nomes = [];
    // The page's class of each kind of colour: lumivara.css styles c-NAME.
    this.classes = modulo.CORES.map((nome) => `c-${nome}`);
  }

  // Translates the program's bytes with the help text's (null: none) for
  // Executar (executar true) or for a batch file to keep, at the clock's
  // {data, hora}, in code page 850 when dos850, else in Windows-1252. Gives
  // {listagem, mapa} or {linha, mensagem, mapa}.
  traduzir(programa, ajuda, agora, executar = false, dos850 = false) {
    return this.tradutor.traduzir({
      programa,
      ajuda,
      data: agora.data,
      hora: agora.hora,
      comando: executar ? this.modulo.EXECUTAR : this.modulo.ARQUIVO_EXECUTAVEL,
      pagina: dos850 ? this.modulo.DOS850 : this.modulo.WINDOWS1252,
      pasta: PASTA,
    });
  }

  // The diagnostics of the program and help bytes (null: none), with TEXTO's
  // files as a translation reads them, for a batch file in code page 850
  // when dos850: [{naajuda, linha, coluna, tamanho, gravidade, codigo,
  // mensagem}].
  diagnosticar(programa, ajuda, dos850 = false) {
    return this.tradutor.diagnosticar({
      programa, ajuda, pasta: PASTA, pagina: dos850 ? this.modulo.DOS850 : this.modulo.WINDOWS1252,
    });
  }

  // The coloured spans of the program's bytes: [{linha, coluna, tamanho, classe}].
  colorir(programa) {
    const c = this.tradutor.colorir(programa);
    const spans = [];
    for (let i = 0; i < c.length; i += 4) {
      spans.push({linha: c[i], coluna: c[i + 1], tamanho: c[i + 2], classe: this.classes[c[i + 3]]});
    }
    return spans;
  }

  // The batch lines of program line k (from 1) in the last translation, as
  // [first, last] from 1, or null.
  linhasdolote(k) {
    return this.tradutor.linhasdolote(k);
  }

  // The program line that made batch line j (from 1) in the last
  // translation, or 0 for the header and the end.
  linhadoprograma(j) {
    return this.tradutor.linhadoprograma(j);
  }

  // The step build of the last translation, with the stop's lines forma
  // ("{linha}" in them for the number of the program line that stops
  // there, "{parada}" for the stop's place in paradas): {listagem, mapa,
  // paradas: [{linha, primeira, reentrada}], perguntas: [{linha, teclas}]},
  // or null when the translation failed.
  passoapasso(forma) {
    const r = this.tradutor.passoapasso(forma);
    if (!r) return null;
    const paradas = [];
    for (let i = 0; i < r.paradas.length; i += 3) {
      paradas.push({linha: r.paradas[i], primeira: r.paradas[i + 1], reentrada: r.paradas[i + 2] === 1});
    }
    return {...r, paradas};
  }

  // What ends a stop's line so that DOS shows nothing of it under ECHO ON.
  get apagareco() {
    return this.modulo.APAGAR_ECO;
  }

  // The refusal of a paste that left out the lines of recusados
  // ([{linha, caractere}], see filtrarcolagem) of its linhas, as the desktop
  // words it.
  mensagemdacolagem(recusados, linhas) {
    return this.tradutor.mensagemdacolagem(recusados, linhas);
  }

  // The refusal of a typed character that was to go onde ("no programa").
  mensagemdadigitacao(caractere, onde) {
    return this.tradutor.mensagemdadigitacao(caractere, onde);
  }

  // The error box's text of a message and its program line (0: none).
  textodoerro(mensagem, linha) {
    return this.tradutor.textodoerro(mensagem, linha);
  }

  // The help document of a file's bytes: {texto, its text with lines ended
  // by CR or CR LF; secoes, its headings [{numero, titulo, linha}]}.
  lerajuda(bytes) {
    return this.tradutor.lerajuda(bytes);
  }

  // The references to the help's headings in a text of the editors'
  // characters ("veja a seção 9"): [{inicio, tamanho, numero}], in characters.
  referencias(texto) {
    const bytes = new Uint8Array(texto.length);
    for (let i = 0; i < texto.length; ++i) bytes[i] = byte(texto[i]) ?? 63;  // '?'
    return this.tradutor.referencias(bytes);
  }

  // What a batch line DOS read waits for from the keyboard: {espera:
  // 'nenhuma', 'tecla' (any key) or 'escolha', teclas: the keys of a choice}.
  espera(linha) {
    return this.tradutor.espera(linha);
  }

  // Puts the user's files ([{nome, bytes}]) in drive C's folder, in place of
  // the ones there before.
  definirarquivos(arquivos) {
    const FS = this.modulo.FS;
    for (const nome of this.nomes) FS.unlink(`${PASTA}/${nome}`);
    for (const a of arquivos) FS.writeFile(`${PASTA}/${a.nome}`, a.bytes);
    this.nomes = arquivos.map((a) => a.nome);
  }
}
