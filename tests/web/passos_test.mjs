// Passo a passo in the page, in Debian's Chromium, headless: for every
// example and a few programs with jumps, loops and an echoed screen, a step
// run stops at exactly the program lines a plain Executar runs, in order,
// runs the same batch lines, and leaves the same DOS screen; the key the
// user types reaches the program's ESCOLHA and never a stop. The plain run
// is followed by the emulator's log of each line DOS reads, which the page's
// stepping is built on: the first test pins that the emulator still sends it.
//
//   node passos_test.mjs build/web

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {abrirnavegador} from './navegador.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [pagina] = process.argv.slice(2).map((p) => path.resolve(p));
const PARADA = /^PAUSE >NUL PASSO (\d+) /;

let endereco;
let navegador;
let fechar;
const rascunho = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-passos-teste-'));

before(async () => {
  assert.ok(fs.existsSync(path.join(pagina, 'index.html')), `sem página em ${pagina} (make web)`);
  ({navegador, endereco, fechar} = await abrirnavegador(pagina, rascunho));
});

after(async () => {
  await fechar?.();
  fs.rmSync(rascunho, {recursive: true, force: true});
});

async function abrirpagina() {
  const contexto = await navegador.createBrowserContext();
  const p = await contexto.newPage();
  const erros = [];
  p.on('pageerror', (e) => erros.push(e.message));
  await p.setViewport({width: 1366, height: 768});
  await p.goto(`${endereco}?relogio=2001-03-05T09:15:42`);
  await p.waitForSelector('body[data-pronto="tradutor"]');
  // Every line DOS reads, from the batch file's start, as the emulator logs it.
  await p.evaluate(() => {
    window.lidas = [];
    lumivara.dos.aoler = (linha) => window.lidas.push(linha);
  });
  return {
    p,
    async fechar() {
      await contexto.close();
      assert.deepEqual(erros, [], 'erros de JavaScript');
    },
  };
}

// A line without its characters past ASCII, which the emulator's log loses.
const ascii = (l) => l.replace(/[^\x00-\x7f]/g, '');

const esperar = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens an example from the Exemplos menu, or puts a program's text in the editor.
async function carregar(p, {exemplo, texto}) {
  if (exemplo) {
    await p.click('xpath/.//div[@class="menu"]/button[text()="Exemplos"]');
    await p.click(`xpath/.//div[@class="menu"]/ul/li/button[span[text()="${exemplo}"]]`);
    await p.waitForFunction((n) => lumivara.trabalho.nomes.programa === n, {}, exemplo);
  } else {
    await p.evaluate((t) => {
      const v = lumivara.programa;
      v.dispatch({changes: {from: 0, to: v.state.doc.length, insert: t}});
    }, texto);
  }
  await p.waitForFunction(() => document.body.dataset.emdia === 'sim');
}

// The lines DOS read in the last run, from the batch file's first line to
// its end, once it has ended; keys are typed one at a time whenever the
// program waits for one, and F10 is pressed at every stop of a step run.
async function rodar(p, {teclas = [], passo = false}) {
  await p.evaluate(() => { window.lidas = []; });
  if (passo) {
    await p.keyboard.down('Control');
    await p.keyboard.press('F5');
    await p.keyboard.up('Control');
  } else {
    await p.keyboard.press('F5');
  }
  const fila = [...teclas];
  const limite = Date.now() + 60000;
  let passos = 0;
  for (;;) {
    assert.ok(Date.now() < limite, `o programa não terminou: ${JSON.stringify(await p.evaluate(() => [lumivara.dos.estado, window.lidas.slice(-5), document.querySelector("dialog[open]")?.id]))}`);
    const e = await p.evaluate(() => ({
      estado: lumivara.dos.estado, fim: window.lidas.includes('@REM FIM DO PROJETO.BAT'),
      passos: Number(document.body.dataset.passos || 0), ativo: lumivara.passos.ativo,
    }));
    if (e.fim) break;
    if (e.estado === 'esperando' && fila.length > 0) {
      // The next key only for the next wait: DOS has read a line since.
      const lidas = await p.evaluate(() => window.lidas.length);
      await p.keyboard.type(fila.shift());
      await p.waitForFunction((n) => window.lidas.length > n, {timeout: 60000}, lidas);
    } else if (passo && e.estado === 'passo' && e.passos > passos) {
      passos = e.passos;
      await p.keyboard.press('F10');
    } else {
      await esperar(20);
    }
  }
  assert.deepEqual(fila, [], 'teclas que o programa não pediu');
  // Time to draw the last of the screen.
  await esperar(700);
  const lidas = await p.evaluate(() => window.lidas);
  const inicio = lidas.indexOf(' PROJETO.BAT');
  return lidas.slice(inicio + 1, lidas.indexOf('@REM FIM DO PROJETO.BAT'));
}

// The DOS screen's pixels.
const tela = (p) => p.$eval('#tela', (t) => Array.from(
  t.getContext('2d').getImageData(0, 0, t.width, t.height).data));

