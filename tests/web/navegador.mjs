// The browser the page's tests drive: the built page served on 127.0.0.1
// and Debian's Chromium, headless, with a profile of its own that goes
// when the tests end. One piece, so that every test file starts Chromium
// with the same switches.

import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {servir} from '../../web/servidor.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const puppeteer = createRequire(path.join(raiz, 'web/package.json'))('puppeteer-core');
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

// {navegador, endereco (ending in "/"), fechar()} for the page in pasta, the
// profile made inside rascunho.
export async function abrirnavegador(pasta, rascunho) {
  const servidor = await servir(pasta);
  const endereco = `http://127.0.0.1:${servidor.address().port}/`;
  const perfil = fs.mkdtempSync(path.join(rascunho, 'lumivara-chromium-'));
  const navegador = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: perfil,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
  const fechar = async () => {
    await navegador.close();
    servidor.close();
    fs.rmSync(perfil, {recursive: true, force: true});
  };
  return {navegador, endereco, fechar};
}
