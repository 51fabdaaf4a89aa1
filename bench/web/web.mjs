// Benchmarks of the web edition, with their targets:
//   1. the WebAssembly translator under Node on the program of 1 000 000 lines
//      against the native lumivara-compilar on the same file (a process);
//   2. the page ready to type in (and its translator loaded) after a load
//      from 127.0.0.1, in headless Chromium;
//   3. the batch view refreshed after a keystroke on a program of 5 000 lines;
//  14. Executar of a program of 10 lines on a warm page, until its output is drawn;
//  15. Parar of an endless loop, until the machine's worker is gone, the
//      processor is given back and Executar runs again;
//  16. with the processor slowed 4 times, keys typed at a typist's pace on
//      a program of 50 000 lines, each until the next frame, and
//  17. a key after a pause in the typing, until the batch view shows the
//      new listing;
//  18. a step of Passo a passo: from F10 until the next line is highlighted;
//  19. Executar devagar at its fastest on exemplos/menu.lum, its key given,
//      against Executar of the same with the same key.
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
// FIGURAS=14,15 runs only those figures (the page's 2 and 3 go together).
const FIGURAS = process.env.FIGURAS?.split(',').map(Number);
const medir = (...n) => !FIGURAS || n.some((f) => FIGURAS.includes(f));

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
    if (medir(2, 3)) {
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
    }
    if (medir(14)) await executarquente(navegador, endereco);
    if (medir(15)) await pararlaco(navegador, endereco);
    if (medir(16, 17)) await teclalenta(navegador, endereco);
    if (medir(18)) await umpasso(navegador, endereco);
    if (medir(19)) await devagar(navegador, endereco);
  } finally {
    await navegador.close();
    servidor.close();
    fs.rmSync(perfil, {recursive: true, force: true});
  }
}

// ---- 14 and 15. DOS in the page

// A fresh context's page at 1366×768, its translator loaded, with texto (a
// program) typed in; resolves once the batch view shows it.
async function novapagina(navegador, endereco, texto = '') {
  const contexto = await navegador.createBrowserContext();
  const p = await contexto.newPage();
  await p.setViewport({width: 1366, height: 768});
  await p.goto(endereco);
  await p.waitForSelector('body[data-pronto="tradutor"]');
  if (texto) {
    await p.evaluate((t) => lumivara.programa.dispatch({changes: {from: 0, insert: t}}), texto);
    await p.waitForFunction(() => document.body.dataset.emdia === 'sim', {timeout: 300000});
  }
  return {contexto, p};
}

const esperar = (ms) => new Promise((r) => setTimeout(r, ms));

// Seconds of processor the pages' renderer processes (their workers
// included) have spent, from the browser's own account of its processes.
async function processador(cdp) {
  return (await cdp.send('SystemInfo.getProcessInfo')).processInfo
    .filter((i) => i.type === 'renderer').reduce((a, i) => a + i.cpuTime, 0);
}

// Executar, until DOS is in estado; milliseconds from the click.
async function executar(p, estado) {
  const t0 = performance.now();
  await p.evaluate(() => document.getElementById('executar').click());
  await p.waitForFunction((e) => lumivara.dos.estado === e, {timeout: 60000, polling: 10}, estado);
  return performance.now() - t0;
}

async function parar(p) {
  await p.evaluate(() => document.getElementById('parar').click());
  await p.waitForFunction(() => !lumivara.dos.rodando &&
    document.getElementById('estado-dos').textContent.startsWith('O DOS parou'));
}

// 14. Executar of a program of 10 lines on a page that has run one before
// (DOSBox's script and module loaded): from the click until the first frame
// drawn after DOS read the batch file's end, which shows all its output, is
// on the screen (the animation frame after it).
async function executarquente(navegador, endereco) {
  const linhas = Array.from({length: 10}, (_, i) => `MOSTRAR Linha ${i + 1} do programa de dez`);
  const {contexto, p} = await novapagina(navegador, endereco, linhas.join('\n'));
  await executar(p, 'fim');
  await parar(p);
  const tempos = [];
  for (let i = 0; i < REPETICOES; ++i) {
    await esperar(500);
    tempos.push(await p.evaluate(() => new Promise((resolver, rejeitar) => {
      const dos = lumivara.dos;
      const quadro = dos.quadro;
      const inicio = performance.now();
      dos.quadro = function(...args) {
        quadro.apply(this, args);
        if (this.estado !== 'fim') return;
        delete dos.quadro;
        requestAnimationFrame(() => resolver(performance.now() - inicio));
      };
      document.getElementById('executar').click();
      setTimeout(() => rejeitar(new Error('a saída do programa não apareceu em 30 s')), 30000);
    })));
    await parar(p);
  }
  await contexto.close();
  figura(`14 Executar, programa de 10 linhas, página já usada: até a saída na tela (mediana de ${tempos.length}; a melhor ${ms(menor(tempos))}, a pior ${ms(Math.max(...tempos))})`,
         ms(mediana(tempos)), 'meta: 300 ms', mediana(tempos) / 300, 1);
}