// Two screens agree but for the cursor: every pixel that differs lies in
// one character cell, where the cursor blinks.
function mesmatela(a, b, largura, rotulo) {
  assert.equal(a.length, b.length, rotulo);
  let [x0, y0, x1, y1] = [Infinity, Infinity, -1, -1];
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
    const x = (i / 4) % largura;
    const y = Math.floor(i / 4 / largura);
    [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x), Math.max(y1, y)];
  }
  assert.ok(x1 < 0 || (x1 - x0 < 8 && y1 - y0 < 16),
            `${rotulo}: as telas diferem de (${x0}, ${y0}) a (${x1}, ${y1})`);
}

// The program lines a plain run ran, in order, from the lines DOS read: each
// is found in the listing as DOS reads a batch file (the next line that is
// no label at its first byte and not empty, or the line after the label a
// GOTO of the line before named), and a line of blanks runs nothing.
function linhasrodadas(lidas, listagem, mapa) {
  const semparametros = (l) => ascii(l.replace(/%[0-9]/g, ''));
  const proxima = (i) => {
    let j = i + 1;
    while (j < listagem.length && (listagem[j] === '' || listagem[j].startsWith(':'))) ++j;
    return j;
  };
  const indices = [];
  let atual = -1;
  let anterior = '';
  for (const lida of lidas) {
    let j = proxima(atual);
    if (semparametros(listagem[j] ?? '') !== ascii(lida)) {
      const rotulo = /\bGOTO\s+(\S+)/i.exec(anterior)?.[1];
      assert.ok(rotulo, `a linha ${JSON.stringify(lida)} não segue ${JSON.stringify(anterior)}`);
      const alvo = listagem.findIndex((l) => new RegExp(`^\\s*:${rotulo}(\\s|$)`, 'i').test(l));
      assert.ok(alvo >= 0, `sem o rótulo ${rotulo}`);
      j = proxima(alvo);
      assert.equal(semparametros(listagem[j] ?? ''), ascii(lida), `depois de GOTO ${rotulo}`);
    }
    indices.push(j);
    atual = j;
    anterior = lida;
  }
  const linhas = [];
  for (const i of indices) {
    if (listagem[i].trim() === '') continue;
    let k = 0;
    while (k + 1 < mapa.length && mapa[k + 1] <= i) ++k;
    const linha = i >= mapa[0] && i < mapa[mapa.length - 1] ? k + 1 : 0;
    if (linha && linha !== linhas[linhas.length - 1]) linhas.push(linha);
  }
  return linhas;
}

// The plain listing's lines of the last step run (the step listing without
// its stops), its plain map, and the program lines it stopped at, in order.
const dopasso = (p) => p.evaluate(() => {
  const ps = lumivara.passos;
  const texto = new TextDecoder('windows-1252').decode(ps.passo.listagem);
  const linhas = texto.split('\r\n').slice(0, -1);
  const dasparadas = new Set(ps.passo.paradas.map((x) => x.primeira));
  return {
    listagem: linhas.filter((_, i) => !dasparadas.has(i)),
    mapa: Array.from(ps.mapa),
    caminho: [...ps.caminho],
    vezes: Object.fromEntries(ps.vezes),
    escolha: ps.escolha,
  };
});

const CASOS = [
  ...fs.readdirSync(path.join(raiz, 'exemplos')).filter((n) => n.endsWith('.lum')).sort()
    .map((exemplo) => ({nome: exemplo, exemplo, teclas: {'menu.lum': ['2'], 'bloco.lum': ['n'], 'listagem.lum': [' ']}[exemplo] ?? []})),
  // The menu's other ways: the last option, and the first, which falls through.
  {nome: 'menu.lum com 3', exemplo: 'menu.lum', teclas: ['3']},
  {nome: 'menu.lum com 1', exemplo: 'menu.lum', teclas: ['1']},
  {nome: 'bloco.lum com S', exemplo: 'bloco.lum', teclas: ['s']},
  // Jumps forward and a loop that runs three times, its files on drive C.
  {nome: 'saltos e volta', teclas: [], texto: [
    'DESLTELA', 'MOSTRAR inicio', 'VÁPARA MEIO', 'MOSTRAR nunca', 'COMANDO_DE_LOTE: :MEIO',
    'COMANDO_DE_LOTE: :VOLTA', 'MOSTRAR volta', '$SE $EXISTE B.TXT $ENTÃO VÁPARA SAIR',
    'COMANDO_DE_LOTE: IF EXIST A.TXT ECHO b> B.TXT', 'COMANDO_DE_LOTE: ECHO a> A.TXT',
    'VÁPARA VOLTA', 'COMANDO_DE_LOTE: :SAIR', 'APAGAR A.TXT', 'APAGAR B.TXT', 'MOSTRAR fim'].join('\n')},
  // No DESLTELA: DOS shows every command, and the screen scrolls.
  {nome: 'com eco', teclas: [], texto: [
    'MOSTRAR um', '| nada', 'MOSTRAR dois', 'PRÓX.LINHA', 'MOSTRAR três', 'MOSTRAR quatro',
    'MOSTRAR cinco', 'MOSTRAR seis', 'MOSTRAR sete', 'MOSTRAR oito', 'MOSTRAR nove', 'DESLTELA',
    'MOSTRAR dez', 'LIGARTELA', 'MOSTRAR onze'].join('\n')},
];

