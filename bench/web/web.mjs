// Benchmarks of the web edition, with their targets:
//   1. the WebAssembly translator under Node on the program of 1 000 000 lines
//      against the native lumivara-compilar on the same file (a process);
//   2. the page ready to type in (and its translator loaded) after a load
//      from 127.0.0.1, in headless Chromium;
//   3. the batch view refreshed after a keystroke on a program of 5 000 lines.
// Each prints its figure beside its target; the script ends with 1 when one
// misses it.
//
//   node --no-experimental-fetch web.mjs build/web build/src/cli/lumivara-compilar

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {servir} from '../../web/servidor.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const exigir = createRequire(path.join(raiz, 'web/package.json'));
const puppeteer = exigir('puppeteer-core');
const [pagina, compilar] = process.argv.slice(2).map((p) => path.resolve(p));
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const REPETICOES = 7;

// The lines of the benchmarks' generated program (bench/comum.cpp): every
// command word, in turn.
const MODELOS = [
  'MOSTRAR Bom dia, mundo de todos',
  'COPIAR A.TXT PARA C:\\DESTINO',
  'ENTRAR PROGRAMA',
  'ENTRARESP OUTRO.BAT ARG',
  'APAGAR VELHO.TXT',
  'APAGARSUBN\xCDVEIS C:\\TEMP',
  'MOVER A.TXT PARA C:\\B',
  'CRIAR\\ C:\\JOGOS',
  'CRIAR. NOTAS.TXT',
  'CRIARFIM',
  'LIGARTELA',
  'DESLTELA',
  'LIMPARTELA',
  'LINHA',
  'LINHA-',
  'LINHA.',
  'LINHA-.',
  'LINHA-:',
  'LINHA--:',
  'LINHA-O',
  'PR\xD3X.LINHA',
  'MOSTRAR\\ C:\\ P\xC1G SUBN\xCDVEIS',
  'PAUSA',
  'PASTA JOGOS',
  'UNIDADE A:',
  'RENOMEAR A.TXT B.TXT',
  'FORMATAR A:',
  'R\xD3TULO A: DISCO',
  'MOSTRAR. LEIA.TXT',
  'VERS\xC3O',
  'TIPOS *.BAT ABRA-OS',
  'IMPRIMIR1 Ol\xE1 mundo',
  'IMPRIMIR CARTA.TXT',
  '/BLOCO LER',
  'ESCOLHA SN',
  'COMPARAR A.TXT B.TXT',
  '>MOSTRAR< Texto centrado aqui',
  '>>MOSTRAR Texto \xE0 direita',
  'COMANDO_DE_LOTE: SET X=1',
  'LETR\xC3O O I',
  'OP\xC7\xD5ES SN RESP',
  'OP\xC7\xC3O: 2',
  'FIMDAOP\xC7\xC3O 2',
  'FIMDASOP\xC7\xD5ES',
  'TEXTO NADA.TXT',
  '$SE (VAR->A) $= (VAR->B) $ENT\xC3O V\xC1PARA FIM',
  '$SE $EXISTE ARQ.TXT $ENT\xC3O $BLOCO LER',
  'MOSTRAR Ol\xE1 | coment\xE1rio',
  'V\xC1PARA $FIM',
  'MOSTRAR VAR->A e VAR->B',
];

function programa(linhas) {
  const partes = [];
  for (let i = 0; i < linhas; ++i) partes.push(MODELOS[i % MODELOS.length], '\r\n');
  return Buffer.from(partes.join(''), 'latin1');
}

const menor = (v) => Math.min(...v);
const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
let falhas = 0;

function figura(nome, medida, referencia, razao, meta) {
  const ok = razao < meta;
  if (!ok) ++falhas;
  console.log(`${nome}: ${medida} | ${referencia} | ${razao.toFixed(2)} | < ${meta} | ${ok ? 'ok' : 'NÃO'}`);
}

// ---- 1. The translator in WebAssembly under Node