// 15. Parar of an endless loop that has run for a while: from the click
// until the machine's worker is gone and the pages' processor falls idle
// (the end of the last 100 ms in which they spent more than 0.3 s per
// second); then Executar must run the program again.
const VOLTA = 'COMANDO_DE_LOTE: :VOLTA\nMOSTRAR volta\nV\xC1PARA VOLTA';
const OCIOSO = 0.3;
async function pararlaco(navegador, endereco) {
  const cdp = await navegador.target().createCDPSession();
  const {contexto, p} = await novapagina(navegador, endereco, VOLTA);
  const tempos = [];
  const denovo = [];
  let ocupado = Infinity;
  await executar(p, 'rodando');
  for (let i = 0; i < 5; ++i) {
    await esperar(1500);
    const c0 = await processador(cdp);
    await esperar(500);
    ocupado = Math.min(ocupado, ((await processador(cdp)) - c0) / 0.5);
    let fim = Infinity;
    const acabou = () => { fim = performance.now(); };
    p.once('workerdestroyed', acabou);
    const amostras = [[performance.now(), await processador(cdp)]];
    const t0 = amostras[0][0];
    await p.evaluate(() => document.getElementById('parar').click());
    while (performance.now() - t0 < 3000) {
      await esperar(100);
      amostras.push([performance.now(), await processador(cdp)]);
    }
    p.off('workerdestroyed', acabou);
    let livre = t0;
    for (let j = 1; j < amostras.length; ++j) {
      const taxa = (amostras[j][1] - amostras[j - 1][1]) / ((amostras[j][0] - amostras[j - 1][0]) / 1000);
      if (taxa > OCIOSO) livre = amostras[j][0];
    }
    tempos.push(Math.max(fim, livre) - t0);
    denovo.push(await executar(p, 'rodando'));
  }
  await parar(p);
  await contexto.close();
  await cdp.detach();
  figura(`15 Parar um laço sem fim (${ocupado.toFixed(1)} núcleo ocupado antes): até o worker do DOS acabar e o processador ficar ocioso (mediana de ${tempos.length}, a pior ${ms(Math.max(...tempos))}; Executar depois: ${ms(mediana(denovo))} até o programa rodar)`,
         ms(mediana(tempos)), 'meta: 1000 ms', mediana(tempos) / 1000, 1);
}

// ---- 16 and 17. A long program on a slow machine

// Milliseconds between the keys of a typist, in figure 16: eight keys a second.
const RITMO = 125;

// With the processor slowed 4 times, keys typed in the middle of a program
// of 50 000 lines. 16: keys typed one after the other at RITMO, each from
// its keydown until the next frame is on the screen. 17: a key after a
// pause in the typing (the page quiet again, its diagnostics shown), until
// the frame after the batch view shows the new listing.
async function teclalenta(navegador, endereco) {
  const texto = programa(50000).toString('latin1').replaceAll('\r\n', '\n');
  const {contexto, p} = await novapagina(navegador, endereco, texto);
  await p.waitForFunction(() => lumivara.lote.state.doc.lines > 50000, {timeout: 120000});
  await p.evaluate(() => {
    const l = lumivara.programa.state.doc.line(25000);
    lumivara.programa.dispatch({selection: {anchor: l.to}, scrollIntoView: true});
    lumivara.programa.focus();
    // "On the screen": the animation frame after the event, and a message
    // posted in it, which comes once the frame is painted.
    window.pintado = (depois) => requestAnimationFrame(() => {
      const canal = new MessageChannel();
      canal.port1.onmessage = depois;
      canal.port2.postMessage(0);
    });
  });
  const sessao = await p.createCDPSession();
  await sessao.send('Emulation.setCPUThrottlingRate', {rate: 4});
  const tecla = (i) => p.keyboard.press(i % 2 ? 'Backspace' : 'X');
  const quietas = [];
  const lotes = [];
  for (let i = 0; i < 21; ++i) {
    await p.evaluate(() => {
      window.medida = new Promise((resolver) => {
        let inicio = 0;
        const r = {};
        const anotar = (nome) => pintado(() => {
          r[nome] = performance.now() - inicio;
          if (r.tecla !== undefined && r.lote !== undefined) resolver(r);
        });
        document.addEventListener('keydown', (e) => {
          inicio = e.timeStamp;
          anotar('tecla');
        }, {capture: true, once: true});
        const antes = document.body.dataset.traduzido;
        const observador = new MutationObserver(() => {
          if (document.body.dataset.traduzido === antes) return;
          observador.disconnect();
          anotar('lote');
        });
        observador.observe(document.body, {attributes: true});
      });
    });
    await tecla(i);
    const r = await p.evaluate(() => window.medida);
    quietas.push(r.tecla);
    lotes.push(r.lote);
    await p.waitForFunction(() => document.body.dataset.emdia === 'sim', {timeout: 120000});
    await esperar(200);
  }
  await p.evaluate(() => {
    window.teclas = [];
    document.addEventListener('keydown', (e) => {
      const inicio = e.timeStamp;
      pintado(() => window.teclas.push(performance.now() - inicio));
    }, {capture: true});
  });
  // Sent at the typist's pace, whatever the page is doing.
  const enviadas = [];
  for (let i = 0; i < 31; ++i) {
    enviadas.push(tecla(i));
    await esperar(RITMO);
  }
  await Promise.all(enviadas);
  await p.waitForFunction(() => window.teclas.length === 31, {timeout: 120000});
  const seguidas = await p.evaluate(() => window.teclas);
  await sessao.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await contexto.close();
  figura(`16 processador 4 vezes mais lento, programa de 50 000 linhas: uma tecla de quem digita ${1000 / RITMO} por segundo, até o quadro seguinte (mediana de ${seguidas.length}, a pior ${ms(Math.max(...seguidas))}; depois de uma pausa, ${ms(mediana(quietas))})`,
         ms(mediana(seguidas)), 'meta: 100 ms', mediana(seguidas) / 100, 1);
  figura(`17 processador 4 vezes mais lento, programa de 50 000 linhas: uma tecla depois de uma pausa, até a visão do lote (mediana de ${lotes.length}, a pior ${ms(Math.max(...lotes))})`,
         ms(mediana(lotes)), 'meta: 250 ms', mediana(lotes) / 250, 1);
}

