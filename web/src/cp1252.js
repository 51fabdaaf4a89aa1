// Windows-1252, the code page of every text of the system, and the
// characters the editors show for its bytes. Each byte is one character of
// the editors' text, so a line keeps its bytes and its columns: 0x80-0x9F
// are the code page's letters (€, Š, “...) and the five bytes it leaves
// undefined become the C1 controls of the same number, as browsers decode
// them. The line end of a document is CR LF; a lone LF is a character of its
// line, shown as ␊ (U+240A), the mark the desktop editor uses.

const ALTOS = '€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ';
export const MARCA_LF = '\u240A';

// The character shown for each byte.
export const CARACTERE = Array.from({length: 256}, (_, b) => {
  if (b === 0x0A) return MARCA_LF;
  if (b >= 0x80 && b < 0xA0) return ALTOS[b - 0x80];
  return String.fromCharCode(b);
});

// The byte of each UTF-16 unit, -1 where there is none (every character
// shown is in the Basic Multilingual Plane).
const DEBYTE = new Int16Array(65536).fill(-1);
CARACTERE.forEach((c, b) => { DEBYTE[c.charCodeAt(0)] = b; });

// The text the editors show for bytes of a line (no CR inside). The
// browser's own decoder of the code page gives the same characters (the
// five undefined bytes as C1 controls) at native speed, as it runs on every
// keystroke of a long program; only the LF mark is the editors' own. Where
// a decoder reads the code page as ISO-8859-1 (Node's does), the table.
const DECODIFICADOR = (() => {
  const d = new TextDecoder('windows-1252');
  return d.decode(Uint8Array.from({length: 32}, (_, i) => 0x80 + i)) === ALTOS ? d : null;
})();

export function paratexto(bytes) {
  if (DECODIFICADOR) return DECODIFICADOR.decode(bytes).replaceAll('\n', MARCA_LF);
  let texto = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    texto += String.fromCharCode.apply(null, Array.from(bytes.subarray(i, i + 8192), (b) =>
      CARACTERE[b].charCodeAt(0)));
  }
  return texto;
}

// The byte of a character, or undefined when Windows-1252 has none.
export function byte(caractere) {
  const b = caractere.length === 1 ? DEBYTE[caractere.charCodeAt(0)] : -1;
  return b < 0 ? undefined : b;
}

// The first character of texto that Windows-1252 lacks (a whole code point,
// an emoji included), or null. Line breaks of the editors ('\n') are allowed.
export function semcodigo(texto) {
  for (const c of texto) {
    if (c !== '\n' && byte(c) === undefined) return c;
  }
  return null;
}

// A pasted text without its lines that have a character Windows-1252 lacks,
// as the desktop pastes it: {texto, recusados: [{linha, caractere}], linhas},
// lines counted from 1. A line left out goes with its line break (the one
// before it, for a last line without one); a text that ends in a line break
// has no line after it. U+2028 and U+2029 break lines, as on the desktop.
export function filtrarcolagem(texto) {
  const pedacos = texto.split(/\n|\u2028|\u2029/);
  const terminada = pedacos.length > 1 && pedacos[pedacos.length - 1] === '';
  if (terminada) pedacos.pop();
  const recusados = [];
  const guardadas = [];
  pedacos.forEach((linha, i) => {
    const fora = new Set();
    for (const c of linha) if (byte(c) === undefined) fora.add(c);
    for (const c of fora) recusados.push({linha: i + 1, caractere: c});
    if (fora.size === 0) guardadas.push(linha);
  });
  const resto = guardadas.join('\n') + (terminada && guardadas.length > 0 ? '\n' : '');
  return {texto: resto, recusados, linhas: pedacos.length};
}

// The message of a refused character in the code page's terms: onde is
// "no programa" or "na ajuda do programa". The page words its refusals as the
// desktop does through the core; this serves until the core is loaded.
export function mensagemsemcodigo(caractere, onde) {
  const codigo = caractere.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
  const visivel = /\p{L}|\p{N}|\p{P}|\p{S}/u.test(caractere) ? `"${caractere}" ` : '';
  return `Caractere ${visivel}(U+${codigo}) sem código no Windows-1252 não pode entrar ${onde}`;
}

// The lines of an editor's text, as the desktop sees them: its pieces
// between '\n', where a last piece that is empty is no line.
export function linhas(texto) {
  const pedacos = texto.split('\n');
  if (pedacos[pedacos.length - 1] === '') pedacos.pop();
  return pedacos;
}

// The Windows-1252 bytes of an editor's lines, each ended by fim (CR LF
// unless told): the text of a document and of the translator's input. One
// pass over the text, as it runs on every keystroke of a long program.
export function parabytes(texto, fim = '\r\n') {
  let quebras = 0;
  for (let i = texto.indexOf('\n'); i >= 0; i = texto.indexOf('\n', i + 1)) ++quebras;
  // A last piece after the last '\n' is a line too, and gets its end.
  const ultima = texto.length > 0 && !texto.endsWith('\n') ? 1 : 0;
  const bytes = new Uint8Array(texto.length - quebras + (quebras + ultima) * fim.length);
  const f0 = fim.charCodeAt(0);
  const f1 = fim.length > 1 ? fim.charCodeAt(1) : -1;
  let n = 0;
  for (let i = 0; i < texto.length; ++i) {
    const c = texto.charCodeAt(i);
    if (c === 0x0A) {
      bytes[n++] = f0;
      if (f1 >= 0) bytes[n++] = f1;
    } else {
      const b = DEBYTE[c];
      bytes[n++] = b < 0 ? 0x3F : b;
    }
  }
  if (ultima) {
    bytes[n++] = f0;
    if (f1 >= 0) bytes[n++] = f1;
  }
  return bytes;
}
