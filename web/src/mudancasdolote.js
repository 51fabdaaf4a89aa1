// The changes that turn the batch view of one listing into the view of the
// next, found in the listings' bytes. A keystroke changes a few lines of a
// long listing, and the clock in its header one more far above them: the
// lines in between are compared as bytes, never decoded, and only the
// changed lines become text. The view shows each line of a listing (bytes
// ended by CR LF) as a line of its own, a lone LF inside a line as ␊, and
// no line end after the last line: each byte is a character, a CR LF one.

import {paratexto} from './cp1252.js';

const CR = 0x0D;
const LF = 0x0A;

// Bytes after a changed line that must agree for the two listings to be
// taken as in step again there; where they do not (lines came or went),
// one change runs to the common end.
const REENCONTRO = 256;

// The text of whole lines of a listing, each with its '\n'.
function texto(bytes) {
  return paratexto(bytes).replaceAll('\r\u240A', '\n');
}

// The view's text of a whole listing.
export function textodolote(listagem) {
  const t = texto(listagem);
  return t.slice(0, Math.max(0, t.lastIndexOf('\n')));
}

// Whether offset i of b starts a line (a CR LF right before it).
const inicio = (b, i) => i === 0 || (i >= 2 && b[i - 1] === LF && b[i - 2] === CR);

// The offset after the first CR LF of b whose CR is at minimo or later, or -1.
function aposopar(b, minimo) {
  for (let k = b.indexOf(LF, minimo + 1); k >= 0; k = b.indexOf(LF, k + 1)) {
    if (b[k - 1] === CR) return k + 1;
  }
  return -1;
}

// The offset after the CR LF that ends the line holding offset i.
function fimdalinha(b, i) {
  for (let k = b.indexOf(LF, i); k >= 0; k = b.indexOf(LF, k + 1)) {
    if (k > 0 && b[k - 1] === CR) return k + 1;
  }
  return b.length;
}

function iguais(a, i, b, j, n) {
  for (let k = 0; k < n; ++k) if (a[i + k] !== b[j + k]) return false;
  return true;
}

// The changes, as CodeMirror takes them ({from, to, insert} in the old
// view's positions, in order), that make the view of listing antes show
// listing depois; null when one does not end in CR LF.
export function mudancasdolote(antes, depois) {
  const terminada = (b) => b.length === 0 || inicio(b, b.length);
  if (!terminada(antes) || !terminada(depois)) return null;
  // The common end, from a line start both share.
  const menor = Math.min(antes.length, depois.length);
  let comum = 0;
  while (comum < menor && antes[antes.length - 1 - comum] === depois[depois.length - 1 - comum]) ++comum;
  let fa = antes.length;
  let fn = depois.length;
  const k = comum > 0 ? aposopar(antes, fa - comum) : -1;
  if (k >= 0) {
    fn -= fa - k;
    fa = k;
  }
  // A position of the old view: the offset less the CR LF pairs before it.
  let pares = 0;
  let lido = 0;
  const posicao = (offset) => {
    for (let i = antes.indexOf(LF, lido); i >= 0 && i < offset; i = antes.indexOf(LF, i + 1)) {
      if (i > 0 && antes[i - 1] === CR) ++pares;
    }
    lido = Math.max(lido, offset);
    return offset - pares;
  };
  const mudancas = [];
  // Old lines [sa, ea) become new lines [sn, en). The view's last line has
  // no line end: a change that runs to the end takes the line end before it.
  const trocar = (sa, ea, sn, en) => {
    const insert = texto(depois.subarray(sn, en));
    if (ea < antes.length) {
      mudancas.push({from: posicao(sa), to: posicao(ea), insert});
    } else if (sa > 0) {
      const from = posicao(sa) - 1;
      mudancas.push({from, to: posicao(ea) - 1, insert: insert && `\n${insert.slice(0, -1)}`});
    } else {
      mudancas.push({from: 0, to: Math.max(0, posicao(ea) - 1), insert: insert.slice(0, -1)});
    }
  };
  let i = 0;
  let j = 0;
  for (;;) {
    while (i < fa && j < fn && antes[i] === depois[j]) {
      ++i;
      ++j;
    }
    if (i >= fa && j >= fn) break;
    // Equal up to here: the changed line starts as far back in both.
    let sa = i;
    while (!inicio(antes, sa)) --sa;
    const sn = j - (i - sa);
    const ea = Math.min(fimdalinha(antes, i), fa);
    const en = Math.min(fimdalinha(depois, j), fn);
    if (fa - ea < REENCONTRO || fn - en < REENCONTRO || !iguais(antes, ea, depois, en, REENCONTRO)) {
      trocar(sa, fa, sn, fn);
      break;
    }
    trocar(sa, ea, sn, en);
    i = ea;
    j = en;
  }
  return mudancas;
}
