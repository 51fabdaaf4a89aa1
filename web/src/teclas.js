// The keys of the page's keyboard as the DOS machine gets them. The emulator
// takes key codes of its own (those of GLFW) for a keyboard with the US
// layout, which DOS uses when no other is loaded. A character key is sent
// as the keys that type that character there (with Shift when it needs it),
// so that '>' or ':' typed on any keyboard reaches DOS as itself; the other
// keys go by their place.

const SHIFT = 340;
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

// The key presses ([code, pressed]) a keydown event becomes, or null when DOS
// has no use for it. ESPERA between two stands for a pause: DOS reads the
// keyboard a frame at a time, and misses a key released as it is pressed.
export function pressionar(evento) {
  const c = evento.key.length === 1 ? POR_CARACTERE.get(evento.key) : undefined;
  if (c !== undefined && !evento.ctrlKey && !evento.altKey) {
    const trocar = c.shift !== evento.shiftKey;
    const shift = trocar ? [[SHIFT, c.shift]] : [];
    const desfazer = trocar ? [[SHIFT, !c.shift]] : [];
    return [...shift, [c.codigo, true], ESPERA, [c.codigo, false], ...desfazer];
  }
  const codigo = POR_LUGAR[evento.code] ?? POR_CARACTERE.get(evento.key?.toLowerCase())?.codigo;
  return codigo === undefined ? null : [[codigo, true]];
}

// The key releases of a keyup event: character keys were released already.
export function soltar(evento) {
  const c = evento.key.length === 1 ? POR_CARACTERE.get(evento.key) : undefined;
  if (c !== undefined && !evento.ctrlKey && !evento.altKey) return [];
  const codigo = POR_LUGAR[evento.code] ?? POR_CARACTERE.get(evento.key?.toLowerCase())?.codigo;
  return codigo === undefined ? [] : [[codigo, false]];
}
