// Makes doc/imagens/web.png, the README's picture of the page: the example
// menu.lum with its batch view, run in DOS, in headless Chromium at 1366×768.
//
//   node web/captura.mjs build/web

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

import {servir} from './servidor.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pagina = path.resolve(process.argv[2] ?? path.join(raiz, 'build/web'));
const saida = path.join(raiz, 'doc/imagens/web.png');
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
