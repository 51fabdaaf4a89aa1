// The keys of the page's keyboard as the DOS machine gets them. The emulator
// takes key codes of its own (those of GLFW) for a keyboard with the US
// layout, which DOS uses when no other is loaded. A character key is sent
// as the keys that type that character there (with Shift when it needs it),
// so that '>' or ':' typed on any keyboard reaches DOS as itself; the other
// keys go by their place. With the Brazilian keyboard loaded in DOS (KEYB BR
// 850), the same keys type other characters: a character is then sent as the
// keys of that layout, an accented letter as its dead key and the letter.

const SHIFT = 340;
const ALTGR = 346;
export const ESPERA = null;

// Keys that type no character, by KeyboardEvent.code.
export const POR_LUGAR = {
  Escape: 256, Enter: 257, NumpadEnter: 335, Tab: 258, Backspace: 259, Insert: 260, Delete: 261,
  ArrowRight: 262, ArrowLeft: 263, ArrowDown: 264, ArrowUp: 265, PageUp: 266, PageDown: 267,
  Home: 268, End: 269, CapsLock: 280, ScrollLock: 281, NumLock: 282, PrintScreen: 283, Pause: 284,
  F1: 290, F2: 291, F3: 292, F4: 293, F5: 294, F6: 295, F7: 296, F8: 297, F9: 298, F10: 299,
  F11: 300, F12: 301, ShiftLeft: 340, ControlLeft: 341, AltLeft: 342, ShiftRight: 344,
  ControlRight: 345, AltRight: 346,
};

// Characters and the US keyboard's keys for them: without Shift, then with.
const SEM = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./ ";
const COM = '~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:"ZXCVBNM<>? ';
const CODIGOS = [96, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 45, 61, 81, 87, 69, 82, 84, 89, 85,
  73, 79, 80, 91, 93, 92, 65, 83, 68, 70, 71, 72, 74, 75, 76, 59, 39, 90, 88, 67, 86, 66, 78, 77,
  44, 46, 47, 32];

export const POR_CARACTERE = new Map();
CODIGOS.forEach((codigo, i) => {
  POR_CARACTERE.set(SEM[i], {codigo, shift: false});
  if (!POR_CARACTERE.has(COM[i])) POR_CARACTERE.set(COM[i], {codigo, shift: true});
});

// The Brazilian layout of DOS, where it differs from the US one: each
// character and its key (GLFW's code of the US key in that place), with
// Shift or AltGr.
const BR = new Map([
  ["'", {codigo: 96, shift: false}], ['"', {codigo: 96, shift: true}],
  ['ç', {codigo: 59, shift: false}], ['Ç', {codigo: 59, shift: true}],
  [';', {codigo: 47, shift: false}], [':', {codigo: 47, shift: true}],
  ['[', {codigo: 93, shift: false}], ['{', {codigo: 93, shift: true}],
  [']', {codigo: 92, shift: false}], ['}', {codigo: 92, shift: true}],
  ['/', {codigo: 81, altgr: true}], ['?', {codigo: 87, altgr: true}],
  ['\\', {codigo: 47, altgr: true}], ['º', {codigo: 92, altgr: true}], ['ª', {codigo: 93, altgr: true}],
]);
// Characters of the US table that the Brazilian layout puts elsewhere or
// makes dead keys, with no key of their own there.
const SEM_BR = new Set(['`', '~', '^', '|']);
// The dead keys of the Brazilian layout, by the combining mark they add.
const MORTAS = {
  '\u0301': {codigo: 91, shift: false}, '\u0300': {codigo: 91, shift: true},
  '\u0303': {codigo: 39, shift: false}, '\u0302': {codigo: 39, shift: true},
  '\u0308': {codigo: 54, shift: true},
};

// The keys ({codigo, shift, altgr}) that type a character, in order, or null.
function toques(caractere, br) {
  if (!br) {
    const c = POR_CARACTERE.get(caractere);
    return c ? [c] : null;
  }
  const c = BR.get(caractere) ?? (SEM_BR.has(caractere) ? undefined : POR_CARACTERE.get(caractere));
  if (c) return [c];
  const [letra, marca] = caractere.normalize('NFD');
  const morta = MORTAS[marca];
  const base = letra && POR_CARACTERE.get(letra);
  return morta && base && caractere.normalize('NFD').length === 2 ? [morta, base] : null;
}

// The key presses ([code, pressed]) a keydown event becomes, or null when DOS
// has no use for it; br: DOS has the Brazilian keyboard. ESPERA between two
// stands for a pause: DOS reads the keyboard a frame at a time, and misses a
// key released as it is pressed.
export function pressionar(evento, br = false) {
  const lista = evento.key.length === 1 && !evento.ctrlKey && !evento.altKey
    ? toques(evento.key, br) : null;
  if (lista) {
    const pressoes = [];
    for (const c of lista) {
      const shift = Boolean(c.shift);
      const trocar = shift !== evento.shiftKey;
      if (trocar) pressoes.push([SHIFT, shift]);
      if (c.altgr) pressoes.push([ALTGR, true]);
      pressoes.push([c.codigo, true], ESPERA, [c.codigo, false]);
      if (c.altgr) pressoes.push([ALTGR, false]);
      if (trocar) pressoes.push([SHIFT, !shift]);
    }
    return pressoes;
  }
  const codigo = POR_LUGAR[evento.code] ?? POR_CARACTERE.get(evento.key?.toLowerCase())?.codigo;
  return codigo === undefined ? null : [[codigo, true]];
}

// The key releases of a keyup event: character keys were released already.
export function soltar(evento, br = false) {
  if (evento.key.length === 1 && !evento.ctrlKey && !evento.altKey && toques(evento.key, br)) return [];
  const codigo = POR_LUGAR[evento.code] ?? POR_CARACTERE.get(evento.key?.toLowerCase())?.codigo;
  return codigo === undefined ? [] : [[codigo, false]];
}
