// The archive of `make web-pacote` as a school's web host gets it: unpacked
// into a folder below the site's root and served as it is, the page starts
// from there with everything it asks for found, and it carries the notices
// its packages' licences ask for, linked from Sobre.
//
//   node pacote_test.mjs build/lumivara-web-VERSAO.tar.gz web/node_modules

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {servir} from '../../web/servidor.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const puppeteer = createRequire(path.join(raiz, 'web/package.json'))('puppeteer-core');
const [arquivo, modulos] = process.argv.slice(2).map((p) => path.resolve(p));
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

let site;
let pagina;
let servidor;
let navegador;
let perfil;

before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-site-'));
  fs.mkdirSync(path.join(site, 'escola'));
  execFileSync('tar', ['-xzf', arquivo, '-C', path.join(site, 'escola')]);
  pagina = path.join(site, 'escola/lumivara-web');
  servidor = await servir(site);
  perfil = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivara-chromium-'));
  navegador = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: perfil,
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--headless', '--disable-gpu',
      '--disable-background-networking', '--disable-component-update', '--no-first-run',
      '--disable-sync'],
  });
});

after(async () => {
  await navegador?.close();
  servidor?.close();
  for (const pasta of [site, perfil]) if (pasta) fs.rmSync(pasta, {recursive: true, force: true});
});

test('o arquivo tem uma pasta só, lumivara-web, que o servidor pode ler', () => {
  assert.deepEqual(fs.readdirSync(path.join(site, 'escola')), ['lumivara-web']);
  const listagem = execFileSync('tar', ['-tvzf', arquivo], {encoding: 'utf8'}).trim().split('\n');
  for (const linha of listagem) {
    const [modo, dono] = linha.split(/\s+/);
    assert.match(modo, /^(-rw-r--r--|drwxr-xr-x)$/, linha);
    assert.equal(dono, '0/0', linha);
  }
});

test('licencas.txt traz a licença de cada pacote juntado em lumivara.js e do DOSBox', () => {
  const licencas = fs.readFileSync(path.join(pagina, 'licencas.txt'), 'utf8');
  // The bundle's own account of its sources, apart from what built the notices.
  const {sources} = JSON.parse(fs.readFileSync(path.join(pagina, 'lumivara.js.map'), 'utf8'));
  const pacotes = new Set(['emulators']);
  for (const fonte of sources) {
    const m = /node_modules\/((?:@[^/]+\/)?[^/]+)\//.exec(fonte);
    if (m) pacotes.add(m[1]);
  }
  assert.ok(pacotes.has('@codemirror/view') && pacotes.has('crelt'), [...pacotes].join(' '));
  for (const pacote of pacotes) {
    const {version} = JSON.parse(fs.readFileSync(path.join(modulos, pacote, 'package.json'), 'utf8'));
    assert.ok(licencas.includes(`\n${pacote} ${version} (`), `sem ${pacote} ${version}`);
    const texto = fs.readFileSync(path.join(modulos, pacote, 'LICENSE'), 'utf8').trim();
    assert.ok(licencas.includes(texto), `sem o texto da licença de ${pacote}`);
  }
  assert.ok(licencas.includes(fs.readFileSync(path.join(raiz, 'LICENSE'), 'utf8').trim()));
});

test('o DOSBox vai com a sua licença e a oferta do código-fonte da mesma versão', () => {
  const {version} = JSON.parse(fs.readFileSync(path.join(modulos, 'emulators/package.json'), 'utf8'));
  const oferta = fs.readFileSync(path.join(pagina, 'emulators/CODIGO-FONTE.txt'), 'utf8');
  assert.match(oferta, new RegExp(`emulators, versão ${version.replaceAll('.', '\\.')}`));
  assert.match(oferta, /três anos\na partir de \d{4}-\d\d-\d\d/);
  assert.match(oferta, /Peça a: .*<.+@.+>/);
  assert.match(fs.readFileSync(path.join(pagina, 'emulators/LICENSE'), 'utf8'),
    /GNU GENERAL PUBLIC LICENSE\s+Version 2/);
});

test('numa pasta abaixo da raiz do site, a página abre e o Sobre leva às licenças', async () => {
  const endereco = `http://127.0.0.1:${servidor.address().port}/escola/lumivara-web/`;
  const contexto = await navegador.createBrowserContext();
  try {
    const p = await contexto.newPage();
    const erros = [];
    p.on('pageerror', (e) => erros.push(e.message));
    p.on('requestfailed', (r) => erros.push(`falhou: ${r.url()}`));
    p.on('response', (r) => {
      if (r.status() >= 400) erros.push(`${r.status()}: ${r.url()}`);
      else if (!r.url().startsWith(endereco) && !/^(data|blob):/.test(r.url())) erros.push(`de fora: ${r.url()}`);
    });
    await p.goto(endereco);
    await p.waitForSelector('body[data-pronto="tradutor"]');
    await p.click('xpath/.//div[@class="menu"]/button[text()="Ajuda"]');
    await p.click('xpath/.//div[@class="menu"]/ul/li/button[span[text()="Sobre"]]');
    await p.waitForSelector('#sobre[open]');
    const links = await p.$$eval('#sobre a', (as) => as.map((a) => a.href));
    assert.deepEqual(links.sort(), [`${endereco}emulators/CODIGO-FONTE.txt`, `${endereco}licencas.txt`]);
    for (const link of links) {
      const situacao = await p.evaluate(async (l) => (await fetch(l)).status, link);
      assert.equal(situacao, 200, link);
    }
    assert.deepEqual(erros, []);
  } finally {
    await contexto.close();
  }
});