// 18. A step: from F10's keydown until the frame after the program editor
// highlights the next line, on a program of 20 lines, every step of a run.
async function umpasso(navegador, endereco) {
  const linhas = Array.from({length: 20}, (_, i) => `MOSTRAR Linha ${i + 1} passo a passo`);
  const {contexto, p} = await novapagina(navegador, endereco, ['DESLTELA', ...linhas].join('\n'));
  await p.evaluate(() => document.getElementById('passo').click());
  await p.waitForFunction(() => lumivara.dos.estado === 'passo' && lumivara.passos.atual === 1, {timeout: 60000});
  const tempos = [];
  for (let k = 2; k <= 21; ++k) {
    // Long enough for the machine to be paused at the stop, as it is when a
    // student reads the line.
    await esperar(500);
    tempos.push(await p.evaluate((k) => new Promise((resolver) => {
      const esperado = `MOSTRAR Linha ${k - 1} passo a passo`;
      let inicio = 0;
      document.addEventListener('keydown', (e) => { inicio = e.timeStamp; }, {capture: true, once: true});
      const olhar = () => requestAnimationFrame(() => {
        if (document.querySelector('#programa .cm-passo')?.textContent === esperado) {
          resolver(performance.now() - inicio);
        } else {
          olhar();
        }
      });
      olhar();
      document.getElementById('tela').dispatchEvent(new KeyboardEvent('keydown', {key: 'F10', code: 'F10', bubbles: true}));
    }), k));
  }
  await contexto.close();
  figura(`18 Próximo passo (F10) até a linha seguinte marcada no programa, programa de 21 linhas (mediana de ${tempos.length}, a pior ${ms(Math.max(...tempos))})`,
         ms(mediana(tempos)), 'meta: 100 ms', mediana(tempos) / 100, 1);
}

// 19. exemplos/menu.lum from the click until DOS has read the batch file's
// end, the key 2 typed as soon as its CHOICE waits: Executar devagar with no
// pause between lines against Executar, in turns on one warm page.
async function devagar(navegador, endereco) {
  const menu = new TextDecoder('windows-1252').decode(fs.readFileSync(path.join(raiz, 'exemplos/menu.lum')));
  const {contexto, p} = await novapagina(navegador, endereco, menu.replaceAll('\r\n', '\n').replace(/\n$/, ''));
  await p.evaluate(() => {
    const espera = document.getElementById('espera');
    espera.value = '0';
    espera.dispatchEvent(new Event('input'));
  });
  const correr = (botao) => p.evaluate((botao) => new Promise((resolver) => {
    const dos = lumivara.dos;
    const lida = dos.lida;
    const inicio = performance.now();
    dos.lida = function(...args) {
      lida.apply(this, args);
      if (this.estado === 'esperando') this.digitar('2');
      if (this.estado !== 'fim') return;
      dos.lida = lida;
      resolver(performance.now() - inicio);
    };
    document.getElementById(botao).click();
  }), botao);
  await correr('executar');
  const planos = [];
  const devagares = [];
  for (let i = 0; i < REPETICOES; ++i) {
    await esperar(300);
    planos.push(await correr('executar'));
    await esperar(300);
    devagares.push(await correr('devagar'));
  }
  await contexto.close();
  figura(`19 Executar devagar sem espera, exemplos/menu.lum com a tecla 2, até o fim do lote (medianas de ${REPETICOES})`,
         ms(mediana(devagares)), `Executar: ${ms(mediana(planos))}`, mediana(devagares) / mediana(planos), 1.5);
}

console.log('figura: medida | referência | razão | meta |');
if (medir(1)) await tradutor();
await pagina_();
process.exit(falhas ? 1 : 0);