async function tradutor() {
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-bench-web-'));
  try {
    const arquivo = path.join(pasta, 'grande.lum');
    const bytes = programa(1000000);
    fs.writeFileSync(arquivo, bytes);
    const LumivaraNucleo = exigir(path.join(pagina, 'lumivara-nucleo.js'));
    const nucleo = await LumivaraNucleo();
    const t = new nucleo.Tradutor();
    const pedido = {programa: bytes, data: '05/03/2001', hora: '09:15:42'};
    const wasm = [];
    const nativo = [];
    let tamanho = 0;
    for (let i = 0; i < REPETICOES; ++i) {
      // In turn, so that a change in the machine's load falls on both.
      let t0 = performance.now();
      const r = t.traduzir(pedido);
      wasm.push(performance.now() - t0);
      tamanho = r.listagem.length;
      t0 = performance.now();
      // The translation alone, as traduzir makes it: no warnings.
      const n = spawnSync(compilar, ['--sem-avisos', '-o', path.join(pasta, 'GRANDE.BAT'), arquivo], {
        env: {PATH: process.env.PATH, SOURCE_DATE_EPOCH: '983783742', TZ: 'UTC', LC_ALL: 'C'},
        stdio: ['ignore', 'ignore', 'pipe'],
      });
      nativo.push(performance.now() - t0);
      if (n.status !== 0) throw new Error(n.stderr.toString());
    }
    if (fs.statSync(path.join(pasta, 'GRANDE.BAT')).size !== tamanho) {
      throw new Error('a listagem do WebAssembly não tem o tamanho da do lumivara-compilar');
    }
    t.liberar();
    figura('1 tradutor em WebAssembly, 1 000 000 linhas (no Node, a tradução com a cópia na ida e na volta)',
           ms(menor(wasm)), `lumivara-compilar (processo): ${ms(menor(nativo))}`,
           menor(wasm) / menor(nativo), 2);
  } finally {
    fs.rmSync(pasta, {recursive: true, force: true});
  }
}

// ---- 2 and 3. The page in Chromium

async function pagina_() {
  const servidor = await servir(pagina);
  const endereco = `http://127.0.0.1:${servidor.address().port}/`;
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-bench-chromium-'));
  const navegador = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir: perfil,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
  try {
    // 2. From the start of the navigation to the editor taking keys, and to
    // the translator loaded; each load in a fresh context (nothing cached).
    const editor = [];
    const completa = [];
    for (let i = 0; i < REPETICOES; ++i) {
      const contexto = await navegador.createBrowserContext();
      const p = await contexto.newPage();
      await p.setViewport({width: 1366, height: 768});
      await p.goto(endereco);
      await p.waitForSelector('body[data-pronto="tradutor"]');
      const [e, c] = await p.evaluate(() => [lumivara.medidas.editor, lumivara.medidas.tradutor]);
      editor.push(e);
      completa.push(c);
      await contexto.close();
    }
    figura('2 página pronta para digitar (editor com o foco)', ms(menor(editor)), 'meta: 1000 ms',
           menor(editor) / 1000, 1);
    figura('2 página com o tradutor carregado', ms(menor(completa)), 'meta: 1000 ms',
           menor(completa) / 1000, 1);

    // 3. A key typed in the middle of a program of 5 000 lines, until the
    // batch view shows the new listing (the next frame after it changed).
    const contexto = await navegador.createBrowserContext();
    const p = await contexto.newPage();
    await p.setViewport({width: 1366, height: 768});
    await p.goto(endereco);
    await p.waitForSelector('body[data-pronto="tradutor"]');
    const texto = programa(5000).toString('latin1').replaceAll('\r\n', '\n');
    await p.evaluate((t) => lumivara.programa.dispatch({changes: {from: 0, insert: t}}), texto);
    await p.waitForFunction(() => lumivara.lote.state.doc.lines > 5000);
    await p.evaluate(() => {
      const l = lumivara.programa.state.doc.line(2500);
      lumivara.programa.dispatch({selection: {anchor: l.to}});
      lumivara.programa.focus();
    });
    const tempos = [];
    for (let i = 0; i < 21; ++i) {
      await p.evaluate(() => {
        window.medida = new Promise((resolver) => {
          let inicio = 0;
          document.addEventListener('keydown', (e) => { inicio = e.timeStamp; }, {capture: true, once: true});
          const antes = document.body.dataset.traduzido;
          const observador = new MutationObserver(() => {
            if (document.body.dataset.traduzido === antes) return;
            observador.disconnect();
            requestAnimationFrame(() => resolver(performance.now() - inicio));
          });
          observador.observe(document.body, {attributes: true});
        });
      });
      await p.keyboard.press(i % 2 ? 'Backspace' : 'X');
      tempos.push(await p.evaluate(() => window.medida));
      await new Promise((r) => setTimeout(r, 100));
    }
    const linhas = await p.evaluate(() => lumivara.lote.state.doc.lines);
    figura(`3 visão do arquivo de lote depois de uma tecla, 5 000 linhas (${linhas} no lote; mediana de ${tempos.length}, a pior ${ms(Math.max(...tempos))})`,
           ms(mediana(tempos)), 'meta: 50 ms', mediana(tempos) / 50, 1);
    await contexto.close();
  } finally {
    await navegador.close();
    servidor.close();
    fs.rmSync(perfil, {recursive: true, force: true});
  }
}

console.log('figura: medida | referência | razão | meta |');
await tradutor();
await pagina_();
process.exit(falhas ? 1 : 0);
