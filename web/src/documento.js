// Program and help documents: the bytes of a file and the text an editor
// shows, both ways, as the desktop reads and writes them. The system's own
// format is Windows-1252 with lines ended by CR LF: a line ends at a CR (an
// LF right after it belongs to the line end), a lone LF is a character of its
// line, and nothing from the first Ctrl-Z on is read (the reader is told
// where the text was cut). A file written by a
// Linux editor (UTF-8, or lines ended by LF alone) is read in its format and
// written back in it.
//
// The line end is LF when the text has an LF and no CR at all; otherwise CR
// LF. The encoding is UTF-8 when the text is valid UTF-8 with at least one
// multi-byte sequence; otherwise Windows-1252, so an ASCII text stays
// Windows-1252.

import {byte, linhas, paratexto, parabytes} from './cp1252.js';

export const PADRAO = Object.freeze({utf8: false, lf: false});

// A character of a file that the editors cannot hold, at its line and column.
export class ErroDeFormato extends Error {
  constructor(mensagem, linha, coluna) {
    super(mensagem);
    this.linha = linha;
    this.coluna = coluna;
  }
}

function formatode(bytes) {
  const temcr = bytes.includes(0x0D);
  const lf = !temcr && bytes.includes(0x0A);
  let utf8 = false;
  if (bytes.some((b) => b >= 0x80)) {
    try {
      new TextDecoder('utf-8', {fatal: true}).decode(bytes);
      utf8 = true;
    } catch {
      utf8 = false;
    }
  }
  return {utf8, lf};
}

// The lines of a text (before any Ctrl-Z) split by the rules above.
function separar(bytes, lf) {
  const partes = [];
  let inicio = 0;
  const fim = bytes.length;
  const separador = lf ? 0x0A : 0x0D;
  for (;;) {
    const i = bytes.indexOf(separador, inicio);
    if (i < 0) {
      partes.push(bytes.subarray(inicio, fim));
      return partes;
    }
    partes.push(bytes.subarray(inicio, i));
    inicio = i + 1;
    if (!lf && inicio < fim && bytes[inicio] === 0x0A) ++inicio;
    if (inicio === fim) return partes;
  }
}

// Where a text's first Ctrl-Z is: {linha, coluna} from 1, counted as the
// editor shows the text, and how many bytes come after it.
function ondectrlz(partes, formato, depois) {
  const ultima = partes[partes.length - 1];
  const coluna = formato.utf8 ? new TextDecoder('utf-8').decode(ultima).length + 1 : ultima.length + 1;
  return {linha: partes.length, coluna, depois};
}

// The editor's text of a file's bytes, the format to write it back in, and
// where the text was cut at a Ctrl-Z (null when it has none). Throws
// ErroDeFormato for a UTF-8 character without a Windows-1252 byte.
export function lerdocumento(bytes) {
  const i = bytes.indexOf(0x1A);
  const texto = i < 0 ? bytes : bytes.subarray(0, i);
  const formato = formatode(texto);
  const partes = separar(texto, formato.lf);
  // A text that ends in a line end gets no empty last part: the Ctrl-Z then
  // starts a line of its own.
  const ctrlz = i < 0 ? null : ondectrlz(
      texto.length > 0 && [0x0A, 0x0D].includes(texto[texto.length - 1]) ? [...partes, new Uint8Array()] : partes,
      formato, bytes.length - i - 1);
  let resultado = '';
  if (!formato.utf8) {
    for (const p of partes) resultado += paratexto(p) + '\n';
    return {texto: resultado, formato, ctrlz};
  }
  const decodificador = new TextDecoder('utf-8');
  partes.forEach((p, i) => {
    const linha = decodificador.decode(p);
    let coluna = 0;
    for (const c of linha) {
      ++coluna;
      // A lone LF of a CR LF text keeps its mark; any other character needs a byte.
      if (c === '\n') continue;
      if (byte(c) === undefined) {
        const codigo = c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
        throw new ErroDeFormato(
            `Caractere (U+${codigo}) sem código no Windows-1252 na linha ${i + 1}, coluna ${coluna}`,
            i + 1, coluna);
      }
    }
    resultado += linha.replaceAll('\n', '\u240A') + '\n';
  });
  return {texto: resultado, formato, ctrlz};
}

// The bytes of an editor's text in a file of formato.
export function gravardocumento(texto, formato = PADRAO) {
  const fim = formato.lf ? '\n' : '\r\n';
  if (!formato.utf8) return parabytes(texto, fim);
  const unicode = linhas(texto).map((l) => l.replaceAll('\u240A', '\n') + fim).join('');
  return new TextEncoder().encode(unicode);
}