describe('passo a passo na página', () => {
  test('o emulador informa cada linha que o DOS lê ([LOG_EXEC])', async () => {
    const {p, fechar} = await abrirpagina();
    await carregar(p, {texto: 'DESLTELA\nMOSTRAR Oi'});
    const lidas = await rodar(p, {});
    // The header and the program's two lines, as the batch file holds them
    // (the log reads the bytes past ASCII as UTF-8, and loses them).
    assert.deepEqual(lidas.slice(0, 4).map(ascii),
                     ['ECHO OFF', 'REM --CRIADO EM CDIGO LUMIVARA--', 'REM --EM 05/03/2001 S 09:15:42--', 'ECHO ON']);
    assert.deepEqual(lidas.slice(4), [' ECHO OFF', ' ECHO Oi']);
    await fechar();
  });

  for (const caso of CASOS) {
    test(`${caso.nome}: o passo a passo para nas linhas que rodam, e a tela é a mesma`, async () => {
      const {p, fechar} = await abrirpagina();
      await carregar(p, caso);
      const plano = await rodar(p, {teclas: caso.teclas});
      const largura = await p.$eval('#tela', (t) => t.width);
      const telaplana = await tela(p);
      const passo = await rodar(p, {teclas: caso.teclas, passo: true});
      const telapasso = await tela(p);
      const d = await dopasso(p);
      // The same batch lines, in the same order, once the stops are left out.
      assert.deepEqual(passo.filter((l) => !PARADA.test(l)), plano, caso.nome);
      assert.deepEqual(d.caminho, linhasrodadas(plano, d.listagem, d.mapa), caso.nome);
      mesmatela(telaplana, telapasso, largura, caso.nome);
      // The counts add up to the steps, and the last line shown is gone.
      assert.equal(Object.values(d.vezes).reduce((a, b) => a + b, 0), d.caminho.length);
      assert.equal(await p.evaluate(() => document.querySelectorAll('#programa .cm-passo').length), 0);
      await fechar();
    });
  }

  // The key typed at a stop waits for the program's ESCOLHA; the one typed
  // while it waits answers it, and Estado do DOS says what it gave.
  test('a tecla do aluno vai para o ESCOLHA, nunca para um passo', async () => {
    const {p, fechar} = await abrirpagina();
    await carregar(p, {exemplo: 'bloco.lum'});
    await p.evaluate(() => { window.lidas = []; });
    await p.keyboard.down('Control');
    await p.keyboard.press('F5');
    await p.keyboard.up('Control');
    const parada = async (k) => {
      await p.waitForFunction((k) => lumivara.dos.estado === 'passo' && lumivara.passos.atual === k, {timeout: 10000}, k);
    };
    await parada(1);
    await p.keyboard.press('F10');
    await parada(3);
    // Line 3 is highlighted in the editor, its batch line in the batch view.
    assert.deepEqual(await p.evaluate(() => [...document.querySelectorAll('#programa .cm-passo')].map((e) => e.textContent)),
                     ['MOSTRAR Voce gosta de programar? Aperte S ou N.']);
    assert.deepEqual(await p.evaluate(() => [...document.querySelectorAll('#lote .cm-passo')].map((e) => e.textContent)),
                     [' ECHO Voce gosta de programar? Aperte S ou N.']);
    await p.keyboard.press('F10');
    await parada(5);
    // Typed at the stop before ESCOLHA: kept from DOS.
    await p.keyboard.type('n');
    await esperar(300);
    assert.equal(await p.evaluate(() => lumivara.dos.estado), 'passo');
    await p.keyboard.press('F10');
    await p.waitForFunction(() => lumivara.dos.estado === 'esperando');
    await p.keyboard.type('s');
    await parada(7);
    assert.match(await p.$eval('#ed-escolha', (e) => e.textContent), /tecla S na linha 5 .*\$ESCOLHA 1, ERRORLEVEL 1/);
    // Continuar: S skips the block, to the end.
    await p.keyboard.press('F9');
    await p.waitForFunction(() => !lumivara.passos.ativo, {timeout: 10000});
    const d = await dopasso(p);
    assert.deepEqual(d.caminho, [1, 3, 5, 7, 11]);
    assert.deepEqual(d.escolha, {linha: 5, teclas: 'SN', tecla: 'S', errorlevel: 1});
    // The counts stay beside the lines that ran, none beside the others.
    const vezes = await p.evaluate(() => [...document.querySelectorAll('#programa .cm-vezes .cm-gutterElement')]
      .map((e) => e.textContent).filter((t) => t !== ''));
    assert.deepEqual(vezes, ['1×', '1×', '1×', '1×', '1×']);
    await fechar();
  });
});
