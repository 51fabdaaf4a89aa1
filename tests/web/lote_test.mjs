// The batch view's changes from one listing to the next (web/src/mudancasdolote.js):
// applied to the view of the old listing, they must give the view of the new
// one, and a keystroke's listing must change only the lines that differ.
//
//   node lote_test.mjs

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {mudancasdolote, textodolote} from '../../web/src/mudancasdolote.js';

const bytes = (linhas) => Buffer.from(linhas.map((l) => `${l}\r\n`).join(''), 'latin1');

// The changes applied as CodeMirror applies them: positions of the old text.
function aplicar(texto, mudancas) {
  let r = texto;
  for (const {from, to, insert = ''} of [...mudancas].reverse()) {
    assert.ok(from <= to && to <= texto.length, JSON.stringify({from, to, tamanho: texto.length}));
    r = r.slice(0, from) + insert + r.slice(to);
  }
  return r;
}

function confere(antes, depois) {
  const mudancas = mudancasdolote(antes, depois);
  for (let i = 1; i < mudancas.length; ++i) assert.ok(mudancas[i].from >= mudancas[i - 1].to, 'fora de ordem');
  assert.equal(aplicar(textodolote(antes), mudancas), textodolote(depois));
  return mudancas;
}

// A listing of n lines as a long program gives: a header with the clock,
// then lines of its own.
const lista = (n, hora = '09:15:42', muda = -1) => bytes([
  `@REM Feito em 05/03/2001 ${hora}`, ...Array.from({length: n}, (_, i) => (i === muda ? `ECHO linha ${i}X` : `ECHO linha ${i}`)),
]);

test('uma tecla muda só a linha do relógio e as linhas dela, longe uma da outra', () => {
  const mudancas = confere(lista(2000), lista(2000, '09:15:43', 1000));
  assert.deepEqual(mudancas.map((m) => m.insert), ['@REM Feito em 05/03/2001 09:15:43\n', 'ECHO linha 1000X\n']);
});

test('linhas que entram, saem e mudam, no começo, no meio e no fim', () => {
  const base = Array.from({length: 300}, (_, i) => `ECHO ${i} ${'x'.repeat(i % 7)}`);
  const casos = [
    ['linhas novas no meio', [...base.slice(0, 150), 'A', 'B', ...base.slice(150)]],
    ['linhas a menos no meio', [...base.slice(0, 100), ...base.slice(140)]],
    ['a última linha muda', [...base.slice(0, -1), 'FIM']],
    ['as últimas linhas saem', base.slice(0, 250)],
    ['linhas novas no fim', [...base, 'X', 'Y']],
    ['linhas novas no começo', ['X', ...base]],
    ['a primeira linha sai', base.slice(1)],
    ['duas linhas iguais repetidas', [...base.slice(0, 10), base[9], ...base.slice(10)]],
    ['tudo sai', []],
    ['tudo muda', base.map((l) => `${l}!`)],
  ];
  for (const [caso, linhas] of casos) {
    assert.doesNotThrow(() => confere(bytes(base), bytes(linhas)), caso);
    assert.doesNotThrow(() => confere(bytes(linhas), bytes(base)), `${caso}, ao contrário`);
  }
  confere(bytes([]), bytes([]));
});

test('um LF sozinho dentro de uma linha e os bytes altos do Windows-1252', () => {
  const antes = Buffer.concat([bytes(['ECHO a']), Buffer.from('ECHO \n\x80\x81\x9F\xFF\r\n', 'latin1'), bytes(['ECHO b'])]);
  const depois = Buffer.concat([bytes(['ECHO a']), Buffer.from('ECHO \n\x80\x82\x9F\xFF\r\n', 'latin1'), bytes(['ECHO b'])]);
  const [m] = confere(antes, depois);
  assert.equal(m.insert, 'ECHO \u240A\u20AC\u201A\u0178\u00FF\n');
});

test('uma listagem que não termina em CR LF não dá mudanças', () => {
  assert.equal(mudancasdolote(bytes(['A']), Buffer.from('A\r\nB', 'latin1')), null);
  assert.equal(mudancasdolote(Buffer.from('A\r', 'latin1'), bytes(['A'])), null);
});

// Edits at random places of random listings, with a fixed seed.
test('edições ao acaso', () => {
  let semente = 12345;
  const acaso = (n) => {
    semente = (semente * 1103515245 + 12345) % 2147483648;
    return semente % n;
  };
  const linha = () => Array.from({length: acaso(30)}, () => 'ab \n\xE7\x80Z'[acaso(8)]).join('');
  for (let vez = 0; vez < 1000; ++vez) {
    // Short listings and long ones, where the texts get in step again.
    const linhas = Array.from({length: acaso(vez % 2 ? 400 : 12)}, linha);
    const outras = [...linhas];
    for (let e = acaso(4); e >= 0; --e) {
      const onde = acaso(outras.length + 1);
      const tipo = acaso(3);
      if (tipo === 0) outras.splice(onde, 0, ...Array.from({length: acaso(5) + 1}, linha));
      else if (tipo === 1) outras.splice(onde, acaso(5) + 1);
      else if (onde < outras.length) outras[onde] = linha();
    }
    confere(bytes(linhas), bytes(outras));
  }
});
