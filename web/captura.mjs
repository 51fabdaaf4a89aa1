// Makes doc/imagens/web.png, the README's picture of the page: the example
// menu.lum with its batch view, run in DOS, in headless Chromium at 1366×768;
// with "passo", doc/imagens/web-passo.png: the same example in the middle
// of a step run, the key 2 given to its menu.
//
//   node web/captura.mjs build/web [passo]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

import {servir} from './servidor.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pagina = path.resolve(process.argv[2] ?? path.join(raiz, 'build/web'));
const passo = process.argv[3] === 'passo';
const saida = path.join(raiz, passo ? 'doc/imagens/web-passo.png' : 'doc/imagens/web.png');
const servidor = await servir(pagina);
const perfil = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-captura-'));
const navegador = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true, userDataDir: perfil,
  args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--no-first-run', '--disable-sync'],
});
try {
  const p = await navegador.newPage();
  await p.setViewport({width: 1366, height: 768});
  await p.goto(`http://127.0.0.1:${servidor.address().port}/?relogio=2001-03-05T09:15:42`);
  await p.waitForSelector('body[data-pronto="tradutor"]');
  await p.click('xpath/.//div[@class="menu"]/button[text()="Exemplos"]');
  await p.click('xpath/.//div[@class="menu"]/ul/li/button[span[text()="menu.lum"]]');
  await p.waitForFunction(() => lumivara.trabalho.nomes.programa === 'menu.lum');
  if (passo) {
    await passoapasso(p);
    await p.screenshot({path: saida});
    console.log(`imagem em ${saida}`);
    process.exit(0);
  }
  await p.click('#executar');
  await p.waitForFunction(() => lumivara.dos.rodando);
  await new Promise((r) => setTimeout(r, 1500));
  await p.keyboard.type('2');
  await new Promise((r) => setTimeout(r, 1000));
  // The cursor on an OPÇÃO line shows the batch lines it became.
  await p.evaluate(() => {
    const doc = lumivara.programa.state.doc;
    for (let n = 1; n <= doc.lines; ++n) {
      if (doc.line(n).text.startsWith('OPÇÃO: 2')) {
        lumivara.programa.dispatch({selection: {anchor: doc.line(n).from}});
        break;
      }
    }
  });
  await new Promise((r) => setTimeout(r, 300));
  await p.screenshot({path: saida});
  console.log(`imagem em ${saida}`);
} finally {
  await navegador.close();
  servidor.close();
  fs.rmSync(perfil, {recursive: true, force: true});
}

// Steps through menu.lum up to the line its key 2 leads to, which is then
// about to run.
async function passoapasso(p) {
  await p.click('#passo');
  const banana = await p.evaluate(() => {
    const doc = lumivara.programa.state.doc;
    for (let n = 1; n <= doc.lines; ++n) if (doc.line(n).text.startsWith('MOSTRAR A banana')) return n;
    return 0;
  });
  let dado = 0;  // the stop F10 was last pressed at
  for (let i = 0; i < 200; ++i) {
    const {estado, atual, passos} = await p.evaluate(() => ({
      estado: lumivara.dos.estado, atual: lumivara.passos.atual, passos: lumivara.passos.caminho.length}));
    if (estado === 'passo' && atual === banana) break;
    if (estado === 'esperando') {
      await p.keyboard.type('2');
    } else if (estado === 'passo' && passos !== dado) {
      dado = passos;
      await p.keyboard.press('F10');
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  await new Promise((r) => setTimeout(r, 700));
}
